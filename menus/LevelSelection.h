#pragma once
// The level selection page. The first time it starts (the play button enables it) it builds one
// LevelButton per level of the level manager's AllLevels, in list order, from the inactive
// template under levelButtonGrid; each button's MenuChangeButton shows loadingScreen. When the
// study content could not be loaded it shows the content error in contentErrorText instead.
//
// The buttons are laid out in rows of `columns` cells of `cellSize`, `spacing` apart, each row
// centred, from the top of the grid's rectangle.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "menus/LevelButton.h"
#include "menus/MainMenu.h"

class LevelSelection : public engine::Component {
public:
    engine::Ref<LevelButton> levelButtonTemplate;
    engine::Ref<engine::Transform> levelButtonGrid;
    engine::Ref<engine::SceneObject> loadingScreen;
    engine::Ref<MainMenu> mainMenu;
    engine::Ref<engine::ui::Text> contentErrorText;
    int columns = 3;
    engine::Vector2 cellSize{260.0f, 190.0f};
    engine::Vector2 spacing{36.0f, 36.0f};

    void LoadLevelButtons();
    // The buttons built, in level order.
    const std::vector<engine::Ref<LevelButton>>& levelButtons() const { return buttons_; }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    void Place(LevelButton& button, int index, int count) const;

    std::vector<engine::Ref<LevelButton>> buttons_;
};
