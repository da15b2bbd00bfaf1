#pragma once
// A screen button that follows a world position horizontally: while shown, its horizontal anchors
// sit at the viewport x of its anchor (the station the camera looks at), so it stays above that
// station as the camera moves.
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Game::Scripts::V2 {

class GameCamera;

class WorldPositionButton : public engine::Component {
public:
    engine::Ref<GameCamera> gameCamera;
    engine::Ref<engine::Camera> mainCamera;
    // This object's rect transform when not set.
    engine::Ref<engine::ui::RectTransform> rectTrans;
    // The world anchor.
    engine::Ref<engine::Transform> counterTopPosition;
    bool updatePosition = false;
    // Shown above the station the camera looks at (else above the authored anchor).
    bool FocusOnCurrentStation = true;

    // Looks up what was not authored; called when it is created.
    virtual void Initialize();
    void OnButtonShow();
    void OnHideButton();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Follow();
};

}  // namespace Game::Scripts::V2
