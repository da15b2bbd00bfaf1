#pragma once
// The web site's pages that the game opens in the browser, served at the server's own origin:
// "/login?action=signup", "/login?action=forgot-password" (with the game's "language", "header" and
// "game-version" keys), "/login?action=reset-password&token=..." (the reset mail's link) and
// "/download/<series>" (a retired version). Plain forms that work without script, in the game's
// four languages; every POST must carry its form's token (FormGuard).
#include "platform_server/FormGuard.h"
#include "platform_server/ProfileOptions.h"
#include "platform_server/ServiceRequest.h"
#include "platform_server/UserService.h"

#include <string>

namespace platform_server {

class WebSiteService {
public:
    WebSiteService(PlatformStore& store, UserService& users, const ProfileOptions& options);

    // Whether `path` (normalised, at the origin's root) is one of the pages.
    static bool Serves(const std::string& path);
    // GET or POST of a page; the answer is always a page.
    ServiceAnswer Answer(const ServiceRequest& request) const;

private:
    struct Context;
    ServiceAnswer SignUp(const ServiceRequest& request, const Context& context) const;
    ServiceAnswer ForgotPassword(const ServiceRequest& request, const Context& context) const;
    ServiceAnswer ResetPassword(const ServiceRequest& request, const Context& context) const;
    ServiceAnswer Download(const Context& context, const std::string& series) const;
    ServiceAnswer Index(const Context& context) const;

    UserService& users;
    const ProfileOptions& options;
    FormGuard guard;
};

}  // namespace platform_server
