#pragma once
// The e-mail and password screen of the sign-in panel: the field checks, the login itself with
// every status text, the remember-me explanation, the restored-session display, and the way on
// into the login flow once the credentials are accepted.
//
// Its buttons are wired when it wakes (log in, forgot password, create profile, the question
// mark, back); Return or keypad Enter at the end of an edit of either field logs in too.
#include <memory>
#include <string>

#include "accounts/Session.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Orv::Authentication {

class LoginFlow;

class LoginView : public engine::Component {
public:
    static constexpr const char* kMaskedPassword = "********";

    engine::Ref<engine::ui::Text> headerText;
    engine::Ref<engine::ui::Text> statusText;
    engine::Ref<engine::ui::InputField> email;
    engine::Ref<engine::ui::InputField> password;
    engine::Ref<engine::ui::Button> loginButton;
    engine::Ref<engine::ui::Button> forgotPasswordButton;
    engine::Ref<engine::ui::Button> createProfileButton;
    engine::Ref<engine::ui::Button> questionMarkButton;
    engine::Ref<engine::ui::Toggle> rememberMeToggle;
    // The screen's back button (Escape presses it through its LoginFlowBackButton).
    engine::Ref<engine::ui::Button> backButton;

    // Given by the welcome view once its flows are loaded.
    std::shared_ptr<LoginFlow> loginFlow;
    std::shared_ptr<LoginFlow> createAccountFlow;

    // The e-mail field's own text display (its child "Text").
    engine::Ref<engine::ui::Text> emailText;
    // A remembered session is shown (the e-mail, a masked password).
    bool restoredSession = false;

    engine::Task<void> Login();
    engine::Task<void> CreateNewAccount();
    engine::Task<void> ForgotPassword();
    engine::Task<void> ShowRememberMeExplanation();
    // False (with a red status text saying why) unless the e-mail is valid and a password given.
    bool ValidateFields();
    // Shows the stored session when someone is signed in.
    void RestoreSession();
    // Ends the shown session on the server and here, and empties the password field.
    void ClearSession(const std::string& input = "");
    void ResetHeader();
    void OnBackButtonPressed();
    // What showing the screen does: the status text turns black and the texts are localized again.
    void OnShown();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void SetStatus(const std::string& text, bool error);
    void SetEmailColor(engine::Color color);
    void ReplaceEmailChangeHandler(bool clearsSession);
    void OnEditEnded();
    engine::Task<void> FinishLogin();
};

}  // namespace Orv::Authentication
