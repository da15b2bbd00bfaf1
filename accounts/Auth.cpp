/*
 * Runs signing in from start to finish: it loads the panel, checks the connection and the game's
 * retirement status, restores or discards a remembered session, and afterwards handles consent,
 * e-mail validation and the start of the game data modules. The session is kept in the key-value
 * store rather than in the object, so static functions can answer questions about identity with no
 * panel present. Most steps are coroutines that hold a reference to the panel and look it up again
 * after a wait, because LogoutFromGame can destroy the panel in between. Failed requests are
 * mostly wrapped in InternalErrorException with a number telling the steps apart, and ShowLogin
 * turns what goes wrong during start-up into a message. Control enters through Login, ShowLogin or
 * ShowProfile, directly or by the names registered at the end.
 */
#include "accounts/Auth.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "accounts/AuthClosedWaiter.h"
#include "accounts/AuthText.h"
#include "accounts/CheckSunsetStatusResponse.h"
#include "accounts/ConsentForm.h"
#include "accounts/EmailAddressCheck.h"
#include "accounts/InternalErrorException.h"
#include "accounts/LoginView.h"
#include "accounts/LogoutResponse.h"
#include "accounts/ScreenSwitcher.h"
#include "accounts/SessionValidationException.h"
#include "accounts/StatusViewClosedWaiter.h"
#include "accounts/SunsetGameException.h"
#include "accounts/ValidateEmailResponse.h"
#include "core/Core.h"
#include "core/EndpointCollection.h"
#include "core/ModuleRegistry.h"
#include "core/TaskExtensions.h"
#include "core/WebService.h"
#include "engine/async/Awaitables.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "localization/Localization.h"

namespace Orv::Authentication {

namespace {

using UserChoice = StatusView::UserChoice;
using Action = StatusView::ActionOnButtonClick;

// The e-mail as a log line may show it: an anonymous player's e-mail begins with the token.
std::string LoggableEmail(const Session& s) {
    std::string email = s.email;
    // An empty token must skip the loop: an empty search string matches at every position, so the
    // replacing would never end. For the token "abc", "abc@x" becomes "****@x". The next search
    // starts four characters on, just past the asterisks, so the mask itself is not searched again
    // even if the token contains asterisks.
    if (!s.token.empty())
        for (auto at = email.find(s.token); at != std::string::npos; at = email.find(s.token, at + 4))
            email.replace(at, s.token.size(), "****");
    return email;
}

std::string Describe(std::exception_ptr failure) {
    return engine::TaskFailures::Describe(failure);
}

// The mutex guards both the list and nextId. Ids count up from 1 and are not reused after a
// removal, so an old id cannot remove somebody else's handler.
struct LoginSuccessfulHandlers {
    std::mutex mutex;
    std::vector<std::pair<int, std::function<void()>>> handlers;
    int nextId = 1;
};

LoginSuccessfulHandlers& LoginSuccessful() {
    // Built on first use, so a handler can be added during static initialisation without depending
    // on the order in which source files are initialised.
    static LoginSuccessfulHandlers handlers;
    return handlers;
}

}  // namespace

// ---- The panel ----------------------------------------------------------------------------

Auth* Auth::MakeInstance() {
    // Every failure ends in a log entry and a null result, not an exception, so callers have to
    // test for a missing panel as ShowLogin and LogoutFromGame do.
    try {
        const engine::Prefab panel = engine::Prefab::Load(RESOURCE_DIR);
        engine::SceneObject* root = engine::Instantiate(panel);
        Auth* auth = root->GetComponentInChildren<Auth>(true);
        if (!auth) {
            Core::Minimal::LogError(std::string("The sign-in panel ") + RESOURCE_DIR +
                                    " has no Auth component");
            // The instantiated tree is already in the scene, so it has to be removed before giving
            // up on it.
            engine::Destroy(root);
            return nullptr;
        }
        // The whole tree is kept across scene loads, not just the object carrying Auth, which may
        // sit deeper inside the panel.
        engine::DontDestroyOnLoad(root);
        return auth;
    } catch (const std::exception& e) {
        Core::Minimal::LogError(std::string("The sign-in panel cannot be loaded: ") + e.what());
        return nullptr;
    }
}

// The strings are the names under which the panel's layout supplies these references. consentForm
// may stay unset, since StandAloneConsentForm loads a form on demand; a missing statusView or
// loginView is tolerated by the code that uses it.
void Auth::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("statusView", statusView);
    v.Field("consentForm", consentForm);
    v.Field("loginView", loginView);
}

void Auth::Awake() {
    screenSwitcher_ = GetComponent<ScreenSwitcher>();
    // Hidden until Init.
    gameObject()->SetActive(false);
    // Gives the dropdown lists one common scroll speed. A dropdown without a template, or whose
    // template has no scroll area, is passed over.
    for (auto* dropdown : gameObject()->GetComponentsInChildren<engine::ui::Dropdown>(true))
        if (auto* list = dropdown->templateRect.Get())
            if (auto* scroll = list->GetComponent<engine::ui::ScrollRect>())
                scroll->scrollSensitivity = DROPDOWN_SCROLL_SENSITIVITY;
    // The value -1 means that no scene has been recorded yet. Only the first panel records one, so
    // a panel created later in another scene does not change where LogoutFromGame returns to.
    if (loginSceneID == -1) loginSceneID = engine::SceneManager::GetActiveScene().buildIndex();
    Singleton<Auth>::Awake();
}

// Null when the panel has no switcher, which is why callers test the result before using it.
ScreenSwitcher* Auth::screenSwitcher() const {
    return screenSwitcher_.Get();
}

void Auth::ShowLoader(bool visible) {
    if (ScreenSwitcher* switcher = screenSwitcher()) switcher->ShowLoader(visible);
}

// ---- Stored state -------------------------------------------------------------------------

Session Auth::session() {
    // The stored text is parsed anew on each call and no copy is kept in memory, so a change made
    // through the setter is seen by the next reader. A caller needing several members should take
    // one copy, as GetUserId does.
    auto& store = engine::KeyValueStore::Default();
    if (store.HasKey(SESSION_KEY)) {
        std::string error;
        // Text that is not JSON and JSON that does not fit a Session both leave their reason in
        // error and meet at the warning below.
        if (auto document = engine::TryParseJson(store.GetString(SESSION_KEY), SESSION_KEY, &error)) {
            try {
                Session restored = document->get<Session>();
                Core::Advanced::Log("Restoring session to " + LoggableEmail(restored) + " " +
                                    std::to_string(restored.userId));
                return restored;
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        Core::Minimal::LogWarning("The stored session cannot be read: " + error);
        // An unreadable session looks the same to callers as none at all: a default Session,
        // recognised by its empty token. The bad text stays in the store until the setter replaces
        // or deletes it.
        return Session{};
    }
    Core::Advanced::Log("No stored session found");
    return Session{};
}

// An empty optional means signing out and removes the key altogether, so the getter then takes its
// path for no stored session. Save runs in both cases, after the change.
void Auth::session(const std::optional<Session>& value) {
    auto& store = engine::KeyValueStore::Default();
    if (value) {
        Core::Advanced::Log("Set session to " + LoggableEmail(*value) + " " + std::to_string(value->userId));
        store.SetString(SESSION_KEY, engine::WriteJson(ToOrderedJson(*value)));
    } else {
        Core::Advanced::Log("Resetting session");
        store.DeleteKey(SESSION_KEY);
    }
    store.Save();
}

std::string Auth::workerId() {
    return engine::KeyValueStore::Default().GetString(MTURK_WORKER_ID_KEY, "");
}

// Clearing removes the key, after which the getter returns an empty string and IsLoggedIn treats
// the worker as signed out.
void Auth::workerId(const std::optional<std::string>& value) {
    auto& store = engine::KeyValueStore::Default();
    if (value)
        store.SetString(MTURK_WORKER_ID_KEY, *value);
    else
        store.DeleteKey(MTURK_WORKER_ID_KEY);
    store.Save();
}

bool Auth::rememberMe() const {
    // A missing entry counts as no, so remembering has to be chosen by the player. Any stored
    // number other than REMEMBER_ME_YES also reads as false.
    return engine::KeyValueStore::Default().GetInt(REMEMBER_ME_KEY, REMEMBER_ME_NO) == REMEMBER_ME_YES;
}

void Auth::rememberMe(bool value) {
    auto& store = engine::KeyValueStore::Default();
    store.SetInt(REMEMBER_ME_KEY, value ? REMEMBER_ME_YES : REMEMBER_ME_NO);
    store.Save();
}

// ---- Identity -----------------------------------------------------------------------------

bool Auth::IsMTurkLogin() {
    const auto& types = Core::GetAuthTypes();
    return std::find(types.begin(), types.end(), "mturk_token") != types.end();
}

bool Auth::IsLoggedIn() {
    if (IsMTurkLogin()) {
        const std::string id = workerId();
        // A worker id made only of spaces does not count as signed in. The character is taken as
        // unsigned because isspace is undefined for negative values, which a plain char can hold
        // for non-ASCII text.
        return std::any_of(id.begin(), id.end(), [](unsigned char c) { return !std::isspace(c); });
    }
    return !session().token.empty();
}

bool Auth::HasConsented() const {
    return session().hasConsented;
}

bool Auth::IsValidEmail(std::string_view str) const {
    return EmailAddressCheck::IsValid(str);
}

// Withholds the token until consent is recorded: a player who is signed in but has not consented
// gets an empty string here, while IsLoggedIn already returns true.
std::string Auth::GetSessionToken() {
    const Session s = session();
    return s.hasConsented ? s.token : std::string();
}

int Auth::GetUserId() {
    const Session s = session();
    // Follows the same consent rule as GetSessionToken, with -1 standing for no usable user.
    return s.hasConsented ? s.userId : -1;
}

// Keep the returned id, because it is the only way to remove the handler again: std::function
// objects cannot be compared with one another.
int Auth::AddOnLoginSuccessful(std::function<void()> handler) {
    auto& event = LoginSuccessful();
    std::lock_guard lock(event.mutex);
    const int id = event.nextId++;
    event.handlers.emplace_back(id, std::move(handler));
    return id;
}

void Auth::RemoveOnLoginSuccessful(int id) {
    auto& event = LoginSuccessful();
    std::lock_guard lock(event.mutex);
    // An id that is unknown or already removed matches nothing, so removing twice is harmless.
    std::erase_if(event.handlers, [id](const auto& entry) { return entry.first == id; });
}

void Auth::RaiseLoginSuccessful() {
    std::vector<std::pair<int, std::function<void()>>> handlers;
    {
        auto& event = LoginSuccessful();
        std::lock_guard lock(event.mutex);
        // The handlers are copied under the lock and called after it is released. A handler may
        // therefore add or remove handlers without deadlocking on this non-recursive mutex. Such
        // changes take effect at the next raise; a handler removed during this one is still
        // called.
        handlers = event.handlers;
    }
    // Empty functions are skipped because calling one throws. An exception from a handler is not
    // caught here, so it stops the remaining handlers and reaches the caller.
    for (auto& [id, handler] : handlers)
        if (handler) handler();
}

// ---- Start-up -----------------------------------------------------------------------------

engine::Task<void> Auth::Init() {
    // After each wait below the panel is fetched through this reference, because using this
    // directly would be invalid once the panel has been destroyed. A null result ends the start-up
    // quietly.
    engine::Ref<Auth> self(this);
    gameObject()->SetActive(true);
    // The flag is set by LogoutFromGame on the previous panel's behalf and is read by the new one.
    // It is cleared before the message opens, so the notice appears once per logout.
    if (wasJustLoggedOutOfGame) {
        wasJustLoggedOutOfGame = false;
        StatusView::Options notice;
        notice.text = AuthText::Get("LoggedOutOfGame");
        notice.firstButtonOptions.actionOnButtonClick = Action::None;
        engine::Task<UserChoice> closed = ShowMessageAndWait(std::move(notice));
        co_await closed;
    }
    // Start-up does not go on while offline. Each pass shows the connection message and waits for
    // a button, and the retry button simply leads back to this test.
    while (engine::Application::Reachability() == engine::InternetReachability::NotReachable) {
        Auth* auth = self.Get();
        if (!auth) co_return;
        engine::Task<void> shown = auth->ShowConnectionError();
        co_await shown;
    }
    Auth* auth = self.Get();
    if (!auth) co_return;
    // Runs before any sign-in screen is prepared. A retired game or a failed check throws, so
    // InitializeLoginScreen is not reached and ready_ stays false.
    engine::Task<void> sunset = auth->CheckGameIsNotSunset();
    co_await sunset;
    if (!(auth = self.Get())) co_return;
    engine::Task<void> loginScreen = auth->InitializeLoginScreen();
    co_await loginScreen;
}

engine::Task<void> Auth::ShowConnectionError() {
    engine::Ref<Auth> self(this);
    // The screens are opened before the message, since at this point in start-up
    // InitializeLoginScreen has not yet opened them.
    if (ScreenSwitcher* switcher = screenSwitcher()) {
        engine::Task<void> opened = switcher->OpenAuth();
        co_await opened;
    }
    Auth* auth = self.Get();
    if (!auth) co_return;
    StatusView::Options options;
    options.text = AuthText::Get("InternetRequired");
    options.firstButtonOptions.actionOnButtonClick = Action::CloseApplication;
    options.secondButtonOptions.show = true;
    options.secondButtonOptions.text = AuthText::Get("RetryButton");
    // Action None only closes the message, which hands control back to the loop in Init, whereas
    // the first button closes the application.
    options.secondButtonOptions.actionOnButtonClick = Action::None;
    engine::Task<UserChoice> closed = auth->ShowMessageAndWait(std::move(options));
    co_await closed;
}

engine::Task<void> Auth::CheckGameIsNotSunset() {
    engine::Ref<Auth> self(this);
    TextDictionary body{{"version", std::to_string(Core::GetGameVersionId())}};
    RequestPackage package(EndpointCollection::Get(EndpointType::CheckSunsetStatus), std::move(body));
    ShowLoader(true);
    std::optional<CheckSunsetStatusResponse> reply;
    // The exception is held rather than thrown straight on, so that the loader is hidden on
    // success and failure alike before the error leaves this function.
    std::exception_ptr failure;
    try {
        engine::Task<CheckSunsetStatusResponse> request =
            WebService::Request<CheckSunsetStatusResponse>(package);
        reply = co_await request;
    } catch (...) {
        failure = std::current_exception();
    }
    if (Auth* auth = self.Get()) auth->ShowLoader(false);
    if (failure) throw InternalErrorException(124, failure);
    // Reaching this line means the request produced a reply, so reading it is valid. Number 124
    // marks a request that failed and 133 a reply that arrived with a status other than success.
    if (reply->status != "success")
        throw InternalErrorException(
            133,
            std::make_exception_ptr(std::runtime_error("The retirement check answered " + reply->status)));
    if (reply->retired || reply->blacklisted) throw SunsetGameException();
}

engine::Task<void> Auth::InitializeLoginScreen() {
    engine::Ref<Auth> self(this);
    // Once the screens have been prepared, a repeated call only hides the loader; the toggle, the
    // stored session and the open screen are left alone.
    if (ready_) {
        ShowLoader(false);
        co_return;
    }
    ShowLoader(true);
    Core::Debug::Log("Game: " + Core::GetGameName());
    Core::Debug::Log("GameVersion: " + Core::GetGameVersion());
    Core::Debug::Log("GameId: " + std::to_string(Core::GetGameVersionId()));

    LoginView* view = loginView.Get();
    if (engine::ui::Toggle* toggle = view ? view->rememberMeToggle.Get() : nullptr) {
        // The stored choice is put into the toggle without notification and before the listener is
        // attached, so showing it does not write it back. Old listeners are removed first, which
        // keeps a repeated start-up from attaching a second one.
        toggle->SetIsOnWithoutNotify(rememberMe());
        toggle->onValueChanged.RemoveAllListeners();
        // The listener captures the reference and not the raw pointer, so a change arriving after
        // the panel is gone does nothing.
        toggle->onValueChanged.AddListener([self](bool on) {
            if (Auth* auth = self.Get()) auth->rememberMe(on);
        });
    }

    // Without remember-me a session never outlives the run that made it.
    if (!rememberMe()) session(std::nullopt);
    // Workers are left out because their sign-in rests on the stored worker id and not on a
    // session token that the server could confirm.
    if (!IsMTurkLogin() && rememberMe()) {
        std::optional<ValidateSessionResponse> reply;
        try {
            engine::Task<ValidateSessionResponse> test = TestSession();
            reply = co_await test;
        } catch (...) {
            // Any failure counts as no answer: the session is not restored.
        }
        Auth* auth = self.Get();
        if (!auth) co_return;
        if (reply && reply->status == "logged_in") {
            if (LoginView* restoring = auth->loginView.Get()) restoring->RestoreSession();
        } else {
            // Any answer other than logged_in, or none at all, removes the stored session, so the
            // player has to enter credentials again.
            session(std::nullopt);
        }
    }

    Auth* auth = self.Get();
    if (!auth) co_return;
    if (ScreenSwitcher* switcher = auth->screenSwitcher()) {
        engine::Task<void> opened = switcher->OpenAuth();
        co_await opened;
    }
    if (!(auth = self.Get())) co_return;
    // Set only after the screens have opened. If an earlier step throws or the panel disappears,
    // the flag stays false and the next ShowLogin runs the whole of Init again.
    auth->ready_ = true;
    auth->ShowLoader(false);
}

engine::Task<void> Auth::ShowLogin() {
    // Behaves in two ways depending on ready_. On a prepared panel it returns once the screens
    // have closed, or at once if the player is signed in; on a fresh panel it runs Init and
    // returns while the screens are still open. A caller that needs the closing in both cases must
    // wait for it as ShowProfile does.
    Auth* auth = Instance();
    if (!auth) {
        Core::Minimal::LogError("Cannot show the sign-in screens: there is no sign-in panel");
        co_return;
    }
    engine::Ref<Auth> self(auth);
    if (auth->ready_) {
        if (IsLoggedIn()) co_return;
        // Waiting starts before the screens open, so that no close can slip between.
        engine::Task<bool> closed = AuthClosedWaiter().Wait();
        if (ScreenSwitcher* switcher = auth->screenSwitcher()) {
            engine::Task<void> opened = switcher->OpenAuth();
            co_await opened;
        }
        co_await closed;
        co_return;
    }

    // C++ does not allow co_await inside a catch block, so the failure is carried out of the
    // handler and the message is shown further down.
    std::exception_ptr failure;
    try {
        engine::Task<void> init = auth->Init();
        co_await init;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !(auth = self.Get())) co_return;

    bool sunset = false;
    std::string message;
    try {
        // Thrown again only to sort it by type. Retirement has its own message, an
        // InternalErrorException brings its own text, and anything else is wrapped with number 127
        // so that it too has text to show.
        std::rethrow_exception(failure);
    } catch (const SunsetGameException&) {
        sunset = true;
    } catch (const InternalErrorException& e) {
        message = e.what();
        Core::Minimal::LogError(e.InnerMessage());
    } catch (...) {
        const InternalErrorException wrapped(127, failure);
        message = wrapped.what();
        Core::Minimal::LogError(wrapped.InnerMessage());
    }
    // Only the chosen function is called, so one message is shown. The inner message has gone to
    // the log by now and the player sees just the outer text.
    engine::Task<void> shown =
        sunset ? auth->ShowSunsetMessage() : auth->ShowErrorMessage(std::move(message));
    co_await shown;
}

engine::Task<void> Auth::ShowSunsetMessage() {
    StatusView::Options options;
    options.text = AuthText::Get("SunsetGame");
    options.firstButtonOptions.actionOnButtonClick = Action::CloseApplication;
    options.linkButtonOptions.show = true;
    options.linkButtonOptions.text = AuthText::Get("DownloadGame");
    options.linkButtonOptions.userChoice = UserChoice::LinkButton;
    // The address is the website root for the current environment plus the series id: series 7
    // gives a path ending in /download/7. It uses the series and not the version, as this version
    // is the one being retired.
    options.linkButtonOptions.url = WebService::EnvironmentToWebsiteRootUrl(Core::GetEnvironment()) +
                                    "/download/" + std::to_string(Core::GetGameSeriesId());
    engine::Task<UserChoice> closed = ShowMessageAndWait(std::move(options));
    co_await closed;
}

// The text is taken by value so that it lives in the coroutine's own frame while the message is
// open. Its only button closes the application.
engine::Task<void> Auth::ShowErrorMessage(std::string message) {
    Core::Minimal::LogError(message);
    StatusView::Options options;
    options.text = std::move(message);
    options.firstButtonOptions.actionOnButtonClick = Action::CloseApplication;
    engine::Task<UserChoice> closed = ShowMessageAndWait(std::move(options));
    co_await closed;
}

engine::Task<StatusView::UserChoice> Auth::ShowMessageAndWait(StatusView::Options options) {
    const engine::Ref<StatusView> view = statusView;
    if (!view.Get()) {
        Core::Minimal::LogError("The sign-in panel has no status view for: " + options.text);
        // With no status view the answer is FirstButton, the same as when the view vanishes while
        // open. Callers that act on SecondButton, such as the resend step, therefore take their
        // plain path.
        co_return UserChoice::FirstButton;
    }
    // Waiting starts before the message shows, so that no press can slip between.
    engine::Task<bool> closed = StatusViewClosedWaiter(view).Wait();
    engine::Task<void> shown = view->Show(std::move(options));
    co_await shown;
    co_await closed;
    // The choice is read only after closing, and the view is looked up again because it may have
    // been destroyed during the wait.
    const StatusView* after = view.Get();
    co_return after ? after->userChoice : UserChoice::FirstButton;
}

// ---- Signing in and out -------------------------------------------------------------------

engine::Task<void> Auth::Login() {
    const auto& types = Core::GetAuthTypes();
    const auto has = [&types](const char* type) {
        return std::find(types.begin(), types.end(), type) != types.end();
    };
    // A panel worker signs in on the panel's own screen too (it opens on the panel-worker screen).
    const bool account = has("wp") || has("mturk_token");
    const bool anonymous = has("anon");
    // The two tests are independent: a game listing both kinds goes through the panel first and
    // the anonymous login afterwards. A game listing none of the types returns without doing
    // anything.
    if (account) {
        engine::Task<void> shown = ShowLogin();
        co_await shown;
    }
    if (anonymous) {
        engine::Task<Session> login = AnonymousLogin();
        co_await login;
    }
}

engine::Task<LoginResponse> Auth::WpLogin(std::string email, std::string password) {
    engine::Ref<Auth> self(this);
    TextDictionary body{{"email", std::move(email)}, {"password", std::move(password)}};
    RequestPackage package(EndpointCollection::Get(EndpointType::Login), std::move(body));
    std::optional<LoginResponse> reply;
    std::exception_ptr failure;
    try {
        engine::Task<LoginResponse> request = WebService::Request<LoginResponse>(package);
        reply = co_await request;
    } catch (...) {
        failure = std::current_exception();
    }
    // This function hides the loader but does not raise it; that is left to whoever starts the
    // login. It is hidden before the failure is examined, so an error does not leave it showing.
    if (Auth* auth = self.Get()) auth->ShowLoader(false);
    if (failure) {
        Core::Minimal::LogError(Describe(failure));
        throw InternalErrorException(145, failure);
    }
    Session signedIn(reply->email, reply->sessionToken, false);
    signedIn.userId = reply->userId;
    signedIn.authType = "wp";
    // The session is stored before the reply is returned, so a caller can already use the static
    // getters when it resumes.
    session(signedIn);
    co_return *reply;
}

engine::Task<Session> Auth::AnonymousLogin() {
    // The login sends no body or other data, so Post is named explicitly. Failures are not caught
    // here and go to the caller; AnonLoginScene, for one, logs them and stays where it is.
    RequestPackage package(EndpointCollection::Get(EndpointType::AnonLogin), std::nullopt, std::nullopt,
                           RequestType::Post);
    engine::Task<AnonLoginResponse> request = WebService::Request<AnonLoginResponse>(package);
    const AnonLoginResponse reply = co_await request;
    AnonToken = reply.sessionToken;
    // An anonymous player has no address, so one is made from the token and a fixed ending. That
    // puts the token inside the e-mail, which is the case LoggableEmail masks.
    Session anonymous(AnonToken + ANONYMOUS_EMAIL_SUFFIX, AnonToken, false);
    anonymous.userId = reply.userId;
    anonymous.authType = "anon";
    session(anonymous);
    // Read back from the store, so the caller gets exactly what later calls to the getter will
    // see.
    co_return session();
}

void Auth::Logout() {
    const std::string token = session().token;
    if (!token.empty()) {
        TextDictionary body{{"sessionToken", token}};
        RequestPackage package(EndpointCollection::Get(EndpointType::Logout), std::move(body));
        // The server is told without waiting for its answer, so signing out locally does not
        // depend on the network. The token was copied above because the session is deleted right
        // after this.
        TaskExtensions::Forget(WebService::Request<LogoutResponse>(package));
    }
    session(std::nullopt);
}

void Auth::LogoutFromGame() {
    if (Auth* auth = Instance()) {
        auth->Logout();
        // Logout needs the live panel, so it comes before the destruction. The instance is then
        // forgotten so that the next sign-in does not pick up the destroyed one.
        engine::Destroy(auth->gameObject());
        ForgetInstance();
    }
    // Set whether or not a panel existed, and before the scene loads, so that the next Init finds
    // it and shows the logged-out notice.
    wasJustLoggedOutOfGame = true;
    try {
        engine::SceneManager::LoadScene(loginSceneID);
    } catch (const std::exception& e) {
        Core::Minimal::LogError("The sign-in scene cannot be loaded again: " + std::string(e.what()));
    }
}

// ---- Session validation -------------------------------------------------------------------

engine::Task<ValidateSessionResponse> Auth::TestSession() {
    const std::string token = session().token;
    // With no token there is nothing to ask the server, and the answer is logged_in without a
    // request. This lets a worker known only by a worker id pass SessionValidation.
    if (token.empty()) {
        ValidateSessionResponse loggedIn;
        loggedIn.status = "logged_in";
        co_return loggedIn;
    }
    TextDictionary body{{"sessionToken", token}};
    RequestPackage package(EndpointCollection::Get(EndpointType::ValidateSession), std::move(body));
    engine::Task<ValidateSessionResponse> request = WebService::Request<ValidateSessionResponse>(package);
    co_return co_await request;
}

engine::Task<void> Auth::SessionValidation() {
    // Only one validation runs at a time. A second call made meanwhile returns at once without an
    // exception and without waiting for the first one's result.
    if (isValidatingSession) co_return;
    isValidatingSession = true;
    std::exception_ptr failure;
    try {
        // Being signed out is not a failure here: nothing is checked and the call returns
        // normally.
        if (IsLoggedIn()) {
            engine::Task<ValidateSessionResponse> test = TestSession();
            const ValidateSessionResponse reply = co_await test;
            if (reply.status != "logged_in") throw SessionValidationException();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared before the failure is thrown on. If it stayed set, every later call would stop at
    // the guard on entry and no session would be checked again.
    isValidatingSession = false;
    if (failure) std::rethrow_exception(failure);
}

engine::Task<void> Auth::ContinuousSessionValidation(std::function<void()> onSessionValidated,
                                                     std::function<void(int)> onTimeRemaining) {
    try {
        // The loop has no exit of its own and ends only through an exception. A rejected session
        // is logged and ends it normally; any other failure, such as a broken connection, passes
        // to the caller.
        for (;;) {
            engine::Task<void> validation = SessionValidation();
            co_await validation;
            if (onSessionValidated) onSessionValidated();
            // Counts down to the next check in seconds: onTimeRemaining receives 10, 9 and so on
            // to 1, with a one-second real-time pause after each, so checks start a little over
            // ten seconds apart.
            for (int i = 0; i < 10; ++i) {
                if (onTimeRemaining) onTimeRemaining(10 - i);
                co_await engine::RealtimeDelay(1.0f);
            }
        }
    } catch (const SessionValidationException&) {
        Core::Minimal::Log("Failed to validate session: exiting game.");
    }
}

// ---- After the credentials ----------------------------------------------------------------

IConsentForm* Auth::StandAloneConsentForm() {
    // A form from the layout or from an earlier call is reused, so the prefab is loaded at most
    // once while the form exists.
    if (IConsentForm* form = consentForm.Get()) return form;
    ScreenSwitcher* switcher = screenSwitcher();
    engine::ui::CanvasGroup* screen = switcher ? switcher->PanelFor(ScreenType::Consent) : nullptr;
    // The form belongs under the consent screen; if the switcher or that screen is missing, it is
    // placed directly under this object instead.
    engine::Transform* parent = screen ? screen->gameObject()->transform() : gameObject()->transform();
    try {
        const engine::Prefab prefab = engine::Prefab::Load(ConsentForm::RESOURCE);
        engine::SceneObject* made = engine::Instantiate(prefab, parent);
        ConsentForm* form = made->GetComponentInChildren<ConsentForm>(true);
        if (!form) {
            Core::Minimal::LogError(std::string(ConsentForm::RESOURCE) + " has no ConsentForm component");
            engine::Destroy(made);
            return nullptr;
        }
        consentForm = engine::Ref<IConsentForm>(form);
        return form;
    } catch (const std::exception& e) {
        Core::Minimal::LogError(std::string("The consent form cannot be loaded: ") + e.what());
        return nullptr;
    }
}

engine::Task<void> Auth::ShowConsent() {
    Session current = session();
    std::exception_ptr failure;
    try {
        IConsentForm* form = StandAloneConsentForm();
        // Thrown inside the try so that a missing form follows the same route as a failed one:
        // consent is stored as false and the caller gets the exception.
        if (!form) throw std::logic_error("The sign-in panel has no consent form");
        engine::Task<void> consent = form->GetConsentForm(Core::GetGameVersionId(), false);
        co_await consent;
        current.hasConsented = true;
    } catch (...) {
        failure = std::current_exception();
        current.hasConsented = false;
    }
    // Saved before the failure is thrown on, so the stored flag is up to date either way. This
    // flag is what lets GetSessionToken and GetUserId give out their values.
    session(current);
    if (failure) std::rethrow_exception(failure);
}

engine::Task<void> Auth::ShowValidateEmailAndOpenGame() {
    engine::Ref<Auth> self(this);
    TextDictionary body{{"email", session().email}};
    RequestPackage package(EndpointCollection::Get(EndpointType::HasValidatedEmail), std::move(body));
    ShowLoader(true);
    std::optional<ValidateEmailResponse> reply;
    std::exception_ptr failure;
    try {
        engine::Task<ValidateEmailResponse> request = WebService::Request<ValidateEmailResponse>(package);
        reply = co_await request;
    } catch (...) {
        failure = std::current_exception();
    }
    Auth* auth = self.Get();
    if (auth) auth->ShowLoader(false);
    if (failure) throw InternalErrorException(122, failure);
    if (!auth) co_return;

    // The message appears only when the address is unconfirmed and the grace time is over. With
    // confirmed false and hasTimeLeft true, for example, the player goes straight on.
    if (!reply->confirmed && !reply->hasTimeLeft) {
        StatusView::Options options;
        options.text = AuthText::Get("ValidateEmail");
        options.firstButtonOptions.text = AuthText::Get("ContinueButton");
        options.firstButtonOptions.buttonType = ButtonStyle::ButtonType::Accept;
        options.firstButtonOptions.actionOnButtonClick = Action::None;
        options.secondButtonOptions.show = true;
        options.secondButtonOptions.text = AuthText::Get("ResendButton");
        options.secondButtonOptions.buttonType = ButtonStyle::ButtonType::Close;
        options.secondButtonOptions.actionOnButtonClick = Action::None;
        engine::Task<UserChoice> closed = auth->ShowMessageAndWait(std::move(options));
        const UserChoice choice = co_await closed;
        if (!(auth = self.Get())) co_return;
        // The second button adds the resend step and its notice; after either button the sign-in
        // carries on below.
        if (choice == UserChoice::SecondButton) {
            engine::Task<void> resent = auth->ResendValidationEmail();
            co_await resent;
            if (!(auth = self.Get())) co_return;
        }
    }

    // Listeners are told before the data modules start, so a handler must not count on those
    // modules being initialised.
    RaiseLoginSuccessful();
    // Global data is finished before user data begins. If the first throws, with number 128, the
    // second is not started and the screens are not closed; 143 marks a failure of the second.
    engine::Task<void> global = auth->StartGameDataModule("Orv.DataCollection.GameData.Global", 128);
    co_await global;
    if (!(auth = self.Get())) co_return;
    engine::Task<void> user = auth->StartGameDataModule("Orv.DataCollection.GameData.User", 143);
    co_await user;
    if (!(auth = self.Get())) co_return;
    if (ScreenSwitcher* switcher = auth->screenSwitcher()) {
        // Showing the Default screen is how the panel closes; ShowProfile likewise takes any other
        // screen as still open.
        engine::Task<void> closing = switcher->ShowScreen(ScreenType::Default);
        co_await closing;
    }
}

engine::Task<void> Auth::StartGameDataModule(std::string name, int errorCode) {
    // The game data modules are optional: a build without them signs in all the same.
    const ModuleType module = Core::GetModule(name, "DataCollection", false);
    // A module that is absent or has no Initialize operation ends the step here, before the loader
    // is raised.
    if (!module.HasOperation("Initialize")) co_return;
    engine::Ref<Auth> self(this);
    ShowLoader(true);
    std::exception_ptr failure;
    try {
        auto initialize = module.Invoke<engine::Task<void>()>("Initialize");
        // Invoke may come back empty, in which case there is nothing to wait for and the step
        // counts as done.
        if (initialize) co_await *initialize;
    } catch (...) {
        failure = std::current_exception();
    }
    if (Auth* auth = self.Get()) auth->ShowLoader(false);
    if (failure) throw InternalErrorException(errorCode, failure);
}

engine::Task<void> Auth::ResendValidationEmail() {
    engine::Ref<Auth> self(this);
    // Read once, so the request and the notice afterwards name the same address even if the stored
    // session changes meanwhile.
    const std::string email = session().email;
    TextDictionary body{{"email", email}};
    RequestPackage package(EndpointCollection::Get(EndpointType::SendValidationEmail), std::move(body));
    ShowLoader(true);
    std::exception_ptr failure;
    try {
        engine::Task<ServerResponse<>> request = WebService::Request<ServerResponse<>>(package);
        co_await request;
    } catch (...) {
        failure = std::current_exception();
    }
    Auth* auth = self.Get();
    if (auth) auth->ShowLoader(false);
    if (failure) throw InternalErrorException(123, failure);
    if (!auth) co_return;
    StatusView::Options options;
    options.text = AuthText::Get("ValidationEmailSent") + email + "\n" + AuthText::Get("PleaseCheckSpam");
    options.firstButtonOptions.actionOnButtonClick = Action::None;
    engine::Task<UserChoice> closed = auth->ShowMessageAndWait(std::move(options));
    co_await closed;
}

engine::Task<void> Auth::ShowProfile() {
    if (!IsLoggedIn()) {
        engine::Task<void> shown = ShowLogin();
        co_await shown;
        // ShowLogin on a fresh panel returns with the screens still open.
        Auth* auth = Instance();
        ScreenSwitcher* switcher = auth ? auth->screenSwitcher() : nullptr;
        // The check avoids waiting for a closing that has already happened, as when ShowLogin
        // itself waited on a prepared panel.
        if (switcher && switcher->ShowedScreen() != ScreenType::Default) {
            AuthClosedWaiter closed;
            co_await closed;
        }
    }
    // Tested again because the screens can also be closed without signing in, and then there is no
    // profile to show.
    if (!IsLoggedIn()) co_return;
    // The profile panel registers itself by name when the build has it.
    const ModuleType profile = Core::GetModule("Orv.Authentication.ProfileView", "Authentication", false);
    auto show = profile.Invoke<engine::Task<void>()>("Show");
    if (!show) {
        Core::Minimal::LogWarning("This build has no profile panel");
        co_return;
    }
    co_await *show;
}

engine::Task<void> Auth::WaitUntilClosed() {
    AuthClosedWaiter closed;
    co_await closed;
}

// ---- The browser --------------------------------------------------------------------------

engine::Task<void> Auth::OpenBrowserWindow(std::string url, bool closeApplicationAfterwards) {
    StatusView::Options options;
    options.text = AuthText::Get("OpenBrowserWindow");
    options.secondButtonOptions.show = true;
    options.secondButtonOptions.url = std::move(url);
    if (closeApplicationAfterwards) {
        options.firstButtonOptions.actionOnButtonClick = Action::CloseApplication;
        // The second button gets None because the closing is done at the end of this function,
        // once the message has gone. The first button can quit straight away, as it carries no
        // address.
        options.secondButtonOptions.actionOnButtonClick = Action::None;
    }
    engine::Task<UserChoice> closed = ShowMessageAndWait(std::move(options));
    const UserChoice choice = co_await closed;
    if (choice == UserChoice::SecondButton && closeApplicationAfterwards) engine::Application::Quit();
}

// For Signup, language code en and version 12, the part after the site root is
// /login?action=signup&language=en&header=red&game-version=12. Any value other than Signup yields
// forgot-password.
std::string Auth::LoginEndpointUrl(LoginEndpoint loginEndpoint) {
    return WebService::GetWebsiteURL(Core::GetEnvironment()) + "/login" +
           "?action=" + (loginEndpoint == LoginEndpoint::Signup ? "signup" : "forgot-password") +
           "&language=" + Localization::LanguageToCode(Localization::language()) + "&header=red" +
           "&game-version=" + std::to_string(Core::GetGameVersionId());
}

engine::Task<void> Auth::OpenLoginEndpoint(LoginEndpoint loginEndpoint) {
    engine::Ref<Auth> self(this);
    // Doubles as the failure flag: it stays empty unless an InternalErrorException was caught.
    // Other exception types are not handled here and go on to the caller.
    std::optional<std::string> message;
    std::string inner;
    try {
        engine::Task<void> opened = OpenBrowserWindow(LoginEndpointUrl(loginEndpoint), false);
        co_await opened;
    } catch (const InternalErrorException& e) {
        message = e.what();
        inner = e.InnerMessage();
    }
    Auth* auth = self.Get();
    if (!message || !auth) co_return;
    StatusView::Options options;
    options.text = *message;
    engine::Task<UserChoice> closed = auth->ShowMessageAndWait(std::move(options));
    co_await closed;
    // The player sees the outer text, while the inner detail goes to the log once the message has
    // been closed.
    Core::Minimal::Log(inner);
}

// ---- By name ------------------------------------------------------------------------------

void Auth::RegisterModule() {
    // These strings are what callers look up at run time, so a misspelt or renamed one shows up
    // only when the lookup fails, not when compiling. SetWorkerId goes through a lambda because
    // workerId is overloaded and its setter takes an optional, while callers pass a plain string.
    ModuleRegistry::Register<Auth>("Orv.Authentication.Auth", "Authentication")
        .Derives<Singleton<Auth>>()
        .Operation("GetUserId", &Auth::GetUserId)
        .Operation("GetSessionToken", &Auth::GetSessionToken)
        .Operation("GetMTurkToken", &Auth::GetMTurkToken)
        .Operation("SetWorkerId", [](std::string id) { workerId(std::move(id)); })
        .Operation("GetAnonToken", &Auth::GetAnonToken)
        .Operation("GetAuthType", &Auth::GetAuthType)
        .Operation("IsMTurkLogin", &Auth::IsMTurkLogin)
        .Operation("IsLoggedIn", &Auth::IsLoggedIn)
        .Operation("SessionValidation", &Auth::SessionValidation)
        .Operation("ShowLogin", &Auth::ShowLogin)
        .Operation("WaitUntilClosed", &Auth::WaitUntilClosed)
        .Operation("Login", &Auth::Login)
        .Operation("ShowProfile", &Auth::ShowProfile)
        .Operation("LogoutFromGame", &Auth::LogoutFromGame);
}

}  // namespace Orv::Authentication
