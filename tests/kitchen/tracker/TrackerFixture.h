#pragma once
// A fresh world for every tracker test: no scenes, no subscribers, no tweens, scripted input,
// settings in memory, and launch parameters chosen by the test before the tracker wakes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MemoryKeyValueBackend.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kitchen/level/PageAddressReader.h"
#include "kitchen/tracker/IFSAManager.h"
#include "kitchen/tracker/ReminderBox.h"
#include "kitchen/tracker/ReminderManager.h"
#include "localization/Localization.h"
#include "tests/kitchen/tracker/EventLog.h"
#include "tests/support/TestWorld.h"

namespace Game::Scripts::V2::testing {

class TrackerTest : public ::testing::Test {
protected:
    TrackerTest() { Reset(); }
    ~TrackerTest() override {
        world_.reset();
        Reset();
    }

    static void Reset() {
        PageAddressReader::SetConfiguredQuery(std::nullopt);
        IFSAManager::ifsaDelegatesHandler = nullptr;
        engine::KeyValueStore::SetDefaultBackend(std::make_unique<engine::MemoryKeyValueBackend>());
        Orv::Localization::Reset();
    }

    test_support::TestWorld& world() { return *world_; }

    // Everything made so far goes; the next case of a table starts from nothing.
    void FreshWorld() {
        world_.reset();
        Reset();
        world_ = std::make_unique<test_support::TestWorld>();
        engine::Input::Install();
        OnFreshWorld();
    }
    virtual void OnFreshWorld() {}

    // The tracker of a session launched with `query` ("r=110", ...).
    IFSAManager* MakeTracker(std::optional<std::string> query = std::nullopt) {
        PageAddressReader::SetConfiguredQuery(std::move(query));
        return IFSAManager::EnsureListening();
    }

    // A reminder manager with `count` boxes waiting above the screen, each with a text child.
    ReminderManager* MakeReminderManager(int count) {
        auto* manager = world().CreateWith<ReminderManager>("ReminderManager");
        for (int i = 0; i < count; ++i) {
            auto* object =
                world().CreateObject("ReminderBox " + std::to_string(i + 1), manager->gameObject());
            auto* rect = object->AddComponent<engine::ui::RectTransform>();
            rect->SetAnchoredPosition({0.0f, ReminderBox::kHiddenY});
            world().CreateObject("Text", object)->AddComponent<engine::ui::Text>();
            manager->reminderBoxes.push_back(object->AddComponent<ReminderBox>());
        }
        return manager;
    }

    static float BoxY(const ReminderManager& manager, std::size_t index) {
        auto* box = manager.reminderBoxes[index].Get();
        return dynamic_cast<engine::ui::RectTransform*>(box->transform())->anchoredPosition().y;
    }

    // Records the events a later subscriber sees.
    // Records the events a later subscriber sees; it survives kitchen loads.
    EventLog* MakeEventLog() {
        auto* log = world().CreateWith<EventLog>("EventLog");
        engine::DontDestroyOnLoad(log->gameObject());
        return log;
    }

private:
    std::unique_ptr<test_support::TestWorld> world_ = std::make_unique<test_support::TestWorld>();

protected:
    // After the world: the input step joins the world's fresh frame loop.
    bool inputInstalled_ = (engine::Input::Install(), true);
};

}  // namespace Game::Scripts::V2::testing
