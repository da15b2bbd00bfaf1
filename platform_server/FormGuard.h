#pragma once
// Protection of the web pages' forms against cross-site request forgery. The browser holds a
// random value in a cookie (HttpOnly, SameSite=Strict, so another site's page neither reads it nor
// sends it along); each form carries a token made from that value, the form's name and a secret of
// the database (keyed BLAKE2b). A POST passes only with the cookie and the token of that very form.
#include "platform_server/PlatformStore.h"
#include "platform_server/ServiceRequest.h"

#include <string>

namespace platform_server {

class FormGuard {
public:
    static constexpr const char* kCookieName = "velmora_form";
    static constexpr const char* kFieldName = "form_token";

    explicit FormGuard(PlatformStore& store) : store(store) {}

    struct Issued {
        std::string token;      // for the form's hidden field
        std::string setCookie;  // the Set-Cookie value, or "" when the browser's cookie serves
    };
    // The token of `formName` for this browser, with a new cookie when it has none.
    Issued Issue(const ServiceRequest& request, const std::string& formName) const;
    // Whether a POST carries this browser's cookie and the token of `formName` for it.
    bool Check(const ServiceRequest& request, const std::string& formName, const std::string& token) const;

    // The value of cookie `name` in the request's Cookie headers, or "".
    static std::string CookieValue(const ServiceRequest& request, const std::string& name);

private:
    std::string TokenFor(const std::string& cookie, const std::string& formName) const;

    PlatformStore& store;
};

}  // namespace platform_server
