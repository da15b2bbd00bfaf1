#include "platform_server/UserService.h"

#include "platform_server/EmailAddress.h"
#include "platform_server/FieldReader.h"
#include "platform_server/PasswordHasher.h"
#include "platform_server/RequestError.h"
#include "platform_server/SecureTokens.h"
#include "platform_server/ServerLog.h"
#include "platform_server/UnixClock.h"

namespace platform_server {

namespace {

std::optional<SmtpSettings> SmtpOf(const ServerConfig& config) {
    if (config.smtpUrl.empty()) return std::nullopt;
    return SmtpSettings{config.smtpUrl, config.smtpUsername, config.smtpPassword};
}

std::string TextField(const ServiceRequest& request, std::string_view name) {
    const nlohmann::json object = request.FieldsAsObject();
    return FieldReader(object).OptionalText(name).value_or("");
}

// The value of `name` in a query of hex tokens: nothing in it needs decoding.
std::string QueryValue(const std::string& query, const std::string& name) {
    std::size_t start = 0;
    while (start <= query.size()) {
        const auto end = std::min(query.find('&', start), query.size());
        const std::string part = query.substr(start, end - start);
        if (part.rfind(name + "=", 0) == 0) return part.substr(name.size() + 1);
        start = end + 1;
    }
    return "";
}

ServiceAnswer Page(int status, const std::string& heading, const std::string& text) {
    ServiceAnswer answer;
    answer.status = status;
    answer.contentType = "text/html; charset=utf-8";
    answer.text =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>Velmora</title></head>\n<body style=\"font-family: sans-serif; max-width: 36em; margin: 3em "
        "auto; "
        "padding: 0 1em\">\n<h1>" +
        heading + "</h1>\n<p>" + text + "</p>\n</body></html>\n";
    return answer;
}

}  // namespace

UserService::UserService(PlatformStore& store, const ServerConfig& config,
                         std::function<std::string()> linkRoot)
    : store(store),
      config(config),
      linkRoot(std::move(linkRoot)),
      mail(config.mailDir.empty() ? MailOutbox::FolderFor(config.dbPath)
                                  : std::filesystem::path(config.mailDir),
           SmtpOf(config)) {}

void UserService::Register(HttpRouter& router) {
    auto add = [&](const char* path, AnswerShape shape,
                   ServiceAnswer (UserService::*handler)(const ServiceRequest&)) {
        router.Add("POST", path, shape,
                   [this, handler](const ServiceRequest& request) { return (this->*handler)(request); });
    };
    add("/user/login", AnswerShape::Status, &UserService::Login);
    add("/user/anonLogin", AnswerShape::Status, &UserService::AnonLogin);
    add("/user/mturkLogin", AnswerShape::Status, &UserService::MTurkLogin);
    add("/user/loggedIn", AnswerShape::Status, &UserService::ValidateSession);
    add("/user/logout", AnswerShape::Status, &UserService::Logout);
    add("/user/email/hasConfirmed", AnswerShape::Status, &UserService::HasValidatedEmail);
    add("/user/email/sendConfirmEmail", AnswerShape::ServerResponse, &UserService::SendValidationEmail);
    router.AddPage("/user/email/confirm",
                   [this](const ServiceRequest& request) { return ConfirmEmailPage(request); });
}

ServiceAnswer UserService::Login(const ServiceRequest& request) {
    const nlohmann::json object = request.FieldsAsObject();
    const FieldReader fields(object);
    const std::string email = EmailAddress::Normalise(fields.OptionalText("email").value_or(""));
    const std::string password = fields.OptionalText("password").value_or("");
    if (email.empty() || password.empty())
        return Answers::Refusal(400, "missing_fields", "both \"email\" and \"password\" are needed");

    const std::int64_t now = UnixClock::Now();
    const std::string emailKey = SecureTokens::Digest("email:" + email);
    const std::string addressKey = SecureTokens::Digest("address:" + request.peer);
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
    const bool right = account && !account->passwordHash.empty()
                           ? PasswordHasher::Verify(account->passwordHash, password)
                           : PasswordHasher::VerifyAgainstDummy(password);
    if (!right) {
        ServerLog::Info("failed login from " + request.peer + counts);
        return Answers::Refusal(401, "wrong_password", "the e-mail or the password is not correct");
    }
    store.ForgiveLoginAttempt(attempt, emailKey);
    const std::string token = SecureTokens::NewSessionToken();
    store.OpenUserSession(account->id, SecureTokens::Digest(token), now + config.sessionLifetimeSeconds);
    return Answers::Status({{"userId", account->id}, {"sessionToken", token}, {"email", account->email}});
}

ServiceAnswer UserService::AnonLogin(const ServiceRequest&) {
    const std::string token = SecureTokens::NewSessionToken();
    const std::int64_t userId = store.CreateAnonymousUser(SecureTokens::Digest(token),
                                                          UnixClock::Now() + config.sessionLifetimeSeconds);
    return Answers::Status({{"sessionToken", token}, {"userId", userId}});
}

ServiceAnswer UserService::MTurkLogin(const ServiceRequest& request) {
    const std::string workerId = TextField(request, "mturkToken");
    if (workerId.empty())
        return Answers::Refusal(400, "missing_fields", "\"mturkToken\" (the worker id) is needed");
    bool usable = workerId.size() <= kMaxWorkerIdBytes;
    for (unsigned char c : workerId) usable = usable && c >= 0x20 && c != 0x7F;
    if (!usable)
        return Answers::Refusal(400, "invalid_worker_id",
                                "a worker id is 1 to 255 bytes without control characters");
    return Answers::Status({{"mturkUser", {{"ID", 0}, {"token", workerId}}}});
}

ServiceAnswer UserService::ValidateSession(const ServiceRequest& request) {
    const std::string token = TextField(request, "sessionToken");
    const auto session = token.empty() ? std::nullopt : store.FindUserSession(SecureTokens::Digest(token));
    ServiceAnswer answer;
    answer.body = nlohmann::ordered_json::object();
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
    const bool timeLeft = UnixClock::Now() < account->createdUnix + config.emailGraceSeconds;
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
    message.body =
        "Hello,\n\nplease confirm your e-mail address for Velmora by opening this link:\n\n" + linkRoot() +
        "/user/email/confirm?token=" + token +
        "\n\nThe link works once, for 7 days. If you did not sign up for Velmora, you can ignore this "
        "mail.\n";
    const auto file = mail.Send(message);
    ServerLog::Info("confirmation mail written to " + file.string());
    return file;
}

ServiceAnswer UserService::ConfirmEmailPage(const ServiceRequest& request) {
    const std::string token = QueryValue(request.query, "token");
    const auto email = token.empty()
                           ? std::nullopt
                           : store.UseEmailConfirmation(SecureTokens::Digest(token), UnixClock::Now());
    if (!email)
        return Page(
            404, "This link does not work",
            "It has been used already, has expired, or was not copied whole. Ask the game for a new mail.");
    return Page(200, "Thank you", "Your e-mail address is confirmed. You can go back to the game.");
}

}  // namespace platform_server
