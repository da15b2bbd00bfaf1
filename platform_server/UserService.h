#pragma once
// The sign-in endpoints on the accounts of the store: e-mail and password login (throttled per
// e-mail and per client address), anonymous and panel-worker login, session checks and logout, and the e-mail
// confirmation (the mail with its single-use link, the page the link opens, the status check).
#include "platform_server/HttpRouter.h"
#include "platform_server/MailOutbox.h"
#include "platform_server/PlatformStore.h"
#include "platform_server/ServerConfig.h"

#include <functional>
#include <string>

namespace platform_server {

class UserService {
public:
    // A confirmation link stays usable this long after its mail.
    static constexpr std::int64_t kConfirmationLinkSeconds = 7 * 24 * 3600;
    static constexpr std::size_t kMaxWorkerIdBytes = 255;

    // `linkRoot` gives the API root as players reach it, for the links in mails (known once bound).
    UserService(PlatformStore& store, const ServerConfig& config, std::function<std::string()> linkRoot);

    void Register(HttpRouter& router);
    ServiceAnswer Login(const ServiceRequest& request);
    ServiceAnswer AnonLogin(const ServiceRequest& request);
    // A panel worker names itself by its worker id: nothing is stored (research rows and consent
    // records carry the id themselves); an id that is empty, longer than kMaxWorkerIdBytes or holds
    // control characters is refused.
    ServiceAnswer MTurkLogin(const ServiceRequest& request);
    ServiceAnswer ValidateSession(const ServiceRequest& request);
    ServiceAnswer Logout(const ServiceRequest& request);
    ServiceAnswer HasValidatedEmail(const ServiceRequest& request);
    ServiceAnswer SendValidationEmail(const ServiceRequest& request);
    ServiceAnswer ConfirmEmailPage(const ServiceRequest& request);

    // Writes (and sends) the confirmation mail of an account; used by the endpoint and the CLI.
    std::filesystem::path SendConfirmationMail(const AccountRecord& account);

private:
    PlatformStore& store;
    const ServerConfig& config;
    std::function<std::string()> linkRoot;
    MailOutbox mail;
};

}  // namespace platform_server
