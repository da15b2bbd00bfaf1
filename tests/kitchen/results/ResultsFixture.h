#pragma once
// A small kitchen and the real results scene ("EndScene" from its layout document), played through
// the input path on a 1280 x 720 screen.
//
// The kitchen holds a plate, the in-game overlay and a screen canvas with the leave-kitchen button.
// The level manager holds one module whose levels the test describes; the tracker is the real one,
// its lists filled either by its own per-recipe reset (RecipeSet) and leave-kitchen check, or
// directly with checks of chosen outcomes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics2d/Physics2DComponents.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MemoryKeyValueBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "kitchen/hand/MoveAbleObject.h"
#include "kitchen/level/InGameGUI.h"
#include "kitchen/level/LevelManager.h"
#include "kitchen/level/PageAddressReader.h"
#include "kitchen/results/EndSceneCanvas.h"
#include "kitchen/results/LeaveKitchenButton.h"
#include "kitchen/results/ResultsComponents.h"
#include "kitchen/tracker/IFSAManager.h"
#include "localization/Localization.h"
#include "localization/LocalizationComponents.h"
#include "menus/MenuComponents.h"
#include "telemetry/GameEvents.h"
#include "telemetry/QEventManager.h"
#include "tests/kitchen/tracker/EventLog.h"
#include "tests/support/TestWorld.h"

namespace Game::Scripts::V2::testing {

class TestPlate : public MoveAbleObject {};

class ResultsTest : public ::testing::Test {
protected:
    static constexpr const char* kKitchen = "MainScene 1";
    static constexpr const char* kMenu = "StartMenuScene";
    static constexpr const char* kRoot = "EndScene Canvas";

    struct LevelSpec {
        int recipes = 1;
        bool feedback = true;
        bool dropBread = false;
        int timerTime = 0;
    };

    ResultsTest() {
        Reset();
        SetUpWorld();
    }
    ~ResultsTest() override {
        world_.reset();
        Reset();
        engine::Device::ResetFacts();
    }

    // Everything made so far goes; the next case of a table starts from nothing.
    void FreshWorld() {
        world_.reset();
        Reset();
        SetUpWorld();
    }

    void SetUpWorld() {
        world_ = std::make_unique<test_support::TestWorld>();
        engine::Input::Install();
        engine::Picture::ResetForTests();
        engine::RenderComponents::Register();
        engine::Physics2DComponents::Register();
        engine::ui::UIComponents::Register();
        Orv::LocalizationComponents::Register();
        ResultsComponents::Register();
        MenuComponents::Register();  // the survey link button
        engine::Device::SetScreen(1280, 720, 96.0f);
        engine::SceneManager::RegisterScene(kKitchen, [](engine::Scene& scene) { BuildKitchen(scene); });
        engine::SceneManager::RegisterScene(kMenu, [](engine::Scene& scene) { scene.CreateObject("Menu"); });
    }

    static void Reset() {
        PageAddressReader::SetConfiguredQuery(std::nullopt);
        IFSAManager::ifsaDelegatesHandler = nullptr;
        engine::KeyValueStore::SetDefaultBackend(std::make_unique<engine::MemoryKeyValueBackend>());
        Orv::Localization::Reset();
    }

    test_support::TestWorld& world() { return *world_; }

    // The session: the tracker, an event log after it, and a level manager on a module of `levels`
    // (every level but the first locked), playing level `current`.
    void StartSession(std::vector<LevelSpec> levels, int current = 0, std::string surveyLink = "") {
        tracker = IFSAManager::EnsureListening();
        events = world().CreateWith<EventLog>("EventLog");
        engine::DontDestroyOnLoad(events->gameObject());
        events->Listen<StarAwarded>();
        events->Listen<CompletionBarActivated>();
        events->Listen<EndScreenBackgroundClick>();
        events->Listen<FeedBackStart>();
        events->Listen<ShowFeedbackHandlingFood>();
        events->Listen<ShowFeedbackAfterHandlingFood>();
        events->Listen<ShowFeedbackOther>();
        events->Listen<EndScreenContinueScreen>();
        events->Listen<LeaveKitchen>();

        ModuleDefinition module;
        module.QuerritLink = std::move(surveyLink);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            LevelDefinition level;
            level.name = "Level " + std::to_string(i + 1);
            level.feedback = levels[i].feedback;
            level.locked = i > 0;
            for (int r = 0; r < levels[i].recipes; ++r) {
                Recipe recipe;
                recipe.id = r + 1;
                recipe.dropBread = levels[i].dropBread;
                recipe.timerTime = levels[i].timerTime;
                level.RecipesInLevel.push_back(recipe);
            }
            module.levelsInModule.push_back(std::move(level));
        }
        {
            engine::LifecycleBatch batch;  // the module is in place before it wakes
            this->levels = engine::SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
            this->levels->allModules = {std::move(module)};
        }
        this->levels->SetCurrentLevel(this->levels->AllLevels.at(static_cast<std::size_t>(current)));
    }

    // The tracker's per-recipe reset for the current recipe, as the kitchen's recipe manager does.
    void SetRecipe() {
        if (levels->FirstRecipe()) QEventManager::instance().Raise(LevelStarted{});
        RecipeSet set;
        set.Recipe = &levels->CurrentRecipe();
        QEventManager::instance().Raise(set);
    }

    // Replaces the list with `total` checks of which the first `correct` are right.
    static void Fill(IFSAManager::IfsaList& list, int correct, int total) {
        list.clear();
        for (int i = 0; i < total; ++i) {
            auto check = std::make_shared<Ifsa>(i < correct);
            check->SetChecked(true);
            list.push_back(check);
        }
    }

    // The kitchen for the current recipe (its tracker reset done), then the tap on the
    // leave-kitchen button once it has slid in; the results scene is up when this returns.
    void PlayRecipeAndLeave() {
        engine::SceneManager::LoadScene(kKitchen);
        SetRecipe();
        world().StepFrames(1);
        LeaveKitchenButtonOf()->DisplayButton();
        world().StepSeconds(1.0);
        Tap(engine::SceneObject::Find("Kitchen Canvas/LeaveKitchenButton"));
        world().StepFrames(2);
    }
    // The results scene over whatever is loaded now (the tracker's lists as they are).
    void OpenResults() {
        engine::SceneManager::LoadScene("EndScene", engine::LoadSceneMode::Additive);
        world().StepFrames(1);
    }

    static LeaveKitchenButton* LeaveKitchenButtonOf() {
        return Find("Kitchen Canvas/LeaveKitchenButton")->GetComponent<LeaveKitchenButton>();
    }

    // An object of the results scene by its path below the canvas ("" for the canvas).
    // Inactive objects included (the results pages wait hidden).
    static engine::SceneObject* Find(const std::string& path) {
        const auto slash = path.find('/');
        const std::string first = path.substr(0, slash);
        engine::SceneObject* found = nullptr;
        engine::SceneManager::ForEachObject([&](engine::SceneObject& o) {
            if (o.transform()->parent() || o.name() != first) return true;
            if (slash == std::string::npos) {
                found = &o;
            } else if (auto* t = o.transform()->Find(path.substr(slash + 1))) {
                found = t->gameObject();
            }
            return found == nullptr;
        });
        if (!found) throw std::runtime_error("no object " + path);
        return found;
    }
    static engine::SceneObject* End(const std::string& path) {
        return Find(path.empty() ? std::string(kRoot) : std::string(kRoot) + "/" + path);
    }
    static EndSceneCanvas* canvas() { return End("")->GetComponent<EndSceneCanvas>(); }
    static bool Shown(const std::string& path) { return End(path)->activeInHierarchy(); }
    static std::string TextOf(const std::string& path) {
        auto* o = End(path);
        auto* t = o->GetComponent<engine::ui::Text>();
        if (!t) t = o->GetComponentInChildren<engine::ui::Text>(true);
        return t ? t->text() : "";
    }
    static std::string Title() { return TextOf("TopPanel/Title"); }

    // A click in the middle of the element (overlay canvases: world space is screen pixels).
    void Tap(engine::SceneObject* object) {
        engine::ui::Canvas::ForceUpdateCanvases();
        auto corners = dynamic_cast<engine::ui::RectTransform*>(object->transform())->GetWorldCorners();
        engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        engine::Input::SimulateClick(at);
        world().StepFrames(1);
    }
    // A tap on the results background, away from every button.
    void TapBackground() {
        engine::Input::SimulateClick({60, 400});
        world().StepFrames(1);
    }

    IFSAManager* tracker = nullptr;
    LevelManager* levels = nullptr;
    EventLog* events = nullptr;

private:
    static void BuildKitchen(engine::Scene& scene) {
        auto* camera = scene.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});
        camera->AddComponent<engine::Camera>();
        auto* table = scene.CreateObject("Table");
        table->transform()->SetPosition({0, -3, 0});
        auto* plate = scene.CreateObject("Plate");
        plate->transform()->SetParent(table->transform(), false);
        plate->transform()->SetLocalPosition({8, 1, 0});
        auto* plateComponent = plate->AddComponent<TestPlate>();

        auto* canvasObject = scene.CreateObject("Kitchen Canvas");
        canvasObject->AddComponent<engine::ui::RectTransform>();
        canvasObject->AddComponent<engine::ui::Canvas>();
        auto* gui = scene.CreateObject("InGameGUI");
        gui->AddComponent<engine::ui::RectTransform>()->SetParent(canvasObject->transform(), false);
        auto* overlay = gui->AddComponent<InGameGUI>();

        auto* buttonObject = scene.CreateObject("LeaveKitchenButton");
        auto* rect = buttonObject->AddComponent<engine::ui::RectTransform>();
        rect->SetParent(canvasObject->transform(), false);
        rect->SetAnchorMin({0.5f, 1.0f});
        rect->SetAnchorMax({0.5f, 1.0f});
        rect->SetSizeDelta({240, 80});
        rect->SetAnchoredPosition({0, LeaveKitchenButton::kHiddenY});
        buttonObject->AddComponent<engine::ui::Image>();
        buttonObject->AddComponent<engine::ui::Button>();
        auto* leave = buttonObject->AddComponent<LeaveKitchenButton>();
        leave->plate = plateComponent;
        leave->inGameGui = overlay;
    }

    std::unique_ptr<test_support::TestWorld> world_;
};

}  // namespace Game::Scripts::V2::testing
