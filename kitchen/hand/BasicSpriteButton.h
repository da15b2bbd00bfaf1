#pragma once
// A button drawn with world-space sprites (background, icon, stroke), shown above stations. A tap
// gives it a small punch and calls its actions; it pops in and shrinks away when shown and hidden.
#include <functional>
#include <vector>

#include "engine/input/EventHandlers.h"
#include "engine/render/Picture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Notifier.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace Game::Scripts::V2 {

class BasicSpriteButton : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr float kShowSeconds = 0.3f;
    static constexpr float kHideSeconds = 0.1f;

    engine::Notifier<> onPointerDownAction;
    engine::Ref<engine::SpriteRenderer> backgroundRenderer;
    engine::Ref<engine::SpriteRenderer> iconSpriteRenderer;
    engine::Ref<engine::SpriteRenderer> strokeRenderer;
    // The three above, gathered when it is created.
    std::vector<engine::Ref<engine::SpriteRenderer>> listSpriteRenderers;

    void AddOnPointerClick(std::function<void()> action);
    // Pops the button in; `newSprite` replaces the icon unless it is empty.
    void DisplayButton(const engine::Picture& newSprite = {});
    void HideButton();

    void OnPointerClick(engine::PointerEventData& eventData) override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    void KillTweens();

    engine::Tween scaleTween_;
    engine::Tween hideCall_;
    std::vector<engine::Tween> fades_;
};

}  // namespace Game::Scripts::V2
