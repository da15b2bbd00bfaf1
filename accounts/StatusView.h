#pragma once
// The sign-in panel's message box: a text, a busy animation, and up to three buttons (first,
// second, link) configured per message. Show fills it and fades the Message screen in; the caller
// then waits with a StatusViewClosedWaiter and reads userChoice.
//
//     StatusView::Options options;                      // a Close button that returns to Login
//     options.text = AuthText::Get("InternetRequired");
//     options.firstButtonOptions.actionOnButtonClick = StatusView::ActionOnButtonClick::CloseApplication;
//     co_await statusView->Show(options);
//
// A button press runs exactly one handler: a link button asks through Auth::OpenBrowserWindow
// (and quits if the player goes on to the address); CloseApplication quits; otherwise the choice
// is recorded, the Login screen is shown for ShowLogin, and OnViewClosed is told.
#include <functional>
#include <string>

#include "accounts/ButtonStyle.h"
#include "engine/async/Task.h"
#include "engine/json/EnumNames.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Orv::Authentication {

class StatusView : public engine::Component {
public:
    enum class UserChoice { FirstButton = 0, SecondButton = 1, LinkButton = 2 };
    ENGINE_ENUM_NAMES_IN_CLASS(UserChoice, {UserChoice::FirstButton, "FirstButton"},
                               {UserChoice::SecondButton, "SecondButton"},
                               {UserChoice::LinkButton, "LinkButton"})
    enum class ActionOnButtonClick { ShowLogin = 0, CloseApplication = 1, None = 2 };
    ENGINE_ENUM_NAMES_IN_CLASS(ActionOnButtonClick, {ActionOnButtonClick::ShowLogin, "ShowLogin"},
                               {ActionOnButtonClick::CloseApplication, "CloseApplication"},
                               {ActionOnButtonClick::None, "None"})

    struct ButtonOptions {
        bool show = false;
        std::string text;
        ActionOnButtonClick actionOnButtonClick = ActionOnButtonClick::None;
        UserChoice userChoice = UserChoice::FirstButton;
        std::string url;
        ButtonStyle::ButtonType buttonType = ButtonStyle::ButtonType::Default;
    };

    struct Options {
        // First: a shown "CloseButton" that returns to Login; second: a hidden "ContinueButton";
        // link: hidden.
        Options();

        ButtonOptions firstButtonOptions;
        ButtonOptions secondButtonOptions;
        ButtonOptions linkButtonOptions;
        std::string text;
        bool showLoadingAnimation = false;
    };

    engine::Ref<engine::ui::Text> messageText;
    engine::Ref<engine::SceneObject> loadingAnimation;
    engine::Ref<engine::ui::Button> firstButton;
    engine::Ref<engine::ui::Button> secondButton;
    engine::Ref<engine::ui::Button> linkButton;
    // The one closing callback (a StatusViewClosedWaiter's).
    std::function<void()> OnViewClosed;
    UserChoice userChoice = UserChoice::FirstButton;

    // Completes once the message screen has faded in (not when the message is closed).
    engine::Task<void> Show(Options options);
    engine::Task<void> Show(std::string text);

    void Fields(engine::FieldVisitor& visitor) override;

private:
    void ConfigureButton(engine::ui::Button* button, const ButtonOptions& options);
    void OnButtonChosen(const ButtonOptions& options);
};

}  // namespace Orv::Authentication
