#pragma once
// Cycles a sprite renderer through the first three of splashSprites, one every 0.1 s, while
// enabled. In layout documents the sprites are resource paths ("art/menu/steam_1").
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/render/Picture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Splash : public engine::Component {
public:
    static constexpr double kSecondsPerSprite = 0.1;

    // At least three.
    std::vector<std::string> splashSprites;
    // The renderer on this object unless the layout names one.
    engine::Ref<engine::SpriteRenderer> thisSpriteRenderer;
    bool continueSplash = false;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task<void> Cycle();

    std::vector<engine::Picture> pictures_;
    engine::Routine routine_;
};
