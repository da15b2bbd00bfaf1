/*
 * Builds the whole scene in code: a camera, a scaled canvas and a card with the level's title, a
 * recipe line, ingredient pictures and a button back to the menu, then the options panel from a
 * prefab. What it shows comes from the level manager's current selection, which it only reads.
 * With no level chosen the card is still built, with fallback texts and no pictures, so the way
 * back is there in either case.
 */
#include "app/KitchenStandIn.h"

#include <string>

#include "engine/json/EnumNames.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/LayoutError.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "kitchen/LevelManager.h"
#include "localization/LocalizationComponent.h"
#include "menus/VelmoraConstants.h"

namespace velmora {
namespace {

using engine::Vector2;
using engine::ui::UIBuilder;
using Game::Scripts::V2::IngredientKind;

// The anchor is a fraction of the parent, so {0.5, 1} is the middle of its top edge, and the
// position is an offset from there: the title's -30 lies below that edge.
engine::ui::Text* AddText(engine::Transform* parent, const std::string& name, Vector2 anchor, Vector2 position,
                          Vector2 size, const std::string& text, int fontSize, engine::Color color,
                          bool bold = false) {
    auto* rect = UIBuilder::CreateAt(name, parent, anchor, position, size);
    auto* t = rect->gameObject()->AddComponent<engine::ui::Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = engine::ui::TextAnchor::MiddleCenter;
    // Text must not catch the pointer, or a label would become the topmost hit in place of the
    // picture beneath it.
    t->raycastTarget = false;
    if (bold) t->fontStyle = engine::ui::FontStyle::Bold;
    return t;
}

// Apart from chicken, which is shown raw, the picture's file name is the enum name itself, so
// renaming a kind means renaming its picture too.
std::string ArtOf(IngredientKind kind) {
    if (kind == IngredientKind::Chicken) return "art/food/chicken_raw";
    return "art/food/" + std::string(engine::EnumToName(kind));
}

}  // namespace

void KitchenStandIn::Build(engine::Scene&) {
    const auto* manager = Game::Scripts::V2::LevelManager::Instance();
    // Null when no level is chosen, so each use below tests it first.
    const auto* level = manager->CurrentlySelectedLevel;

    auto* cameraObject = engine::SceneObject::Create("Main Camera");
    cameraObject->SetTag(std::string(engine::Camera::kMainCameraTag));
    cameraObject->transform()->SetLocalPosition({0.0f, 0.0f, -10.0f});
    cameraObject->AddComponent<engine::Camera>()->backgroundColor = VelmoraConstants::LightBlue;

    auto* canvasRect = UIBuilder::Create("Kitchen Canvas", nullptr);
    engine::SceneObject* canvasObject = canvasRect->gameObject();
    canvasObject->AddComponent<engine::ui::Canvas>();
    auto* scaler = canvasObject->AddComponent<engine::ui::CanvasScaler>();
    scaler->uiScaleMode = engine::ui::ScaleMode::ScaleWithScreenSize;
    // The sizes below are in units of a 1280 by 720 screen. Width and height weigh equally in the
    // scale, so a 2560 by 1440 window doubles everything.
    scaler->referenceResolution = {1280.0f, 720.0f};
    scaler->matchWidthOrHeight = 0.5f;
    canvasObject->AddComponent<Orv::LocalizationComponent>();

    auto* card = UIBuilder::CreateAt("Card", canvasRect, {0.5f, 0.5f}, {0.0f, -10.0f}, {800.0f, 440.0f});
    auto* cardImage = card->gameObject()->AddComponent<engine::ui::Image>();
    cardImage->color = engine::Color(1.0f, 1.0f, 1.0f, 0.92f);
    const engine::Color ink = VelmoraConstants::DarkBlue;

    const std::string title = level ? level->name : "The kitchen";
    AddText(card, "Title", {0.5f, 1.0f}, {0.0f, -30.0f}, {740.0f, 56.0f}, title, 40, ink, true);
    std::string recipeLine = "No level was chosen.";
    if (level) {
        const int count = static_cast<int>(level->RecipesInLevel.size());
        // The selected recipe counts from 0: index 0 of three recipes reads "Recipe 1 of 3".
        recipeLine = "Recipe " + std::to_string(manager->currentlySelectedRecipe + 1) + " of " +
                     std::to_string(count) + " is ready to cook.";
    }
    AddText(card, "Recipe", {0.5f, 1.0f}, {0.0f, -96.0f}, {740.0f, 40.0f}, recipeLine, 24, ink);

    // An index past the last recipe, or a level without recipes, leaves the pictures out.
    // CurrentRecipe is asked for only after this test.
    if (level && manager->currentlySelectedRecipe < static_cast<int>(level->RecipesInLevel.size())) {
        const auto objects = manager->CurrentRecipe().Objects();
        // The filled slots are counted first, because centring the row needs the total before the
        // first picture is placed.
        int shown = 0;
        for (IngredientKind kind : objects)
            if (kind != IngredientKind::None) ++shown;
        int index = 0;
        for (IngredientKind kind : objects) {
            if (kind == IngredientKind::None) continue;
            // Spreads the pictures evenly about the card's centre: three sit at -170, 0 and 170,
            // two at -85 and 85. At 140 wide they leave gaps of 30.
            const float x = (static_cast<float>(index) - static_cast<float>(shown - 1) / 2.0f) * 170.0f;
            auto* picture = UIBuilder::CreateAt("Ingredient " + std::to_string(index + 1), card, {0.5f, 0.5f},
                                                {x, 10.0f}, {140.0f, 110.0f});
            auto* image = picture->gameObject()->AddComponent<engine::ui::Image>();
            image->SetSprite(ArtOf(kind));
            image->preserveAspect = true;
            image->raycastTarget = false;
            // Counts shown pictures and not slots, so an empty slot leaves no hole in the row or
            // in the object names.
            ++index;
        }
    }
    AddText(card, "Note", {0.5f, 0.0f}, {0.0f, 118.0f}, {740.0f, 60.0f},
            "The kitchen itself is not built yet: this stand-in takes its place.", 20,
            VelmoraConstants::GreenBlue);

    auto* back = UIBuilder::CreateAt("Main Menu Button", card, {0.5f, 0.0f}, {0.0f, 28.0f}, {300.0f, 64.0f});
    auto* backImage = back->gameObject()->AddComponent<engine::ui::Image>();
    backImage->color = VelmoraConstants::DarkBlue;
    auto* button = back->gameObject()->AddComponent<engine::ui::Button>();
    button->targetGraphic = backImage;
    // The load goes on after the click handler returns; the cast to void drops its result on
    // purpose.
    button->onClick.AddListener([] { (void)engine::SceneManager::LoadSceneAsync("StartMenuScene"); });
    auto* label = AddText(back, "Label", {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 64.0f}, "$id_MainMenu", 26,
                          engine::Color::white(), true);
    label->alignment = engine::ui::TextAnchor::MiddleCenter;

    // A panel that fails to load is only logged, which keeps the card and its menu button usable.
    // Exceptions of other types still leave Build.
    try {
        engine::Instantiate(engine::Prefab::Load(kOptionsPanelPrefab));
    } catch (const engine::LayoutError& e) {
        engine::Log::Error(std::string("The kitchen's options panel did not load: ") + e.what());
    }
}

}  // namespace velmora
