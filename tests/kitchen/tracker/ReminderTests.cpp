// Reminder boxes: which box a reminder takes, how it slides, and what is announced.
#include <gtest/gtest.h>

#include "engine/ui/UIComponents.h"
#include "kitchen/tracker/TrackerComponents.h"
#include "telemetry/GameEvents.h"
#include "tests/kitchen/tracker/TrackerFixture.h"

namespace Game::Scripts::V2::testing {
namespace {

using ReminderOnScreen = Reminder::ReminderOnScreen;

// Sets just the three fields given here, so Shown keeps its default. DisplayReminder marks the
// very object it is handed, so the tests make their own reminders instead of sharing one.
Reminder MakeReminder(const char* key, ReminderOnScreen type, int subType) {
    Reminder r;
    r.localizationString = key;
    r.reminderTrelisType = type;
    r.subType = subType;
    return r;
}

class ReminderBoxes : public TrackerTest {
protected:
    void SetUp() override {
        log = MakeEventLog();
        log->Listen<ReminderAppear>();
        log->Listen<ReminderDisappear>();
    }
    EventLog* log = nullptr;
};

// The box is sampled 1.05, 5.95 and 6.75 s after the call. With the 5 s pause and the 0.7 s slide
// out, the slide in has to take between 0.95 and 1.05 s: any shorter and the box would be leaving
// at 5.95 s, any longer and it would not be away at 6.75 s. Changing one of the durations means
// moving these samples.
TEST_F(ReminderBoxes, SlidesInStaysAndSlidesOutThenAnnouncesItsGoing) {
    auto* manager = MakeReminderManager(3);
    auto hands = MakeReminder("id_WashHands", ReminderOnScreen::CLEAN_HANDS, 31);
    manager->DisplayReminder(hands);

    ReminderBox* box = manager->reminderBoxes[0].Get();
    EXPECT_TRUE(box->Animating);
    EXPECT_TRUE(hands.Shown);
    EXPECT_EQ(box->DisplayText(), "Remember to wash your hands with soap!");
    ASSERT_EQ(log->Count<ReminderAppear>(), 1);
    EXPECT_EQ(log->All<ReminderAppear>()[0]->reminderTrelisType, ReminderOnScreen::CLEAN_HANDS);
    EXPECT_EQ(log->All<ReminderAppear>()[0]->subtype, 31);

    world().StepSeconds(1.05);  // slid in: row 0
    EXPECT_NEAR(BoxY(*manager, 0), -25.0f, 1e-3f);
    world().StepSeconds(4.9);  // still showing
    EXPECT_NEAR(BoxY(*manager, 0), -25.0f, 1e-3f);
    EXPECT_EQ(log->Count<ReminderDisappear>(), 0);
    world().StepSeconds(0.8);  // 5 s pause and 0.7 s slide out are over
    EXPECT_NEAR(BoxY(*manager, 0), ReminderBox::kHiddenY, 1e-3f);
    ASSERT_EQ(log->Count<ReminderDisappear>(), 1);
    EXPECT_EQ(log->All<ReminderDisappear>()[0]->reminderTrelisType, ReminderOnScreen::CLEAN_HANDS);
    EXPECT_EQ(log->All<ReminderDisappear>()[0]->subtype, 31);
    EXPECT_FALSE(box->Animating);
}

// Rows are 125 units apart: -25, -150, -275. The row goes with the box's index in reminderBoxes,
// so a box used again returns to its old row.
TEST_F(ReminderBoxes, TakeTheFirstFreeBoxInListOrderOneRowLowerEach) {
    auto* manager = MakeReminderManager(3);
    auto a = MakeReminder("id_WashHands", ReminderOnScreen::CLEAN_HANDS, 11);
    auto b = MakeReminder("id_CleanWorkTop", ReminderOnScreen::CLEAN_SURFACE, 51);
    auto c = MakeReminder("id_CheckTemperature", ReminderOnScreen::CHECKDONENESS, 61);
    manager->DisplayReminder(a);
    // The half second head start lets box 0 finish alone. At 0.5 + 1.05 + 5.2 = 6.75 s the first
    // reminder's run is over, while the other two are only 6.25 s into theirs.
    world().StepSeconds(0.5);
    manager->DisplayReminder(b);
    manager->DisplayReminder(c);
    world().StepSeconds(1.05);
    EXPECT_NEAR(BoxY(*manager, 0), -25.0f, 1e-3f);
    EXPECT_NEAR(BoxY(*manager, 1), -150.0f, 1e-3f);
    EXPECT_NEAR(BoxY(*manager, 2), -275.0f, 1e-3f);
    EXPECT_EQ(manager->reminderBoxes[1]->DisplayText(), "Remember to clean the worktop!");
    EXPECT_EQ(manager->reminderBoxes[2]->DisplayText(), "Check the meat's temperature with the thermometer!");

    // The first box is free again first and takes the next reminder, back in the top row.
    world().StepSeconds(5.2);
    ASSERT_FALSE(manager->reminderBoxes[0]->Animating);
    ASSERT_TRUE(manager->reminderBoxes[1]->Animating);
    auto d = MakeReminder("id_WashHands", ReminderOnScreen::CLEAN_HANDS, 32);
    manager->DisplayReminder(d);
    EXPECT_TRUE(manager->reminderBoxes[0]->Animating);
    world().StepSeconds(1.05);
    EXPECT_NEAR(BoxY(*manager, 0), -25.0f, 1e-3f);
    // shownBoxes is a running total of boxes handed out, not of those on screen: three at the
    // start plus the reuse of box 0.
    EXPECT_EQ(manager->shownBoxes, 4);
}

TEST_F(ReminderBoxes, FourthWithAllBoxesInUseShowsNothingButIsAnnouncedAndCountsAsShown) {
    auto* manager = MakeReminderManager(3);
    std::vector<Reminder> reminders;
    // Four separate objects with the same text: Shown belongs to the object, so equal wording
    // holds none of them back. The subtypes tell their events apart.
    for (int subType : {11, 31, 32, 51})
        reminders.push_back(MakeReminder("id_WashHands", ReminderOnScreen::CLEAN_HANDS, subType));
    // By reference, because DisplayReminder marks Shown on the element itself; a copy would leave
    // reminders[3].Shown unset below.
    for (auto& r : reminders) manager->DisplayReminder(r);

    EXPECT_EQ(manager->shownBoxes, 3);
    EXPECT_TRUE(reminders[3].Shown);
    ASSERT_EQ(log->Count<ReminderAppear>(), 4);
    EXPECT_EQ(log->All<ReminderAppear>()[3]->subtype, 51);

    world().StepSeconds(7.0);  // every box has gone; the fourth never had one
    EXPECT_EQ(log->Count<ReminderDisappear>(), 3);
    for (const auto* gone : log->All<ReminderDisappear>()) EXPECT_NE(gone->subtype, 51);
}

TEST_F(ReminderBoxes, AReminderShownBeforeIsAnnouncedAgainWithoutABox) {
    auto* manager = MakeReminderManager(3);
    auto r = MakeReminder("id_WashHands", ReminderOnScreen::CLEAN_HANDS, 32);
    manager->DisplayReminder(r);
    // The first call set r.Shown, so this one raises ReminderAppear and stops there: shownBoxes
    // stays 1 and the second box is left waiting, although it is free.
    manager->DisplayReminder(r);
    EXPECT_EQ(manager->shownBoxes, 1);
    EXPECT_FALSE(manager->reminderBoxes[1]->Animating);
    EXPECT_EQ(log->Count<ReminderAppear>(), 2);
}

TEST_F(ReminderBoxes, QKeyShowsTheTestReminder) {
    auto* manager = MakeReminderManager(3);
    engine::Input::SimulateKeyPress("Q");
    world().StepFrames(1);
    EXPECT_TRUE(manager->reminderBoxes[0]->Animating);
    EXPECT_EQ(manager->reminderBoxes[0]->DisplayText(), "Hello!");
    EXPECT_EQ(log->Count<ReminderAppear>(), 1);
    world().StepFrames(1);  // a key held down shows it once
    EXPECT_EQ(log->Count<ReminderAppear>(), 1);
}

TEST_F(ReminderBoxes, ABoxDestroyedOnTheWayAnnouncesNothing) {
    auto* manager = MakeReminderManager(1);
    auto r = MakeReminder("id_WashHands", ReminderOnScreen::CLEAN_HANDS, 11);
    manager->DisplayReminder(r);
    // The boxes are children of the manager's object and go with it, at the very start of the
    // slide in. The log is an object of its own and keeps listening; 7 s is past the 6.75 s by
    // which a box would have announced its going.
    engine::Destroy(manager->gameObject());
    world().StepSeconds(7.0);
    EXPECT_EQ(log->Count<ReminderDisappear>(), 0);
}

// The kitchen authors its boxes in its layout document; each finds its text among its children.
TEST_F(ReminderBoxes, AuthoredBoxesFromALayoutDocument) {
    // Both registrations come before LoadLayout, because the document names its components by type
    // string: RectTransform and Text as well as ReminderManager and ReminderBox.
    engine::ui::UIComponents::Register();
    TrackerComponents::Register();
    world().LoadLayout("Reminders", R"({"objects": [
        {"name": "Reminders", "components": [{"type": "ReminderManager", "fields": {
            "reminderBoxes": ["Reminders/Box 1", "Reminders/Box 2"]}}],
         "children": [
            {"name": "Box 1", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 100]}},
                                             {"type": "ReminderBox"}],
             "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
            {"name": "Box 2", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 100]}},
                                             {"type": "ReminderBox"}],
             "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]}]})");
    auto* manager = ReminderManager::Instance();
    ASSERT_EQ(manager->reminderBoxes.size(), 2u);
    EXPECT_FALSE(manager->dontDestroyOnLoad);  // it belongs to its kitchen
    auto a = MakeReminder("id_CleanWorkTop", ReminderOnScreen::CLEAN_SURFACE, 51);
    auto b = MakeReminder("id_CheckTemperature", ReminderOnScreen::CHECKDONENESS, 61);
    manager->DisplayReminder(a);
    manager->DisplayReminder(b);
    world().StepSeconds(1.05);
    // The child is called Label here and Text in MakeReminderManager, so the box can't be looking
    // it up by name.
    EXPECT_EQ(manager->reminderBoxes[1]->text()->text(),
              "Check the meat's temperature with the thermometer!");
    EXPECT_NEAR(BoxY(*manager, 1), -150.0f, 1e-3f);
}

}  // namespace
}  // namespace Game::Scripts::V2::testing
