#pragma once
// The sign-in endpoints on the accounts of the store: e-mail and password login (throttled per
// e-mail and per client address), anonymous and panel-worker login, session checks and logout, and the e-mail
// confirmation (the mail with its single-use link, the page the link opens, the status check).
#include "platform_server/HttpRouter.h"
#include "platform_server/MailOutbox.h"
#include "platform_server/PlatformStore.h"
#include "platform_server/ProfileOptions.h"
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
    UserService(PlatformStore& store, const ServerConfig& config, std::function<std::string()> linkRoot,
                const ProfileOptions& profileOptions);

    // What a new account is made from: the game's CreateAccount fields, or the sign-up page's.
    struct NewAccount {
        std::string email;
        std::string password;
        std::string displayName;
        std::string birthYear;  // decimal text; "" or "0" when not given
        std::string gender;     // a key of the study's genders, or ""
    };
    // "success", or the refusal's status ("missing_fields", "invalid_email", "password_too_short",
    // "invalid_field", "email_taken") with a message that names the fault.
    struct Outcome {
        int httpStatus = 200;
        std::string status = "success";
        std::string message;
        std::int64_t userId = 0;
    };
    static constexpr std::size_t kMinPasswordCharacters = 8;
    static constexpr std::size_t kMaxPasswordBytes = 1024;

    // Checks and stores the account (Argon2id hash, profile) and mails its confirmation link.
    Outcome CreateCheckedAccount(const NewAccount& account);
    // Counts one e-mail check (an answer that tells whether an address has an account) against the
    // client address; false once the address has made email_taken_checks in the login window.
    bool CountEmailCheck(const std::string& peer);
    // Mails a reset link when the address has an account; says nothing about whether it has.
    // `language` ("" for none) is kept in the link, so the reset page speaks the player's language.
    void RequestPasswordReset(const std::string& emailText, const std::string& language = "");
    // Sets the password of a live reset link and ends every session of its account. "success",
    // "password_too_short", "password_too_long", "passwords_differ" or "link_unusable".
    std::string ResetPassword(const std::string& token, const std::string& password,
                              const std::string& repeated);
    // Whether a reset link is live (its page shows the form); does not use it up.
    bool ResetLinkUsable(const std::string& token);
    // The server's own address as players reach it (the web pages' origin).
    std::string SiteRoot() const;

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
    ServiceAnswer EmailTaken(const ServiceRequest& request);
    ServiceAnswer CreateAccount(const ServiceRequest& request);
    ServiceAnswer SendResetPasswordEmail(const ServiceRequest& request);

    // Writes (and sends) the confirmation mail of an account; used by the endpoint and the CLI.
    std::filesystem::path SendConfirmationMail(const AccountRecord& account);

private:
    PlatformStore& store;
    const ServerConfig& config;
    std::function<std::string()> linkRoot;
    const ProfileOptions& profileOptions;
    MailOutbox mail;
};

}  // namespace platform_server
