/*
 * Puts a reminder into the first free box and raises events around it. DisplayReminder raises
 * ReminderAppear at once, while ReminderDisappear comes from the callback handed to
 * ReminderBox::Show. Nothing is queued: a reminder that finds no free box is still marked Shown,
 * so later calls skip ShowBox.
 */
#include "kitchen/tracker/ReminderManager.h"

#include "engine/input/Input.h"
#include "engine/scene/FieldVisitor.h"
#include "localization/Localization.h"
#include "telemetry/GameEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

void ReminderManager::Fields(engine::FieldVisitor& visitor) {
    GenericSingletonClass::Fields(visitor);
    visitor.Field("reminderBoxes", reminderBoxes);
}

void ReminderManager::DisplayReminder(Reminder& reminder) {
    if (!reminder.Shown) ShowBox(reminder);
    ReminderAppear appear;
    appear.reminderTrelisType = reminder.reminderTrelisType;
    appear.subtype = reminder.subType;
    QEventManager::instance().Raise(appear);
    reminder.Shown = true;
}

void ReminderManager::ShowBox(const Reminder& reminder) {
    for (std::size_t index = 0; index < reminderBoxes.size(); ++index) {
        ReminderBox* box = reminderBoxes[index].Get();
        // A missing box is passed over but keeps its index, so the rows after it stay put.
        if (!box || box->Animating) continue;
        box->SetDisplayText(
            Orv::Localization::GetLocalizedText(reminder.localizationString, reminder.localizationString));
        ++shownBoxes;
        // Copied because the callback runs seconds later, when the reminder may be gone, like the
        // local one in Update.
        const auto type = reminder.reminderTrelisType;
        const int subType = reminder.subType;
        // Index 0 shows at -25, index 1 at -150.
        box->Show(ShownY(static_cast<int>(index)), [type, subType] {
            ReminderDisappear gone;
            gone.reminderTrelisType = type;
            gone.subtype = subType;
            QEventManager::instance().Raise(gone);
        });
        return;
    }
    // Every box is in use: nothing shows.
}

void ReminderManager::Update() {
    if (!engine::Input::GetKeyDown("Q")) return;
    Reminder test;
    test.localizationString = kTestReminderKey;
    DisplayReminder(test);
}

}  // namespace Game::Scripts::V2
