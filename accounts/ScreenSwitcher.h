#pragma once
// Which screen of the sign-in panel is shown, and the cross-fades between them (0.4 s each way).
// Lives on the Auth object; the panel stays closed (Default, the Auth object inactive) until the
// first ShowScreen, OpenAuth or status message.
//
// Transitions are not queued: a ShowScreen during a cross-fade starts its own at once and the
// later one wins. The older fades are stopped where they are, and every screen other than the two
// of the new cross-fade is hidden, so no half-faded screen stays up or keeps catching the pointer.
//
// While the panel is open the target frame rate is 30 (a form does not need more, and phones
// thank us); the rate and the screen orientation found before are put back when it closes.
#include <string>

#include "accounts/ScreenType.h"
#include "engine/async/Task.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace Orv::Authentication {

class LoaderPanel;

class ScreenSwitcher : public engine::Component {
public:
    static constexpr int kOpenFrameRate = 30;

    engine::Ref<LoaderPanel> loaderPanel;
    engine::Ref<engine::ui::CanvasGroup> welcomePanel;
    engine::Ref<engine::ui::CanvasGroup> loginPanel;
    engine::Ref<engine::ui::CanvasGroup> createAccountPanel;
    engine::Ref<engine::ui::CanvasGroup> statusPanel;
    // The whole overlay.
    engine::Ref<engine::ui::CanvasGroup> mainCanvas;
    engine::Ref<engine::ui::CanvasGroup> mTurkPanel;
    engine::Ref<engine::ui::CanvasGroup> consentPanel;
    engine::Ref<engine::ui::CanvasGroup> consentIntroPanel;
    // The three consent steps may share one group.
    engine::Ref<engine::ui::CanvasGroup> consentAccountPanel;
    engine::Ref<engine::ui::CanvasGroup> consentGamePanel;
    engine::Ref<engine::ui::CanvasGroup> termsOfServicePanel;
    engine::Ref<engine::ui::CanvasGroup> thankYouPanel;
    engine::Ref<engine::ui::CanvasGroup> forgotPasswordPanel;

    ScreenType currentState = ScreenType::Default;
    engine::Ref<engine::ui::CanvasGroup> currentView;
    engine::Ref<engine::ui::CanvasGroup> prevView;
    engine::ScreenOrientation initOrientation = engine::ScreenOrientation::AutoRotation;
    int initialFrameRate = 0;

    // Shows one screen (cross-fade), or closes the panel for Default. Showing the screen already
    // shown only makes sure the overlay is up.
    engine::Task<void> ShowScreen(ScreenType state);
    // The panel-worker screen in a panel-worker configuration, else Welcome.
    engine::Task<void> OpenAuth();
    // Fades the current screen out, then closes the panel.
    engine::Task<void> CloseAuth();
    // Closes the panel at once and tells Auth::onAuthClosed.
    void HideAuth();
    // Activates the Auth object and makes the overlay visible and interactive.
    void OpenCanvas();
    void ShowLoader(bool visible);
    ScreenType ShowedScreen() const { return currentState; }

    // The group that shows a screen (null for Default or a screen the layout lacks).
    engine::ui::CanvasGroup* PanelFor(ScreenType state) const;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;

private:
    // Stops older fades and hides every group but these two.
    void BeginTransition(engine::ui::CanvasGroup* keepA, engine::ui::CanvasGroup* keepB);
    void TakeFrameRate();
    void RestoreFrameRate();
    std::string FadeId() const;

    int transition_ = 0;
    bool holdsFrameRate_ = false;
};

}  // namespace Orv::Authentication
