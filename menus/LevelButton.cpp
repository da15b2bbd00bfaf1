/*
 * Fills a level card from a level definition and starts that level on a click. InitiateLevel keeps
 * the pointer that OnClick later reads, then draws the name, the dish and the lock state; until it
 * has run with a level, a click does nothing. The lock is applied twice, through the button's
 * interactable state and again in OnClick.
 */
#include "menus/LevelButton.h"

#include "engine/json/EnumNames.h"
#include "engine/platform/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"
#include "kitchen/level/IngredientKind.h"
#include "kitchen/level/LevelManager.h"
#include "menus/Utilities.h"
#include "telemetry/MenuEvents.h"
#include "telemetry/QEventManager.h"

void LevelButton::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("thisButton", thisButton);
    v.Field("levelNumberText", levelNumberText);
    v.Field("lockedText", lockedText);
    v.Field("dishSide", dishSide);
    v.Field("dishBread", dishBread);
}

void LevelButton::Awake() {
    if (thisButton.IsEmpty()) thisButton = GetComponent<engine::ui::Button>();
    if (auto* button = thisButton.Get())
        click_.Listen(button, [this] { OnClick(); });
    else
        engine::Log::Error("LevelButton on \"" + name() + "\" has no Button: its level cannot be chosen");
}

void LevelButton::OnDestroy() {
    click_.Remove();
}

void LevelButton::InitiateLevel(Game::Scripts::V2::LevelDefinition* level) {
    levelToLoad = level;
    // With null the card keeps whatever it showed before, but clicks on it do nothing.
    if (!level) return;
    if (engine::ui::Text* text = levelNumberText.Get()) text->SetText(level->name);
    ShowDish(*level);
    SetLockStatus(level->locked);
}

void LevelButton::ShowDish(const Game::Scripts::V2::LevelDefinition& level) {
    using Game::Scripts::V2::IngredientKind;
    // Each card shows what its level cooks: the first vegetable of its recipes, cut, and bread if
    // any recipe has some; the cooked chicken every recipe has is part of the authored card.
    IngredientKind vegetable = IngredientKind::None;
    bool bread = false;
    for (const auto& recipe : level.RecipesInLevel)
        for (IngredientKind kind : recipe.Objects()) {
            // Recipe order and then object order decide: the first vegetable met is kept and later
            // ones are ignored. The loops run to the end because bread may turn up in a later
            // recipe.
            if (vegetable == IngredientKind::None && Game::Scripts::V2::IsVegetable(kind)) vegetable = kind;
            bread = bread || kind == IngredientKind::Bread;
        }
    if (engine::ui::Image* side = dishSide.Get()) {
        if (vegetable != IngredientKind::None)
            side->SetSprite("art/food/" + std::string(engine::EnumToName(vegetable)) + "_cut");
        // Switched explicitly both ways, so a card filled again for another level neither keeps an
        // old vegetable nor stays hidden.
        side->gameObject()->SetActive(vegetable != IngredientKind::None);
    }
    if (engine::ui::Image* slice = dishBread.Get()) slice->gameObject()->SetActive(bread);
}

void LevelButton::SetLockStatus(bool locked) {
    if (engine::SceneObject* text = lockedText.Get()) text->SetActive(locked);
    if (engine::ui::Text* number = levelNumberText.Get())
        SharedUtilities::Utilities::SetAlpha(*number, locked ? kLockedAlpha : 1.0f);
    if (engine::ui::Button* button = thisButton.Get()) button->SetInteractable(!locked);
}

void LevelButton::OnClick() {
    // The button is not interactable while locked; a level locked since (by code) stays closed too.
    if (!levelToLoad || levelToLoad->locked) return;
    StartGameEvent started;
    QEventManager::instance().Raise(started);
    if (!engine::SceneManager::HasScene(kKitchenScene))
        engine::Log::Error("LevelButton: there is no scene \"" + std::string(kKitchenScene) + "\" to load");
    else
        (void)engine::SceneManager::LoadSceneAsync(kKitchenScene);
    // The load has only been started above, so the level is set within the same click. This line
    // also runs when the scene was not found.
    Game::Scripts::V2::LevelManager::Instance()->SetCurrentLevel(levelToLoad);
}
