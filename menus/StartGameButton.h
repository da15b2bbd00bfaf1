#pragma once
// The start menu's play button: enables the level selection, which builds its level buttons the
// first time it starts. (The page itself is shown by a MenuChangeButton on the same object.)
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "menus/ButtonListener.h"
#include "menus/LevelSelection.h"

class StartGameButton : public engine::Component {
public:
    engine::Ref<LevelSelection> levelSelection;

    void OnClick();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ButtonListener click_;
};
