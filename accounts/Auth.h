#pragma once
// The sign-in service: who is signed in (the stored session), signing in with an account or
// anonymously, validating the session with the platform, refusing a retired game version, and the
// sign-in panel it drives through its screen switcher, status view and loader panel.
//
// A scene component on the panel's root and a process-wide singleton: Instance() finds the panel
// in the loaded scenes or instantiates the packaged "Auth/AuthLoginPanel" (MakeInstance), which
// then survives scene loads. Other modules reach the static operations by name, without a
// build-time dependency:
//
//     auto auth = Core::GetModule("Orv.Authentication.Auth", "Authentication", false);
//     int user = auth.Invoke<int()>("GetUserId").value_or(-1);
//
// The app calls AccountsComponents::Register() once at start (component names and these
// operations). Everything runs on the main thread; tasks resume there.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "accounts/AnonLoginResponse.h"
#include "accounts/IConsentForm.h"
#include "accounts/LoginEndpoint.h"
#include "accounts/LoginResponse.h"
#include "accounts/Session.h"
#include "accounts/StatusView.h"
#include "accounts/ValidateSessionResponse.h"
#include "engine/async/Task.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Singleton.h"

namespace Orv::Authentication {

class LoginView;
class ScreenSwitcher;

class Auth : public Orv::Singleton<Auth> {
public:
    static constexpr const char* SESSION_KEY = "Auth_Session";
    static constexpr const char* REMEMBER_ME_KEY = "Auth_Remember_me";
    static constexpr const char* MTURK_WORKER_ID_KEY = "MTurk_Worker_Id";
    static constexpr int REMEMBER_ME_YES = 1;
    static constexpr int REMEMBER_ME_NO = 0;
    static constexpr const char* RESOURCE_DIR = "Auth/AuthLoginPanel";
    static constexpr float DROPDOWN_SCROLL_SENSITIVITY = 45.0f;
    // Appended to the anonymous token to make an anonymous player's session e-mail. A reserved
    // top-level name (RFC 2606): it can never be a real mailbox.
    static constexpr const char* ANONYMOUS_EMAIL_SUFFIX = "@anonymous.velmora.invalid";

    // Set in the panel.
    engine::Ref<StatusView> statusView;
    engine::Ref<IConsentForm> consentForm;
    engine::Ref<LoginView> loginView;
    // The one sign-in-closed callback (an AuthClosedWaiter's), called by the screen switcher.
    std::function<void()> onAuthClosed;

    // The Auth of a new "Auth/AuthLoginPanel" (kept across scene loads), or null when the panel
    // cannot be loaded (logged).
    static Auth* MakeInstance();

    // A fresh copy of the stored session (the default session when none is stored); a change
    // reaches the store only by assigning it again. Assigning nothing deletes it. The token is
    // never logged.
    static Session session();
    static void session(const std::optional<Session>& value);

    // The stored panel-worker id, "" when none; assigning nothing deletes it.
    static std::string workerId();
    static void workerId(const std::optional<std::string>& value);

    bool rememberMe() const;
    void rememberMe(bool value);
    bool ready() const { return ready_; }
    ScreenSwitcher* screenSwitcher() const;

    // The first start of the sign-in screens: the logged-out notice, the internet check, the
    // retirement check, then the login screen with the remembered session restored.
    engine::Task<void> Init();
    // Makes sure the player can sign in: returns at once when signed in on a ready panel, opens
    // the screens on a ready one and waits for them to close, else runs Init (screens left open)
    // and shows what stopped it.
    static engine::Task<void> ShowLogin();
    // Signs in with every method the game settings allow ("wp", then "anon").
    static engine::Task<void> Login();
    // Stores the reply's session whatever its status: judging the status is the caller's.
    // A failed request is InternalErrorException 145.
    engine::Task<LoginResponse> WpLogin(std::string email, std::string password);
    static engine::Task<Session> AnonymousLogin();
    // Ends the server session (not waited for) and clears the stored one.
    void Logout();
    // Logout, destroy the panel, and load the sign-in scene again, where "LoggedOutOfGame" shows.
    static void LogoutFromGame();
    // "logged_in" without asking when no token is stored; else the server's answer.
    static engine::Task<ValidateSessionResponse> TestSession();
    // Fails with SessionValidationException when the server no longer knows the session; a
    // validation while another runs completes at once.
    static engine::Task<void> SessionValidation();
    // Validates every 10 seconds, counting down the seconds left; ends (normally) when the session
    // is rejected, after logging so.
    static engine::Task<void> ContinuousSessionValidation(std::function<void()> onSessionValidated,
                                                          std::function<void(int)> onTimeRemaining);
    // The stand-alone consent form of the panel; the outcome is stored in the session.
    engine::Task<void> ShowConsent();
    // The panel's stand-alone consent form: the one the layout names, else one made from
    // "Auth/ConsentForm" on the Consent screen the first time it is asked for (null when that
    // document cannot be loaded, which is logged).
    IConsentForm* StandAloneConsentForm();
    // The last step of every sign-in: the e-mail check, the game data modules, closing the panel.
    engine::Task<void> ShowValidateEmailAndOpenGame();
    engine::Task<void> ResendValidationEmail();
    // Signs in if needed, then shows the profile panel.
    static engine::Task<void> ShowProfile();
    static engine::Task<void> WaitUntilClosed();
    // Asks before opening an address in the browser (the second button opens it).
    engine::Task<void> OpenBrowserWindow(std::string url, bool closeApplicationAfterwards);
    engine::Task<void> OpenLoginEndpoint(LoginEndpoint loginEndpoint);
    // The web site page OpenLoginEndpoint opens.
    static std::string LoginEndpointUrl(LoginEndpoint loginEndpoint);

    static bool IsLoggedIn();
    // The game settings' sign-in types contain "mturk_token".
    static bool IsMTurkLogin();
    bool HasConsented() const;
    bool IsValidEmail(std::string_view str) const;
    // Identity is hidden until consent is recorded: research rows written before carry no user.
    static std::string GetSessionToken();
    static int GetUserId();
    static std::string GetMTurkToken() { return workerId(); }
    static std::string GetAnonToken() { return AnonToken; }
    static std::string GetAuthType() { return IsMTurkLogin() ? "mturk" : "wp"; }

    // The successful-entry event (raised once a signed-in player passes the e-mail check).
    // Adding and removing may happen from any thread; the event is raised on the main thread.
    static int AddOnLoginSuccessful(std::function<void()> handler);
    static void RemoveOnLoginSuccessful(int id);

    // Makes the static operations known by name.
    static void RegisterModule();

    static inline int loginSceneID = -1;
    // The token returned by the last anonymous login.
    static inline std::string AnonToken;
    static inline bool isValidatingSession = false;
    static inline bool wasJustLoggedOutOfGame = false;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    engine::Task<void> CheckGameIsNotSunset();
    engine::Task<void> InitializeLoginScreen();
    engine::Task<void> ShowConnectionError();
    // Shows a message and waits for a button press; the choice made.
    engine::Task<StatusView::UserChoice> ShowMessageAndWait(StatusView::Options options);
    // A message whose only button quits; the text is also logged.
    engine::Task<void> ShowErrorMessage(std::string message);
    engine::Task<void> ShowSunsetMessage();
    engine::Task<void> StartGameDataModule(std::string name, int errorCode);
    void ShowLoader(bool visible);
    static void RaiseLoginSuccessful();

    engine::Ref<ScreenSwitcher> screenSwitcher_;
    bool ready_ = false;
};

}  // namespace Orv::Authentication
