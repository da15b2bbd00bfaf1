/*
 * Keeps the signed-in session and the panel-worker id in the default key-value store and answers
 * questions about them. The getters read the store on each call and the setters save at once, so a
 * change shows in the next read. Being logged in means a worker id under the "mturk_token" sign-in
 * type and a session token otherwise. SessionValidation ties these together: it asks IsLoggedIn,
 * then TestSession, and turns any status but "logged_in" into an exception.
 */
#include "accounts/Auth.h"

#include <algorithm>
#include <cctype>

#include "accounts/SessionValidationException.h"
#include "core/Core.h"
#include "core/EndpointCollection.h"
#include "core/ModuleRegistry.h"
#include "core/WebService.h"
#include "engine/platform/KeyValueStore.h"

namespace Orv::Authentication {

Session Auth::session() {
    auto& store = engine::KeyValueStore::Default();
    if (store.HasKey(SESSION_KEY)) {
        std::string error;
        // Text that does not parse and JSON that does not convert end alike: a warning and the
        // default session. The entry stays in the store, so later calls warn again until it is set
        // or deleted.
        if (auto document = engine::TryParseJson(store.GetString(SESSION_KEY), SESSION_KEY, &error)) {
            try {
                Session restored = document->get<Session>();
                Core::Advanced::Log("Restoring session to " + restored.email + " " +
                                    std::to_string(restored.userId));
                return restored;
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        Core::Minimal::LogWarning("The stored session cannot be read: " + error);
        return Session{};
    }
    Core::Advanced::Log("No stored session found");
    return Session{};
}

void Auth::session(const std::optional<Session>& value) {
    auto& store = engine::KeyValueStore::Default();
    if (value) {
        Core::Advanced::Log("Set session to " + value->email + " " + std::to_string(value->userId));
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

void Auth::workerId(const std::optional<std::string>& value) {
    auto& store = engine::KeyValueStore::Default();
    if (value)
        store.SetString(MTURK_WORKER_ID_KEY, *value);
    else
        store.DeleteKey(MTURK_WORKER_ID_KEY);
    store.Save();
}

bool Auth::IsMTurkLogin() {
    const auto& types = Core::GetAuthTypes();
    return std::find(types.begin(), types.end(), "mturk_token") != types.end();
}

bool Auth::IsLoggedIn() {
    if (IsMTurkLogin()) {
        const std::string id = workerId();
        // An id of spaces alone counts as not logged in. The unsigned char parameter matters,
        // because isspace is undefined for negative char values.
        return std::any_of(id.begin(), id.end(), [](unsigned char c) { return !std::isspace(c); });
    }
    return !session().token.empty();
}

std::string Auth::GetSessionToken() {
    const Session s = session();
    // With a token but no consent this gives "", while IsLoggedIn, which ignores consent, still
    // says true.
    return s.hasConsented ? s.token : std::string();
}

int Auth::GetUserId() {
    const Session s = session();
    return s.hasConsented ? s.userId : -1;
}

engine::Task<APIResponse> Auth::TestSession() {
    const std::string token = session().token;
    // Under a worker-id login the session may hold no token, and validation then passes without a
    // request.
    if (token.empty()) {
        APIResponse loggedIn;
        loggedIn.status = "logged_in";
        co_return loggedIn;
    }
    RequestPackage package(EndpointCollection::Get(EndpointType::ValidateSession),
                           TextDictionary{{"sessionToken", token}});
    co_return co_await WebService::Request<APIResponse>(package);
}

engine::Task<void> Auth::SessionValidation() {
    // A call made while another is waiting returns at once and does not learn that one's result.
    if (isValidatingSession) co_return;
    isValidatingSession = true;
    std::exception_ptr failure;
    try {
        if (IsLoggedIn()) {
            const APIResponse reply = co_await TestSession();
            if (reply.status != "logged_in") throw SessionValidationException();
        }
    } catch (...) {
        // The exception is held so that the flag is cleared on failure too; otherwise later
        // validations would all be skipped.
        failure = std::current_exception();
    }
    isValidatingSession = false;
    if (failure) std::rethrow_exception(failure);
}

void Auth::RegisterModule() {
    ModuleRegistry::Register<Auth>("Orv.Authentication.Auth", "Authentication")
        .Derives<Singleton<Auth>>()
        .Operation("GetUserId", &Auth::GetUserId)
        .Operation("GetSessionToken", &Auth::GetSessionToken)
        .Operation("GetMTurkToken", &Auth::GetMTurkToken)
        .Operation("GetAnonToken", &Auth::GetAnonToken)
        .Operation("IsMTurkLogin", &Auth::IsMTurkLogin)
        .Operation("IsLoggedIn", &Auth::IsLoggedIn)
        .Operation("SessionValidation", &Auth::SessionValidation);
}

}  // namespace Orv::Authentication
