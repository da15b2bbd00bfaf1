/*
 * Builds the level page at Start: either an error text or one card for each level of the level
 * manager, copied from a template. Each copy is named, given its menu targets and its level,
 * placed on the grid and then switched on. Place computes the positions from the index and the
 * total count, so that a short last row is centred.
 */
#include "menus/LevelSelection.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "kitchen/level/LevelManager.h"
#include "localization/Localization.h"
#include "menus/MenuChangeButton.h"

using Game::Scripts::V2::LevelManager;

void LevelSelection::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("levelButtonTemplate", levelButtonTemplate);
    v.Field("levelButtonGrid", levelButtonGrid);
    v.Field("loadingScreen", loadingScreen);
    v.Field("mainMenu", mainMenu);
    v.Field("contentErrorText", contentErrorText);
    v.Field("columns", columns);
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
}

void LevelSelection::Start() {
    LoadLevelButtons();
}

void LevelSelection::LoadLevelButtons() {
    LevelManager* manager = LevelManager::Instance();
    if (const auto* error = manager->GetContentError()) {
        // A researcher's broken content file: say what is wrong where the levels would be.
        if (engine::ui::Text* text = contentErrorText.Get()) {
            text->SetText(
                Orv::Localization::GetLocalizedText("id_ContentError", "The levels could not be loaded.") +
                "\n\n" + error->what());
            text->gameObject()->SetActive(true);
        }
        return;
    }
    if (engine::ui::Text* text = contentErrorText.Get()) text->gameObject()->SetActive(false);
    LevelButton* original = levelButtonTemplate.Get();
    engine::Transform* grid = levelButtonGrid.Get();
    if (!original || !grid) {
        engine::Log::Error("LevelSelection on \"" + name() + "\" needs a level button template and a grid");
        return;
    }
    const int count = static_cast<int>(manager->AllLevels.size());
    for (int i = 0; i < count; ++i) {
        LevelButton* button = engine::Instantiate(*original, grid);
        button->gameObject()->SetName("Level Button " + std::to_string(i + 1));
        if (auto* change = button->GetComponent<MenuChangeButton>())
            change->SetTargetMenuObject(mainMenu.Get(), loadingScreen.Get());
        button->InitiateLevel(manager->AllLevels[static_cast<std::size_t>(i)]);
        Place(*button, i, count);
        // Comes last, so a copy of an inactive template appears only once it is filled and placed.
        button->gameObject()->SetActive(true);
        buttons_.emplace_back(button);
    }
}

void LevelSelection::Place(LevelButton& button, int index, int count) const {
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(button.transform());
    if (!rect) return;
    // At least one card per row, since zero columns would make the next lines divide by zero.
    const int perRow = std::max(1, columns);
    const int row = index / perRow;
    const int column = index % perRow;
    // With five cards, three per row and a horizontal step of 220, index 4 has row 1 and column 1,
    // and its row holds min(3, 5 - 3) = 2 cards. Its x is (1 - 0.5) * 220 = 110 and index 3 gets
    // -110, so the pair sits centred.
    const int inRow = std::min(perRow, count - row * perRow);
    const float stepX = cellSize.x + spacing.x;
    const float stepY = cellSize.y + spacing.y;
    // Anchors and pivot at the top centre make x an offset from the grid's middle and y a distance
    // from its top edge, negative going down.
    rect->SetAnchorMin({0.5f, 1.0f});
    rect->SetAnchorMax({0.5f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta(cellSize);
    rect->SetAnchoredPosition({(static_cast<float>(column) - static_cast<float>(inRow - 1) / 2.0f) * stepX,
                               -static_cast<float>(row) * stepY});
}
