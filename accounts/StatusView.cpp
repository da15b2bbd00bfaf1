/*
 * Fills the message box, shows it, and turns a button press into a recorded choice and a callback.
 * Show applies the options through ConfigureButton, which replaces the press handler of a shown
 * button, then asks the parent switcher for the Message screen. A press on an ordinary button goes
 * to OnButtonChosen, which stores userChoice, may ask for Login, and last calls OnViewClosed,
 * where a waiter resumes. Link and quit buttons bypass that path, so they neither set userChoice
 * nor end a wait.
 */
#include "accounts/StatusView.h"

#include <utility>

#include "accounts/Auth.h"
#include "accounts/AuthText.h"
#include "accounts/ScreenSwitcher.h"
#include "core/TaskExtensions.h"
#include "engine/platform/Application.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/ButtonThatOpensUrl.h"

namespace Orv::Authentication {

// A caller overrides only what differs: left as it is, a message has one button, Close, leading to
// Login.
StatusView::Options::Options() {
    firstButtonOptions.show = true;
    firstButtonOptions.text = AuthText::Get("CloseButton");
    firstButtonOptions.actionOnButtonClick = ActionOnButtonClick::ShowLogin;
    firstButtonOptions.userChoice = UserChoice::FirstButton;
    firstButtonOptions.buttonType = ButtonStyle::ButtonType::Close;

    secondButtonOptions.show = false;
    secondButtonOptions.text = AuthText::Get("ContinueButton");
    secondButtonOptions.actionOnButtonClick = ActionOnButtonClick::ShowLogin;
    secondButtonOptions.userChoice = UserChoice::SecondButton;
    secondButtonOptions.buttonType = ButtonStyle::ButtonType::Accept;

    linkButtonOptions.show = false;
    linkButtonOptions.actionOnButtonClick = ActionOnButtonClick::None;
    linkButtonOptions.userChoice = UserChoice::LinkButton;
    linkButtonOptions.buttonType = ButtonStyle::ButtonType::Default;
}

void StatusView::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("messageText", messageText);
    v.Field("loadingAnimation", loadingAnimation);
    v.Field("firstButton", firstButton);
    v.Field("secondButton", secondButton);
    v.Field("linkButton", linkButton);
    v.Field("userChoice", userChoice);
}

engine::Task<void> StatusView::Show(std::string text) {
    Options options;
    options.text = std::move(text);
    co_await Show(std::move(options));
}

engine::Task<void> StatusView::Show(Options options) {
    if (auto* message = messageText.Get()) message->SetText(options.text);
    ConfigureButton(firstButton.Get(), options.firstButtonOptions);
    ConfigureButton(secondButton.Get(), options.secondButtonOptions);
    ConfigureButton(linkButton.Get(), options.linkButtonOptions);
    if (auto* animation = loadingAnimation.Get()) animation->SetActive(options.showLoadingAnimation);
    // Without a parent switcher the fields are still filled, and Show completes at once.
    if (ScreenSwitcher* switcher = GetComponentInParent<ScreenSwitcher>(true)) {
        engine::Task<void> shown = switcher->ShowScreen(ScreenType::Message);
        co_await shown;
    }
}

void StatusView::ConfigureButton(engine::ui::Button* button, const ButtonOptions& options) {
    if (!button) return;
    engine::SceneObject* object = button->gameObject();
    object->SetActive(options.show);
    auto* opener = object->GetComponent<engine::ui::ButtonThatOpensUrl>();
    if (opener) {
        // A button is reused between messages, so the address opener of an earlier one is switched
        // off before this one is set up.
        opener->SetEnabled(false);
        opener->actionAfterOpeningUrl = nullptr;
    }
    // A hidden button keeps its old label and listeners; they are replaced when it is next shown.
    if (!options.show) return;

    if (auto* label = object->GetComponentInChildren<engine::ui::Text>(true)) label->SetText(options.text);
    if (auto* style = object->GetComponent<ButtonStyle>()) style->SetType(options.buttonType);

    button->onClick.RemoveAllListeners();
    engine::Ref<StatusView> self(this);
    std::function<void()> handler;
    // The link choice is tested first, so its actionOnButtonClick is not looked at.
    if (options.userChoice == UserChoice::LinkButton) {
        const std::string url = options.url;
        handler = [url] {
            if (Auth* auth = Auth::Instance()) TaskExtensions::Forget(auth->OpenBrowserWindow(url, true));
        };
    } else if (options.actionOnButtonClick == ActionOnButtonClick::CloseApplication) {
        handler = [] { engine::Application::Quit(); };
    } else {
        // The options are copied, as the handler outlives this call's reference; the Ref lets a
        // press after the view is gone do nothing.
        handler = [self, options] {
            if (StatusView* view = self.Get()) view->OnButtonChosen(options);
        };
        if (!options.url.empty()) {
            // Opening on the press keeps it inside the browser's user gesture; the click that
            // completes the press runs the handler again, by then without a waiter.
            if (!opener) opener = object->AddComponent<engine::ui::ButtonThatOpensUrl>();
            opener->url = options.url;
            opener->actionAfterOpeningUrl = handler;
            opener->SetEnabled(true);
        }
    }
    button->onClick.AddListener(std::move(handler));
}

void StatusView::OnButtonChosen(const ButtonOptions& options) {
    // Stored before OnViewClosed runs, because the resumed code reads it.
    userChoice = options.userChoice;
    // The Login screen is asked for before the waiting code resumes (inside OnViewClosed), so
    // that a screen that code shows next wins over it.
    if (options.actionOnButtonClick == ActionOnButtonClick::ShowLogin) {
        if (ScreenSwitcher* switcher = GetComponentInParent<ScreenSwitcher>(true))
            TaskExtensions::Forget(switcher->ShowScreen(ScreenType::Login));
    }
    if (OnViewClosed) {
        // The waiter's callback clears OnViewClosed while it runs, so a copy is called to keep the
        // running function alive.
        const std::function<void()> closed = OnViewClosed;
        closed();
    }
}

}  // namespace Orv::Authentication
