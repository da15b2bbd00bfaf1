#pragma once
// The sign-in service: the stored session and the static operations other modules reach by name
// (Core::GetModule("Orv.Authentication.Auth", "Authentication", ...)) without depending on this
// module at build time. The app calls RegisterModule() once at start.
//
// The sign-in screens, the login flows and the rest of the service build on this class.
#include <optional>
#include <string>

#include "accounts/Session.h"
#include "core/APIResponse.h"
#include "engine/async/Task.h"
#include "engine/scene/Singleton.h"

namespace Orv::Authentication {

class Auth : public Orv::Singleton<Auth> {
public:
    static constexpr const char* SESSION_KEY = "Auth_Session";
    static constexpr const char* REMEMBER_ME_KEY = "Auth_Remember_me";
    static constexpr const char* MTURK_WORKER_ID_KEY = "MTurk_Worker_Id";
    static constexpr int REMEMBER_ME_YES = 1;
    static constexpr int REMEMBER_ME_NO = 0;

    // A fresh copy of the stored session (the default session when none is stored); a change
    // reaches the store only by assigning it again. Assigning nothing deletes it.
    static Session session();
    static void session(const std::optional<Session>& value);

    // The stored panel-worker id, "" when none; assigning nothing deletes it.
    static std::string workerId();
    static void workerId(const std::optional<std::string>& value);

    // The token returned by the last anonymous login.
    static inline std::string AnonToken;
    static inline bool isValidatingSession = false;

    static bool IsLoggedIn();
    // The game settings' sign-in types contain "mturk_token".
    static bool IsMTurkLogin();
    // Identity is hidden until consent is recorded: research rows written before carry no user.
    static std::string GetSessionToken();
    static int GetUserId();
    static std::string GetMTurkToken() { return workerId(); }
    static std::string GetAnonToken() { return AnonToken; }
    static std::string GetAuthType() { return IsMTurkLogin() ? "mturk" : "wp"; }

    // "logged_in" without asking when no token is stored; else the server's answer.
    static engine::Task<APIResponse> TestSession();
    // Fails with SessionValidationException when the server no longer knows the session.
    static engine::Task<void> SessionValidation();

    // Makes the static operations above known by name.
    static void RegisterModule();
};

}  // namespace Orv::Authentication
