#pragma once
// Who may see the study dashboard: a researcher who gave the password of the configuration
// ("study_password_hash", never the game's api-key). A login is throttled as the players' logins
// are (failures per client address and in all, counted in the database) and gives a cookie that
// names its expiry and is sealed with the database's secret and the password's hash: every server
// process of the database reads it, and a new password ends every researcher's sign-in.
#include "platform_server/PlatformStore.h"
#include "platform_server/ServerConfig.h"
#include "platform_server/ServiceRequest.h"

#include <string>

namespace platform_server {

class StudyAccess {
public:
    static constexpr const char* kCookieName = "velmora_study";
    static constexpr std::int64_t kSignInSeconds = 8 * 3600;

    StudyAccess(PlatformStore& store, const ServerConfig& config) : store(store), config(config) {}

    // Whether a researcher password is configured; without one the dashboard is off.
    bool Enabled() const { return !config.studyPasswordHash.empty(); }
    bool SignedIn(const ServiceRequest& request) const;

    enum class Result { SignedIn, WrongPassword, TooManyAttempts };
    struct Login {
        Result result = Result::WrongPassword;
        std::string setCookie;  // with SignedIn
    };
    Login LogIn(const ServiceRequest& request, const std::string& password) const;
    // The Set-Cookie value that ends this browser's sign-in.
    std::string LogOutCookie(const ServiceRequest& request) const;

    // A POST comes from a page of this server: its Origin (when sent) is the Host it was sent to,
    // and a browser that marks requests does not mark it as another site's.
    static bool SameOrigin(const ServiceRequest& request);

private:
    std::string Seal(const std::string& expiry, const std::string& nonce) const;
    std::string CookieAttributes(const ServiceRequest& request) const;

    PlatformStore& store;
    const ServerConfig& config;
};

}  // namespace platform_server
