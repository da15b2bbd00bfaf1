#pragma once
// Shows the tracker's reminders in the kitchen's reminder boxes, the first free box in list order,
// one row further down for each later box. Every displayed reminder is announced (ReminderAppear),
// even when it was shown before or no box was free; a box that was shown announces its
// disappearing (ReminderDisappear) once it has slid out of sight.
//
// One per kitchen: it lives and dies with the kitchen scene (dontDestroyOnLoad starts false).
#include <vector>

#include "engine/scene/GenericSingletonClass.h"
#include "engine/scene/Ref.h"
#include "kitchen/tracker/Reminder.h"
#include "kitchen/tracker/ReminderBox.h"

namespace Game::Scripts::V2 {

class ReminderManager : public GenericSingletonClass<ReminderManager> {
public:
    static constexpr float kRowHeight = 125.0f;
    static constexpr float kTopMargin = 25.0f;
    // The developer's test reminder (the Q key).
    static constexpr const char* kTestReminderKey = "hello";

    ReminderManager() { dontDestroyOnLoad = false; }

    // Authored, top row first.
    std::vector<engine::Ref<ReminderBox>> reminderBoxes;
    // Boxes shown so far.
    int shownBoxes = 0;

    // Shows a box for a reminder not shown before (if one is free); announces it in every case and
    // marks it shown.
    void DisplayReminder(Reminder& reminder);

    // Anchored y of the box in row `index` while it shows.
    static float ShownY(int index) { return static_cast<float>(index) * -kRowHeight - kTopMargin; }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Update() override;

private:
    void ShowBox(const Reminder& reminder);
};

}  // namespace Game::Scripts::V2
