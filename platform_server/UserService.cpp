/*
 * Answers the account calls: logging in and out, creating accounts, confirming e-mail addresses
 * and resetting passwords. Register binds the HTTP paths to handlers, which read the request
 * fields, ask the store and shape the answer. Sessions and mailed links work alike: a fresh token
 * goes to the user, the store gets its digest, and a token that comes back is digested again to
 * find its row. Logins and e-mail checks first pass a throttle kept in the store.
 * CreateCheckedAccount, RequestPasswordReset and ResetPassword take plain values instead of a
 * request, so they hold the rules apart from the HTTP form.
 */
#include "platform_server/UserService.h"

#include "platform_server/EmailAddress.h"
#include "platform_server/FieldReader.h"
#include "platform_server/PasswordHasher.h"
#include "platform_server/PlatformStores.h"
#include "platform_server/ProfileService.h"
#include "platform_server/RequestError.h"
#include "platform_server/SecureTokens.h"
#include "platform_server/ServerLog.h"
#include "platform_server/SitePage.h"
#include "platform_server/SiteTexts.h"
#include "platform_server/UnixClock.h"

#include <algorithm>
#include <ctime>

namespace platform_server {

namespace {

// An empty URL means that no SMTP server is set; the mail sender then gets only its folder.
std::optional<SmtpSettings> SmtpOf(const ServerConfig& config) {
    if (config.smtpUrl.empty()) return std::nullopt;
    return SmtpSettings{config.smtpUrl, config.smtpUsername, config.smtpPassword};
}

// A missing field and an empty one both come back as "", so callers need a single test for either.
std::string TextField(const ServiceRequest& request, std::string_view name) {
    const nlohmann::json object = request.FieldsAsObject();
    return FieldReader(object).OptionalText(name).value_or("");
}

// The value of `name` in a query of hex tokens: nothing in it needs decoding.
std::string QueryValue(const std::string& query, const std::string& name) {
    std::size_t start = 0;
    // The last part ends at the query's size, which sets start one past it and ends the loop. In
    // "token=ab&language=de" the parts start at 0 and 9. The "=" belongs to the compared prefix,
    // so "token" does not match "tokens=1".
    while (start <= query.size()) {
        const auto end = std::min(query.find('&', start), query.size());
        const std::string part = query.substr(start, end - start);
        if (part.rfind(name + "=", 0) == 0) return part.substr(name.size() + 1);
        start = end + 1;
    }
    return "";
}

}  // namespace

// linkRoot is kept as a function and called when a mail is written, so the links use the root
// known at that moment and not the one at construction. Without a configured mail folder, one is
// derived from the database path.
UserService::UserService(PlatformStore& store, const ServerConfig& config,
                         std::function<std::string()> linkRoot, const ProfileOptions& profileOptions)
    : store(store),
      config(config),
      linkRoot(std::move(linkRoot)),
      profileOptions(profileOptions),
      mail(config.mailDir.empty() ? DefaultMailFolder(config.dbPath) : std::filesystem::path(config.mailDir),
           SmtpOf(config)) {}

void UserService::Register(HttpRouter& router) {
    auto add = [&](const char* path, AnswerShape shape,
                   ServiceAnswer (UserService::*handler)(const ServiceRequest&)) {
        // The stored lambda captures this, so the service must outlive every request the router
        // passes on.
        router.Add("POST", path, shape,
                   [this, handler](const ServiceRequest& request) { return (this->*handler)(request); });
    };
    add("/user/login", AnswerShape::Status, &UserService::Login);
    add("/user/anonLogin", AnswerShape::Status, &UserService::AnonLogin);
    add("/user/mturkLogin", AnswerShape::Status, &UserService::MTurkLogin);
    add("/user/loggedIn", AnswerShape::Status, &UserService::ValidateSession);
    add("/user/logout", AnswerShape::Status, &UserService::Logout);
    add("/user/email/hasConfirmed", AnswerShape::Status, &UserService::HasValidatedEmail);
    // The only path here with the ServerResponse shape; its handler answers with Answers::Success
    // where the others build a status.
    add("/user/email/sendConfirmEmail", AnswerShape::ServerResponse, &UserService::SendValidationEmail);
    add("/user/email/taken", AnswerShape::Status, &UserService::EmailTaken);
    add("/user/new", AnswerShape::Status, &UserService::CreateAccount);
    add("/user/password/sendResetEmail", AnswerShape::Status, &UserService::SendResetPasswordEmail);
    router.AddPage("/user/email/confirm",
                   [this](const ServiceRequest& request) { return ConfirmEmailPage(request); });
}

// Works in a fixed order: check the fields, pass the throttle, verify the password, forgive the
// attempt, open the session. The throttle comes before the password check, so a refused caller
// costs no hashing.
ServiceAnswer UserService::Login(const ServiceRequest& request) {
    const nlohmann::json object = request.FieldsAsObject();
    const FieldReader fields(object);
    const std::string email = EmailAddress::Normalise(fields.OptionalText("email").value_or(""));
    const std::string password = fields.OptionalText("password").value_or("");
    if (email.empty() || password.empty())
        return Answers::Refusal(400, "missing_fields", "both \"email\" and \"password\" are needed");

    const std::int64_t now = UnixClock::Now();
    // The prefixes keep the two kinds of key apart, so an e-mail and a peer address with the same
    // text could not share a count.
    const std::string emailKey = SecureTokens::Digest("email:" + email);
    const std::string addressKey = SecureTokens::Digest("address:" + request.peer);
    // The counts come back in the order of the keys: failureCounts[0] is for the e-mail and [1]
    // for the address. Changing the order of the keys would swap the numbers in the log text
    // below.
    const LoginAttempt attempt = store.BeginLoginAttempt(
        {emailKey, addressKey}, now - config.loginThrottleWindowSeconds, config.loginThrottleFailures, now);
    const std::string counts = " (" + std::to_string(attempt.failureCounts[1]) +
                               " failures from this address, " + std::to_string(attempt.failureCounts[0]) +
                               " for this e-mail in the last " +
                               std::to_string(config.loginThrottleWindowSeconds) + " s)";
    if (!attempt.allowed) {
        ServerLog::Warning("login refused from " + request.peer + ": too many failed logins" + counts);
        return Answers::Refusal(429, "too_many_attempts",
                                "too many failed logins; wait a few minutes and try again");
    }

    // An unknown e-mail is checked against a dummy hash: same answer, about the same time.
    const std::optional<AccountRecord> account = store.FindAccount(email);
    // An account with an empty password hash takes the dummy path too. That call must return
    // false: a true result without an account would go on to read account->id below.
    const bool right = account && !account->passwordHash.empty()
                           ? PasswordHasher::Verify(account->passwordHash, password)
                           : PasswordHasher::VerifyAgainstDummy(password);
    // Unknown e-mail, account without a password and wrong password share this one answer, so the
    // caller cannot tell them apart.
    if (!right) {
        ServerLog::Info("failed login from " + request.peer + counts);
        return Answers::Refusal(401, "wrong_password", "the e-mail or the password is not correct");
    }
    // Reached only with the right password. The e-mail key is passed on but not the address key,
    // so one good login is not presented as clearing the whole address.
    store.ForgiveLoginAttempt(attempt, emailKey);
    const std::string token = SecureTokens::NewSessionToken();
    // The store gets only the digest; the token itself leaves in the answer below and cannot be
    // looked up again later.
    store.OpenUserSession(account->id, SecureTokens::Digest(token), now + config.sessionLifetimeSeconds);
    return Answers::Status({{"userId", account->id}, {"sessionToken", token}, {"email", account->email}});
}

// Needs no input and does not look for an earlier user: each call creates a new one, together with
// its session.
ServiceAnswer UserService::AnonLogin(const ServiceRequest&) {
    const std::string token = SecureTokens::NewSessionToken();
    const std::int64_t userId = store.CreateAnonymousUser(SecureTokens::Digest(token),
                                                          UnixClock::Now() + config.sessionLifetimeSeconds);
    return Answers::Status({{"sessionToken", token}, {"userId", userId}});
}

// Only checks the worker id and echoes it with a fixed ID of 0. It neither reads nor writes the
// store, and it opens no session.
ServiceAnswer UserService::MTurkLogin(const ServiceRequest& request) {
    const std::string workerId = TextField(request, "mturkToken");
    if (workerId.empty())
        return Answers::Refusal(400, "missing_fields", "\"mturkToken\" (the worker id) is needed");
    bool usable = workerId.size() <= kMaxWorkerIdBytes;
    // Bytes from 0x80 up pass, so UTF-8 letters are allowed; a tab (0x09) or DEL (0x7F) makes the
    // id unusable.
    for (unsigned char c : workerId) usable = usable && c >= 0x20 && c != 0x7F;
    if (!usable)
        return Answers::Refusal(400, "invalid_worker_id",
                                "a worker id is 1 to 255 bytes without control characters");
    return Answers::Status({{"mturkUser", {{"ID", 0}, {"token", workerId}}}});
}

// Reports the state in the body's status and never as a refusal; a missing token simply counts as
// not logged in.
ServiceAnswer UserService::ValidateSession(const ServiceRequest& request) {
    const std::string token = TextField(request, "sessionToken");
    const auto session = token.empty() ? std::nullopt : store.FindUserSession(SecureTokens::Digest(token));
    ServiceAnswer answer;
    answer.body = nlohmann::ordered_json::object();
    // Revocation is tested before expiry, so a session that is both reads as not_logged_in. One
    // without an expiry time stays valid until it is revoked, and one that expires exactly now has
    // already expired.
    if (!session || session->revoked)
        answer.body["status"] = "not_logged_in";
    else if (session->expiresUnix && *session->expiresUnix <= UnixClock::Now())
        answer.body["status"] = "session_expired";
    else
        answer.body["status"] = "logged_in";
    return answer;
}

ServiceAnswer UserService::Logout(const ServiceRequest& request) {
    // Answered alike whether or not the session was open: logging out twice is no error.
    const std::string token = TextField(request, "sessionToken");
    // An empty token is not digested, as it can belong to no session.
    if (!token.empty()) store.RevokeUserSession(SecureTokens::Digest(token), UnixClock::Now());
    return Answers::Status({});
}

ServiceAnswer UserService::HasValidatedEmail(const ServiceRequest& request) {
    const std::string email = EmailAddress::Normalise(TextField(request, "email"));
    if (email.empty()) throw RequestError::BadRequest("\"email\" is needed");
    const auto account = store.FindAccount(email);
    // An address without an account (an anonymous player's) has nothing to confirm: the player is
    // not stopped.
    if (!account) return Answers::Status({{"confirmed", false}, {"hasTimeLeft", true}});
    // With a grace of 3600 s, an account created at second 1000 has time left up to second 4599;
    // at 4600 it has none.
    const bool timeLeft = UnixClock::Now() < account->createdUnix + config.emailGraceSeconds;
    // hasTimeLeft is false for a confirmed account as well, so a client must look at confirmed
    // first.
    return Answers::Status(
        {{"confirmed", account->confirmed}, {"hasTimeLeft", !account->confirmed && timeLeft}});
}

ServiceAnswer UserService::SendValidationEmail(const ServiceRequest& request) {
    const std::string email = EmailAddress::Normalise(TextField(request, "email"));
    if (email.empty()) throw RequestError::BadRequest("\"email\" is needed");
    // The same answer whether or not there is such an account, so the call tells nobody who plays.
    if (const auto account = store.FindAccount(email); account && !account->confirmed)
        SendConfirmationMail(*account);
    return Answers::Success("");
}

// Each call makes a new token. Its digest is stored before the mail goes out, so the link can
// already be found when the mail arrives.
std::filesystem::path UserService::SendConfirmationMail(const AccountRecord& account) {
    const std::string token = SecureTokens::NewSessionToken();
    const std::int64_t now = UnixClock::Now();
    store.StoreEmailConfirmation(account.id, SecureTokens::Digest(token), now,
                                 now + kConfirmationLinkSeconds);
    MailMessage message;
    message.fromName = config.mailFromName;
    message.fromAddress = config.mailFrom;
    message.toAddress = account.email;
    message.subject = "Confirm your e-mail address for Velmora";
    // The link uses linkRoot() as it is, because the confirmation page is registered on this
    // router; the reset mail uses SiteRoot() instead. The 7 days are fixed text and must change
    // together with kConfirmationLinkSeconds.
    message.body =
        "Hello,\n\nplease confirm your e-mail address for Velmora by opening this link:\n\n" + linkRoot() +
        "/user/email/confirm?token=" + token +
        "\n\nThe link works once, for 7 days. If you did not sign up for Velmora, you can ignore this "
        "mail.\n";
    const auto file = mail.Send(message);
    ServerLog::Info("confirmation mail written to " + file.string());
    return file;
}

// Opened from the link in the mail, so it reads the query and answers with a page. A missing token
// and one the store does not accept give the same 404 page.
ServiceAnswer UserService::ConfirmEmailPage(const ServiceRequest& request) {
    const std::string token = QueryValue(request.query, "token");
    const auto email = token.empty()
                           ? std::nullopt
                           : store.UseEmailConfirmation(SecureTokens::Digest(token), UnixClock::Now());
    SitePage::Frame frame;
    // The mailed link carries no language, so SiteTexts::Language then gets an empty string and
    // has to settle on one.
    frame.language = SiteTexts::Language(QueryValue(request.query, "language"));
    const auto text = [&](const char* key) { return SiteTexts::Get(frame.language, key); };
    if (!email)
        return SitePage::Render(404, frame, text("link_dead_title"),
                                "<p>" + SitePage::Escape(text("link_dead_body")) + "</p>");
    return SitePage::Render(200, frame, text("confirmed_title"),
                            "<p>" + SitePage::Escape(text("confirmed_body")) + "</p>");
}

}  // namespace platform_server

namespace platform_server {

namespace {

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "é" has two bytes but counts
// once.
std::size_t Characters(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::int64_t ThisYear() {
    const std::time_t now = static_cast<std::time_t>(UnixClock::Now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // tm_year counts from 1900, so 127 stands for 2027.
    return utc.tm_year + 1900;
}

// The user id is 0 in every refusal; it carries meaning only with the status "success".
UserService::Outcome Refused(int httpStatus, std::string status, std::string message) {
    return {httpStatus, std::move(status), std::move(message), 0};
}

}  // namespace

std::string UserService::SiteRoot() const {
    std::string root = linkRoot();
    // The size test must come first, or the subtraction would wrap around. With apiRootPath
    // "/api", a root ending in "/api" loses those four characters; any other root stays as it is.
    if (!config.apiRootPath.empty() && root.size() >= config.apiRootPath.size() &&
        root.compare(root.size() - config.apiRootPath.size(), std::string::npos, config.apiRootPath) == 0)
        root.resize(root.size() - config.apiRootPath.size());
    return root;
}

// Checks the input from cheap to costly and returns the first fault, so nothing is hashed or
// stored for bad input. It does not throttle: a caller that serves the public has to count the
// attempt first, as CreateAccount does.
UserService::Outcome UserService::CreateCheckedAccount(const NewAccount& given) {
    if (given.email.empty() || given.password.empty())
        return Refused(400, "missing_fields", "both \"email\" and \"password\" are needed");
    // The accepted form, not the given text, is stored, so that later lookups by a normalised
    // address can match it.
    const auto email = EmailAddress::Accept(given.email);
    if (!email) return Refused(400, "invalid_email", "\"email\" is not an e-mail address");
    if (Characters(given.password) < kMinPasswordCharacters)
        return Refused(
            400, "password_too_short",
            "\"password\" must have at least " + std::to_string(kMinPasswordCharacters) + " characters");
    // The lower limit counts characters but this one counts bytes, so a password of multibyte
    // letters reaches it with fewer characters.
    if (given.password.size() > kMaxPasswordBytes)
        return Refused(400, "invalid_field",
                       "\"password\" must be at most " + std::to_string(kMaxPasswordBytes) + " bytes");
    if (const std::string fault = ProfileService::TextFault(given.displayName, 100); !fault.empty())
        return Refused(400, "invalid_field", "\"displayname\" " + fault);
    UserProfileRecord profile;
    profile.nickname = given.displayName;
    profile.userLogin = given.displayName;
    // Both "" and "0" mean that no year was given; the profile then keeps its default.
    if (!given.birthYear.empty() && given.birthYear != "0") {
        const std::int64_t year = ThisYear();
        std::size_t used = 0;
        try {
            profile.birthYear = std::stoll(given.birthYear, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // stoll stops at the first character it cannot use: "1990x" gives used 4 against size 5
        // and is refused. After an exception used is 0, which never equals the size of a non-empty
        // text. In 2027 the years 1907 to 2027 pass.
        if (used != given.birthYear.size() || profile.birthYear < year - 120 || profile.birthYear > year)
            return Refused(400, "invalid_field",
                           "\"birthYear\" must be a year from " + std::to_string(year - 120) + " to " +
                               std::to_string(year));
    }
    if (!profileOptions.Allows("genders", given.gender))
        return Refused(400, "invalid_field", "\"gender\" must be one of the study's genders or empty");
    profile.gender = given.gender;

    // Hashed before the transaction, so the slow part holds no lock.
    const std::string hash = PasswordHasher::Hash(given.password);
    // Whether the address is taken is learned from the insert itself, not from a lookup before it,
    // so two sign-ups at once find no gap between check and insert here.
    const auto id = store.CreateAccountWithProfile(*email, hash, profile, UnixClock::Now());
    if (!id) return Refused(409, "email_taken", "an account with this e-mail exists already");
    ServerLog::Info("account " + std::to_string(*id) + " created");
    // The mail needs the stored record, so the account is read back; if it is already gone, no
    // mail is sent and the creation still counts as a success.
    if (const auto account = store.FindAccountById(*id)) SendConfirmationMail(*account);
    return {200, "success", "", *id};
}

ServiceAnswer UserService::EmailTaken(const ServiceRequest& request) {
    const std::string email = EmailAddress::Normalise(TextField(request, "email"));
    if (email.empty()) return Answers::Refusal(400, "missing_fields", "\"email\" is needed");
    // Counted only once there is an address to check, but before the lookup, so a refused caller
    // learns nothing about the account.
    if (!CountEmailCheck(request.peer))
        return Answers::Refusal(429, "too_many_attempts",
                                "too many e-mail checks; wait a few minutes and try again");
    return Answers::Status({{"taken", store.FindAccount(email).has_value()}});
}

bool UserService::CountEmailCheck(const std::string& peer) {
    // Every check counts, like a failed login: the answer tells who has an account, so it must not
    // serve to list them.
    const std::int64_t now = UnixClock::Now();
    // Its own key prefix keeps these checks apart from failed logins of the same address, and the
    // limit is emailTakenChecks; only the window is shared. There is one key, so only
    // failureCounts[0] is read.
    const LoginAttempt attempt =
        store.BeginLoginAttempt({SecureTokens::Digest("email-taken:" + peer)},
                                now - config.loginThrottleWindowSeconds, config.emailTakenChecks, now);
    if (!attempt.allowed)
        ServerLog::Warning("e-mail check refused from " + peer + ": " +
                           std::to_string(attempt.failureCounts[0]) + " checks in the last " +
                           std::to_string(config.loginThrottleWindowSeconds) + " s");
    return attempt.allowed;
}

// Missing fields become "" here and are judged by CreateCheckedAccount. The attempt is counted
// before that, so a sign-up refused for a short password uses up a check as well.
ServiceAnswer UserService::CreateAccount(const ServiceRequest& request) {
    const nlohmann::json object = request.FieldsAsObject();
    const FieldReader fields(object);
    NewAccount account;
    account.email = fields.OptionalText("email").value_or("");
    account.password = fields.OptionalText("password").value_or("");
    account.displayName = fields.OptionalText("displayname").value_or("");
    account.birthYear = fields.OptionalText("birthYear").value_or("");
    account.gender = fields.OptionalText("gender").value_or("");
    // A refusal for a taken address is an e-mail check too.
    if (!CountEmailCheck(request.peer))
        return Answers::Refusal(429, "too_many_attempts",
                                "too many e-mail checks; wait a few minutes and try again");
    const Outcome outcome = CreateCheckedAccount(account);
    if (outcome.status != "success")
        return Answers::Refusal(outcome.httpStatus, outcome.status, outcome.message);
    return Answers::Status({{"userId", outcome.userId}});
}

// Refuses only an empty address. Otherwise the answer is the same whether or not a mail was sent,
// so it does not show who has an account.
ServiceAnswer UserService::SendResetPasswordEmail(const ServiceRequest& request) {
    const std::string email = TextField(request, "email");
    if (EmailAddress::Normalise(email).empty())
        return Answers::Refusal(400, "missing_fields", "\"email\" is needed");
    RequestPasswordReset(email);
    return Answers::Status({});
}

void UserService::RequestPasswordReset(const std::string& emailText, const std::string& language) {
    const auto account = store.FindAccount(EmailAddress::Normalise(emailText));
    // Returns silently, so callers cannot pass on whether the account exists. An account without a
    // password hash has no password to reset.
    if (!account || account->passwordHash.empty()) return;
    const std::string token = SecureTokens::NewSessionToken();
    const std::int64_t now = UnixClock::Now();
    store.StorePasswordReset(account->id, SecureTokens::Digest(token), now,
                             now + config.passwordResetSeconds);
    // Whole minutes, rounded down: 1799 s reads as 29 minutes. The minimum of 1 keeps a lifetime
    // below 60 s from reading as 0.
    const std::int64_t minutes = std::max<std::int64_t>(1, config.passwordResetSeconds / 60);
    MailMessage message;
    message.fromName = config.mailFromName;
    message.fromAddress = config.mailFrom;
    message.toAddress = account->email;
    message.subject = "Reset your Velmora password";
    // The link leads to the site's login page, outside the API path, hence SiteRoot(). The
    // language is added only when one was given, and only in the form SiteTexts::Language returns.
    message.body =
        "Hello,\n\nsomeone asked to reset the password of your Velmora account. To choose a new "
        "password, open this link:\n\n" +
        SiteRoot() + "/login?action=reset-password&token=" + token +
        (language.empty() ? "" : "&language=" + SiteTexts::Language(language)) +
        "\n\nThe link works once, for " + std::to_string(minutes) +
        " minutes. Setting a new password signs you out everywhere else. If you did not ask for "
        "this, ignore this mail: your password stays as it is.\n";
    const auto file = mail.Send(message);
    ServerLog::Info("password reset mail written to " + file.string());
}

// Only asks, so a page can test the link before it shows its form; the link is used up in
// ResetPassword.
bool UserService::ResetLinkUsable(const std::string& token) {
    return !token.empty() && store.PasswordResetUsable(SecureTokens::Digest(token), UnixClock::Now());
}

// Returns a status word and not a text. The link is tested first, so a dead one is reported before
// any fault in the password and costs no hashing.
std::string UserService::ResetPassword(const std::string& token, const std::string& password,
                                       const std::string& repeated) {
    if (!ResetLinkUsable(token)) return "link_unusable";
    if (Characters(password) < kMinPasswordCharacters) return "password_too_short";
    if (password.size() > kMaxPasswordBytes) return "password_too_long";
    if (password != repeated) return "passwords_differ";
    // The link may have expired or been used since the first test, so the result of this call
    // decides. The new hash goes along with the token, which lets the store use the link and set
    // the password in one call.
    const auto userId =
        store.UsePasswordReset(SecureTokens::Digest(token), PasswordHasher::Hash(password), UnixClock::Now());
    if (!userId) return "link_unusable";
    ServerLog::Info("password of account " + std::to_string(*userId) + " reset; its sessions are ended");
    return "success";
}

}  // namespace platform_server
