#pragma once
// A small kitchen played through the real input path: a 1000 x 500 screen, a camera seeing 20 x 10
// units (50 pixels per unit, the origin at screen (500, 250)), the hand, a worktop of four counter
// sections (neighbours left to right) with the cutting board on section 2, the knife on section 3,
// the chicken and a lettuce on section 4 and two paired bread slices on section 1, a pan above the
// worktop, the kitchen clock and three reminder boxes. The level manager holds one module of one level with
// the test's recipes; the kitchen opens through the recipe manager, which raises LevelStarted and RecipeSet.
//
// The tracker is made first (as start-up does), then the kitchen.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneRuntime.h"
#include "kitchen/food/Bread.h"
#include "kitchen/food/Chicken.h"
#include "kitchen/food/Lettuce.h"
#include "kitchen/hand/CounterTop.h"
#include "kitchen/hand/CuttingBoard.h"
#include "kitchen/hand/Floor.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/Knife.h"
#include "kitchen/level/GameTimer.h"
#include "kitchen/level/IIngredientFactory.h"
#include "kitchen/level/LevelManager.h"
#include "kitchen/level/RecipeManager.h"
#include "tests/kitchen/tracker/TrackerFixture.h"

namespace Game::Scripts::V2::testing {

// The test kitchen's ingredients lie on the worktop from the start: nothing is created.
class NoIngredients : public engine::Component, public IIngredientFactory {
public:
    engine::SceneObject* CreateIngredient(IngredientKind) override { return nullptr; }
    void AddToFridge(engine::SceneObject&) override {}
    void PairBreadSlices(engine::SceneObject&, engine::SceneObject&) override {}
    void AddToBreadBasket(engine::SceneObject&) override {}
};

// Stands in for the pan until the kitchen has one: a holder whose contents take the place PAN.
class TestPan : public MoveAbleObject, public IHasInventory {
public:
    InventoryStrategy* Inventory() override { return nullptr; }
    int InventoryLocation() const override {
        return static_cast<int>(Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum::PAN);
    }
};

class KitchenTest : public TrackerTest {
protected:
    static constexpr const char* kKitchen = "MainScene 1";

    KitchenTest() { PrepareKitchen(); }
    void OnFreshWorld() override {
        announcements.clear();
        PrepareKitchen();
    }
    ~KitchenTest() override { engine::Device::ResetFacts(); }

    static Recipe MakeRecipe(int id, bool dropBread = false, int timerTime = 0) {
        Recipe r;
        r.id = id;
        r.object1 = IngredientKind::Chicken;
        r.object2 = IngredientKind::Lettuce;
        r.object3 = IngredientKind::Bread;
        r.dropBread = dropBread;
        r.timerTime = timerTime;
        return r;
    }

    // The session: launch parameters, the tracker, then a level manager on one level of `recipes`.
    void StartSession(std::vector<Recipe> recipes, std::optional<std::string> query = std::nullopt) {
        tracker = MakeTracker(std::move(query));
        // Counts the announcements of every check, through the collector's seam.
        IFSAManager::ifsaDelegatesHandler = [this](IFSAManager& t) {
            // The recipe's new checks are the last fourteen of the list.
            for (auto it = t.AllIfsas.end() - 14; it != t.AllIfsas.end(); ++it) {
                const auto& check = *it;
                announcements[check.get()] = 0;
                std::weak_ptr<Ifsa> weak = check;
                check->OnIfsaChecked.Add([this, weak] {
                    if (auto c = weak.lock()) ++announcements[c.get()];
                });
            }
        };
        ModuleDefinition module;
        LevelDefinition level;
        level.name = "Level";
        level.RecipesInLevel = std::move(recipes);
        module.levelsInModule.push_back(std::move(level));
        {
            engine::LifecycleBatch batch;  // the module is in place before it wakes
            levels = engine::SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
            levels->allModules = {std::move(module)};
        }
        levels->SetCurrentLevel(levels->AllLevels.at(0));
    }

    // Loads the kitchen for the current recipe; its recipe manager starts it in the first frame.
    void OpenKitchen() {
        engine::SceneManager::LoadScene(kKitchen);
        world().StepFrames(1);
    }
    void NextRecipe() {
        levels->SetNextRecipe();
        OpenKitchen();
    }

    template <class T = engine::SceneObject>
    static T* Find(const std::string& name) {
        engine::SceneObject* o = engine::SceneObject::Find(name);
        if (!o) throw std::runtime_error("no object " + name);
        if constexpr (std::is_same_v<T, engine::SceneObject>)
            return o;
        else
            return o->GetComponent<T>();
    }
    static Hand* hand() { return Hand::Instance(); }

    // A tap on the object (it must be under the pointer); with an empty hand, waits until the
    // hand has fetched it and is back.
    void Tap(const std::string& name) {
        const bool reaching = !hand()->ItemInHand;
        engine::Input::SimulateClick(ScreenOf(name));
        world().StepFrames(1);
        if (reaching) world().StepSeconds(1.2);
    }
    // Holds the pointer down on the object for `seconds`. The hand's chopping clip would end by
    // calling DeActivateAnimator; the test kitchen has no clips, so the release does it.
    void Hold(const std::string& name, double seconds) {
        const engine::Vector2 at = ScreenOf(name);
        engine::Input::SimulatePointerDown(at);
        world().StepSeconds(seconds);
        engine::Input::SimulatePointerUp(at);
        world().StepFrames(1);
        hand()->DeActivateAnimator();
    }
    // Washes the hands at the sink, as its button does: with soap when `soap`.
    void WashHands(bool soap) {
        if (soap) hand()->AddSoap();
        hand()->WashHand();
        hand()->RemoveSoap();
    }

    int Announced(const IFSAManager::IfsaPtr& check) const {
        auto found = announcements.find(check.get());
        return found == announcements.end() ? 0 : found->second;
    }

    IFSAManager* tracker = nullptr;
    LevelManager* levels = nullptr;
    std::map<const Ifsa*, int> announcements;

private:
    static void PrepareKitchen() {
        engine::Device::SetScreen(1000, 500, 96.0f);
        engine::SceneManager::RegisterScene(kKitchen, [](engine::Scene& scene) { BuildKitchen(scene); });
    }

    static engine::Vector2 ScreenOf(const std::string& name) {
        engine::Vector3 p = Find(name)->transform()->position();
        return {500 + p.x * 50, 250 + p.y * 50};
    }

    static engine::SceneObject* Box(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                    engine::Vector3 local, engine::Vector2 size) {
        engine::SceneObject* o = scene.CreateObject(name);
        if (parent) o->transform()->SetParent(parent, false);
        o->transform()->SetLocalPosition(local);
        o->AddComponent<engine::BoxCollider2D>()->size = size;
        return o;
    }

    static void BuildKitchen(engine::Scene& scene) {
        auto* camera = scene.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});
        camera->AddComponent<engine::Camera>();
        scene.CreateObject("Floor")->AddComponent<Floor>();
        // The hand rests under its arm, where it comes back to after an animation.
        auto* arm = scene.CreateObject("Arm");
        arm->transform()->SetPosition({0, -4, 0});
        auto* handObject = scene.CreateObject("Hand");
        handObject->transform()->SetParent(arm->transform(), false);
        handObject->AddComponent<Hand>();

        // Sections first: each takes what lies on it when it wakes.
        std::vector<CounterTop*> sections;
        for (int i = 0; i < 4; ++i) {
            auto* o =
                Box(scene, "CounterTop " + std::to_string(i + 1), nullptr, {-6.0f + 4.0f * i, -2, 0}, {4, 2});
            auto* section = o->AddComponent<CounterTop>();
            section->position = 5 + i;  // COUNTER_TOP_1 ...
            sections.push_back(section);
        }
        for (std::size_t i = 0; i < sections.size(); ++i) {
            if (i > 0) sections[i]->leftNeighbour = sections[i - 1];
            if (i + 1 < sections.size()) sections[i]->rightNeighbour = sections[i + 1];
        }
        Box(scene, "CuttingBoard", sections[1]->transform(), {0, 0, 0}, {2, 1})->AddComponent<CuttingBoard>();
        Box(scene, "Knife", sections[2]->transform(), {1, 0, 0}, {1, 1})->AddComponent<Knife>();
        Box(scene, "Chicken", sections[3]->transform(), {-1, 0, 0}, {1, 1})->AddComponent<Chicken>();
        Box(scene, "Lettuce", sections[3]->transform(), {1, 0, 0}, {1, 1})->AddComponent<Lettuce>();
        auto* bread =
            Box(scene, "Bread", sections[0]->transform(), {-1, 0, 0}, {1, 1})->AddComponent<Bread>();
        auto* other =
            Box(scene, "Bread (1)", sections[0]->transform(), {1, 0, 0}, {1, 1})->AddComponent<Bread>();
        bread->otherBread = other;
        other->otherBread = bread;

        Box(scene, "Pan", nullptr, {6, 2, 0}, {2, 1})->AddComponent<TestPan>();
        scene.CreateObject("GameTimer")->AddComponent<GameTimer>();

        auto* reminders = scene.CreateObject("ReminderManager")->AddComponent<ReminderManager>();
        for (int i = 0; i < 3; ++i) {
            auto* o = scene.CreateObject("ReminderBox " + std::to_string(i + 1));
            auto* rect = o->AddComponent<engine::ui::RectTransform>();
            rect->SetParent(reminders->transform(), false);
            rect->SetAnchoredPosition({0.0f, ReminderBox::kHiddenY});
            auto* text = scene.CreateObject("Text");
            text->transform()->SetParent(rect, false);
            text->AddComponent<engine::ui::Text>();
            reminders->reminderBoxes.push_back(o->AddComponent<ReminderBox>());
        }

        auto* recipes = scene.CreateObject("RecipeManager");
        recipes->AddComponent<NoIngredients>();
        recipes->AddComponent<RecipeManager>();
    }
};

}  // namespace Game::Scripts::V2::testing
