// The sign-in endpoints of the real executable on accounts made with "velmora-platform user add".
#include "platform_server/MailMessage.h"
#include "tests/support/HttpTestClient.h"
#include "tests/support/PlatformServerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sodium.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

using test_support::HttpFields;
using test_support::HttpTestClient;
using test_support::PlatformServerFixture;
using test_support::TestStore;
using testing::HasSubstr;
using json = nlohmann::json;

namespace {

// Default password of AddUser. It is also searched for in the stored hash and in the server's log,
// so it has to stay a text that would not turn up there by chance.
constexpr const char* kPassword = "Correct-Horse-7731";

// Binary mode hands the bytes over unchanged, which the CRLF check on the mail depends on. A file
// that cannot be opened gives an empty string and no error.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One text column of the first row, read straight from the file.
std::string QueryText(const test_support::TestStore& store, const std::string& sql) {
    // No rows, a row without columns and an SQL NULL all come back as "", so a caller cannot tell
    // them apart.
    const auto rows = store.Query(sql);
    return rows.empty() || rows[0].empty() ? "" : rows[0][0].value_or("");
}

// Runs one server for the length of a test. The constructor starts it, AddUser then creates
// accounts through the command line against the same store while it runs, and Post is the common
// path of the requests that carry the right api-key.
class AccountServer {
public:
    // Options is static because it runs in the initializer, before the member `server` exists.
    // Extra settings have to be passed here, since the server is already running when the
    // constructor returns.
    explicit AccountServer(std::string extraConfig = "") : server(Options(std::move(extraConfig))) {
        server.Start();
    }

    static PlatformServerFixture::Options Options(std::string extraConfig) {
        PlatformServerFixture::Options options;
        // The throttle test reads the server's log for failure counts and for passwords that must
        // not be there.
        options.logRequests = true;
        options.extraConfig = std::move(extraConfig);
        return options;
    }

    // The password travels on standard input, ended by a newline, and not as an argument.
    void AddUser(const std::string& email, const std::string& password = kPassword) {
        const auto made = server.RunCommand(
            {"user", "add", "--db", server.StoreLocation(), "--email", email, "--password-stdin"},
            password + "\n");
        // ASSERT_EQ returns from AddUser alone: the calling test carries on after a failure here,
        // and its later logins fail too.
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }

    // A client that connects from `address` (the server throttles by client address).
    std::unique_ptr<HttpTestClient> ClientFrom(const std::string& address = "127.0.0.1") {
        auto client = std::make_unique<HttpTestClient>(server.ApiRoot());
        client->SetSourceAddress(address);
        return client;
    }
    // Adds the server's own api-key. A test of a wrong or absent key has to call the client
    // directly.
    test_support::HttpReply Post(HttpTestClient& client, const std::string& path, const HttpFields& fields) {
        return client.PostForm(path, fields, {{"api-key", server.ApiKey()}});
    }
    // Returns the whole reply, because callers check both the HTTP status and the status word in
    // the JSON, such as 429 together with "too_many_attempts".
    test_support::HttpReply Login(HttpTestClient& client, const std::string& email,
                                  const std::string& password) {
        return Post(client, "/user/login", {{"email", email}, {"password", password}});
    }
    // Gives the bare status word; the tests tell "logged_in", "not_logged_in" and
    // "session_expired" apart.
    std::string SessionStatus(HttpTestClient& client, const std::string& token) {
        return Post(client, "/user/loggedIn", {{"sessionToken", token}}).Json()["status"];
    }

    PlatformServerFixture server;
};

TEST(AccountEndpoints, LoginAnswersTheLoginRecordAndRefusalsTellNothingAboutTheAccount) {
    AccountServer s;
    s.AddUser("  Ann@Example.ORG ");
    auto client = s.ClientFrom();

    const auto reply = s.Login(*client, "ann@example.org", kPassword);
    EXPECT_EQ(reply.status, 200);
    const json answer = reply.Json();
    EXPECT_EQ(answer["status"], "success") << reply.body;
    EXPECT_EQ(answer["email"], "ann@example.org") << "stored trimmed and case-folded";
    EXPECT_TRUE(answer["userId"].is_number_integer());
    const std::string token = answer["sessionToken"];
    // regex_match has to cover the whole token: 64 lowercase hex digits, the length of 32 bytes,
    // with nothing before or after.
    EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{64}"))) << token;
    // The login trims and folds the address as well, so any spelling of it reaches the one stored
    // account.
    EXPECT_EQ(s.Login(*client, " ANN@example.org", kPassword).Json()["status"], "success");

    // An unknown e-mail and a wrong password get the same answer, and the unknown one is checked
    // against a hash too: it takes an Argon2id check's time, never next to nothing.
    struct Case {
        // Sent through Post as they stand, not through Login, so that a case can leave the
        // password out altogether.
        HttpFields fields;
        long status;
        std::string answerStatus;
    };
    std::vector<std::string> refusals;
    // Order matters for the first two cases: they fill refusals[0] with the known address and
    // refusals[1] with the unknown one.
    for (const auto& c : std::vector<Case>{
             {{{"email", "ann@example.org"}, {"password", "wrong"}}, 401, "wrong_password"},
             {{{"email", "nobody@example.org"}, {"password", "wrong"}}, 401, "wrong_password"},
             {{{"email", "ann@example.org"}}, 400, "missing_fields"},
             {{{"email", ""}, {"password", kPassword}}, 400, "missing_fields"},
         }) {
        auto other = s.ClientFrom("127.0.0.2");  // keeps the failures off the first client's address
        // The steady clock cannot jump, so an adjustment of the system time during the request
        // does not distort the measurement.
        const auto start = std::chrono::steady_clock::now();
        const auto refused = s.Post(*other, "/user/login", c.fields);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(refused.status, c.status) << refused.body;
        EXPECT_EQ(refused.Json()["status"], c.answerStatus) << refused.body;
        // Decided by the expected status, not by the received one, so refusals holds two entries
        // even when a check above has failed.
        if (c.answerStatus == "wrong_password") {
            refusals.push_back(refused.body);
            // A lower bound only: a slow machine makes the request longer and cannot break the
            // check, while a refusal that skips the hash would come back sooner.
            EXPECT_GT(took, std::chrono::milliseconds(5)) << "no password check ran";
        }
    }
    // Compares the complete bodies, so a difference in any other field or in the wording would
    // show as well.
    EXPECT_EQ(refusals[0], refusals[1]);
    // The e-mail and password are right here, so the 401 can only be due to the key. PostForm is
    // called directly because Post would add the valid one.
    EXPECT_EQ(client
                  ->PostForm("/user/login", {{"email", "ann@example.org"}, {"password", kPassword}},
                             {{"api-key", "WrongKeyWrongKey"}})
                  .status,
              401);
}

TEST(AccountEndpoints, ThePasswordIsKeptOnlyAsAnArgon2idHashThatVerifies) {
    AccountServer s;
    s.AddUser("hash@example.org");
    const std::string hash =
        QueryText(s.server.Store(), "SELECT password_hash FROM users WHERE email = 'hash@example.org'");
    // rfind with start position 0 can match at the very beginning only, which makes this a prefix
    // test.
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_EQ(hash.find(kPassword), std::string::npos);
    // sodium_init gives 0 on the first call, 1 when the library is already set up and -1 on
    // failure, hence the test for at least 0.
    ASSERT_GE(sodium_init(), 0);
    // The hash string carries its own salt and limits, so the test process can verify it without
    // the server. 0 means the password matches.
    EXPECT_EQ(crypto_pwhash_str_verify(hash.c_str(), kPassword, std::strlen(kPassword)), 0);
    EXPECT_NE(crypto_pwhash_str_verify(hash.c_str(), "other", 5), 0);
    // 0 means the string was made with exactly these limits; other limits give 1 and an unreadable
    // string gives -1.
    EXPECT_EQ(crypto_pwhash_str_needs_rehash(hash.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                             crypto_pwhash_MEMLIMIT_INTERACTIVE),
              0)
        << "made at the interactive limits";

    // A second account for the same address is refused; nothing changes.
    const auto again = s.server.RunCommand(
        {"user", "add", "--db", s.server.StoreLocation(), "--email", "HASH@example.org", "--password-stdin"},
        "another\n");
    // The address differs from the stored one in case alone, so this also shows that duplicates
    // are looked for after folding. Exit code 1 is a refused request, 2 below a wrong use of the
    // command.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_THAT(again.err, HasSubstr("already"));
    // Without --password-stdin and without a terminal the command says how, and waits for nothing.
    const auto noTerminal = s.server.RunCommand(
        {"user", "add", "--db", s.server.StoreLocation(), "--email", "tty@example.org"}, kPassword);
    // A password is waiting on standard input, yet without the flag the command must not take it
    // from there.
    EXPECT_EQ(noTerminal.exitCode, 2);
    EXPECT_THAT(noTerminal.err, HasSubstr("--password-stdin"));
}

TEST(AccountEndpoints, SessionsEndAtLogoutAndAtTheirExpiry) {
    // Two seconds is also the time limit for the steps before the sleep: if they took longer, the
    // "logged_in" checks would see expired sessions.
    AccountServer s(R"({"session_lifetime_seconds": 2})");
    s.AddUser("time@example.org");
    auto client = s.ClientFrom();
    const std::string first = s.Login(*client, "time@example.org", kPassword).Json()["sessionToken"];
    // A second login to the same account opens a session of its own and leaves the first one
    // valid.
    const std::string second = s.Login(*client, "time@example.org", kPassword).Json()["sessionToken"];
    EXPECT_EQ(s.SessionStatus(*client, first), "logged_in");

    EXPECT_EQ(s.Post(*client, "/user/logout", {{"sessionToken", first}}).Json()["status"], "success");
    EXPECT_EQ(s.SessionStatus(*client, first), "not_logged_in");
    EXPECT_EQ(s.SessionStatus(*client, second), "logged_in") << "only the session logged out ends";
    // Logging out a session that has already ended still answers "success", so a client may repeat
    // the request.
    EXPECT_EQ(s.Post(*client, "/user/logout", {{"sessionToken", first}}).Json()["status"], "success");

    // An anonymous login needs no fields and gives a session that is checked and expires like the
    // others.
    const json anon = s.Post(*client, "/user/anonLogin", {}).Json();
    EXPECT_EQ(anon["status"], "success");
    EXPECT_EQ(s.SessionStatus(*client, anon["sessionToken"]), "logged_in");
    EXPECT_EQ(s.SessionStatus(*client, "0123"), "not_logged_in");
    EXPECT_EQ(s.SessionStatus(*client, ""), "not_logged_in");

    // Counted from after the last login, so the youngest session, the anonymous one, is at least
    // 2.1 seconds old against a lifetime of 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    // An expired session is reported differently from one that was logged out or never existed,
    // which gives "not_logged_in".
    EXPECT_EQ(s.SessionStatus(*client, second), "session_expired");
    EXPECT_EQ(s.SessionStatus(*client, anon["sessionToken"]), "session_expired");
    // Only digests are stored.
    if (TestStore::Postgres())
        EXPECT_EQ(QueryText(s.server.Store(),
                            "SELECT count(*) FROM user_sessions WHERE token_digest = '" + second + "'"),
                  "0");
    else
        EXPECT_EQ(ReadAll(s.server.DatabasePath()).find(second), std::string::npos);
}

TEST(AccountEndpoints, FiveFailuresInTheWindowRefuseTheSixthLoginPerEmailAndPerAddress) {
    // Five failures and the refused login after them must fit into these 3 seconds, or the
    // earliest failure drops out of the count and the sixth attempt is let through.
    AccountServer s(R"({"login_throttle_window_seconds": 3})");
    s.AddUser("mail@example.org");
    s.AddUser("addr@example.org");

    // Per e-mail: five wrong passwords from five addresses, then the right one from a sixth.
    for (int i = 1; i <= 5; ++i) {
        // Each address fails once, so the limit per address is never near and the refusal below
        // must come from the count for the e-mail.
        auto client = s.ClientFrom("127.0.1." + std::to_string(i));
        EXPECT_EQ(s.Login(*client, "mail@example.org", "guess" + std::to_string(i)).Json()["status"],
                  "wrong_password");
    }
    auto sixth = s.ClientFrom("127.0.1.6");
    const auto refused = s.Login(*sixth, "mail@example.org", kPassword);
    // The password is right this time: the throttle refuses whatever the password is.
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.Json()["status"], "too_many_attempts") << refused.body;

    // Per address: five wrong logins to five e-mails from one address, then the right one from it.
    auto one = s.ClientFrom("127.0.2.1");
    // The mirror case: five different e-mails with one failure each and a single address with
    // five. Failures for unknown accounts count as well.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(s.Login(*one, "nobody" + std::to_string(i) + "@example.org", "x").Json()["status"],
                  "wrong_password");
    // This account has no failed login of its own, so the address alone causes the refusal.
    EXPECT_EQ(s.Login(*one, "addr@example.org", kPassword).Json()["status"], "too_many_attempts");
    auto elsewhere = s.ClientFrom("127.0.2.2");
    EXPECT_EQ(s.Login(*elsewhere, "addr@example.org", kPassword).Json()["status"], "success")
        << "the account itself is not locked";

    // Once the window has passed, both sign in again.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    // The sleep starts after the last attempt, so every failure is over 3 seconds old by now. The
    // same two clients are used again to show that their own addresses are free.
    EXPECT_EQ(s.Login(*sixth, "mail@example.org", kPassword).Json()["status"], "success");
    EXPECT_EQ(s.Login(*one, "addr@example.org", kPassword).Json()["status"], "success");

    const std::string log = s.server.Log();
    EXPECT_THAT(log,
                HasSubstr("failed login from 127.0.1.5 (0 failures from this address, 4 for this e-mail"));
    EXPECT_THAT(
        log, HasSubstr("login refused from 127.0.2.1: too many failed logins (5 failures from this address"));
    // The right password was sent in refused and in successful logins, "guess1" in a failed one;
    // neither may reach the log.
    EXPECT_EQ(log.find(kPassword), std::string::npos);
    EXPECT_EQ(log.find("guess1"), std::string::npos);
}

TEST(AccountEndpoints, TheConfirmationMailIsAnRfc5322MessageWhoseLinkConfirmsOnce) {
    AccountServer s(R"({"mail_from_name": "Velmora Spiel für Forschung"})");
    s.AddUser("new@example.org");
    auto client = s.ClientFrom();
    const auto status = [&](const std::string& email) {
        return s.Post(*client, "/user/email/hasConfirmed", {{"email", email}}).Json();
    };
    // Compares the whole object, so an additional field in the answer fails the test too.
    EXPECT_EQ(status("new@example.org"),
              json({{"status", "success"}, {"confirmed", false}, {"hasTimeLeft", true}}));

    // Written with a space and capitals on purpose; the To header checked below must show the
    // stored form.
    const auto sent = s.Post(*client, "/user/email/sendConfirmEmail", {{"email", " New@Example.org"}});
    EXPECT_EQ(sent.Json()["success"], true) << sent.body;
    // Unknown addresses get the same answer and no mail.
    EXPECT_EQ(s.Post(*client, "/user/email/sendConfirmEmail", {{"email", "who@example.org"}}).body,
              sent.body);

    // A database server has no folder beside its file: PostgreSQL runs name the configured one.
    std::vector<std::string> mailCommand{"mail", "--db", s.server.StoreLocation()};
    if (TestStore::Postgres())
        mailCommand.insert(
            mailCommand.end(),
            {"--mail-dir", (s.server.DatabasePath().parent_path() / "platform-mail").string()});
    const auto listed = s.server.RunCommand(mailCommand);
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_THAT(listed.out, HasSubstr("1 mail in "));
    EXPECT_THAT(listed.out, HasSubstr("new@example.org  Confirm your e-mail address for Velmora"));
    const auto mailDir = s.server.DatabasePath().parent_path() / "platform-mail";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(mailDir)) files.push_back(entry.path());
    // Two requests were made and one mail is there, so the unknown address got none. It is an
    // ASSERT because files[0] is read next.
    ASSERT_EQ(files.size(), 1u);
    const std::string mail = ReadAll(files[0]);

    // Every line ends in CRLF; the headers the message needs are there, in one line each.
    for (std::size_t i = 0; i < mail.size(); ++i)
        if (mail[i] == '\n') {
            // The test i > 0 keeps a line feed at the very start from reading before the string.
            ASSERT_TRUE(i > 0 && mail[i - 1] == '\r') << "bare LF at " << i;
        }
    std::map<std::string, std::string> headers;
    // ReadHeaders gives the decoded values, so From is compared as readable text, and the encoded
    // form is looked for in the raw mail. A missing header reads as "" from the map and fails its
    // check.
    for (const auto& [name, value] : platform_server::MailMessage::ReadHeaders(mail)) headers[name] = value;
    EXPECT_THAT(headers["Date"],
                testing::MatchesRegex(
                    R"([A-Z][a-z]{2}, [0-9]{2} [A-Z][a-z]{2} [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} \+0000)"));
    EXPECT_EQ(headers["From"], "Velmora Spiel für Forschung <velmora-platform@localhost>");
    EXPECT_THAT(mail, HasSubstr("From: =?UTF-8?B?")) << "a non-ASCII name travels encoded";
    EXPECT_EQ(headers["To"], "new@example.org");
    EXPECT_EQ(headers["Subject"], "Confirm your e-mail address for Velmora");
    EXPECT_THAT(headers["Message-ID"], testing::MatchesRegex("<[0-9a-f]+@localhost>"));
    EXPECT_EQ(headers["MIME-Version"], "1.0");
    EXPECT_EQ(headers["Content-Type"], "text/plain; charset=utf-8");

    // The matches point into `mail`, which therefore has to stay alive and unchanged as long as
    // link is used.
    std::smatch link;
    ASSERT_TRUE(std::regex_search(
        mail, link, std::regex(R"(http://127\.0\.0\.1:\d+(/user/email/confirm\?token=[0-9a-f]{64}))")))
        << mail;
    EXPECT_EQ(QueryText(s.server.Store(), "SELECT count(*) FROM email_confirmations WHERE token_digest = '" +
                                              std::string(link[1]).substr(27) + "'"),
              "0")
        << "the token is stored as a digest";
    HttpTestClient browser(s.server.BaseUrl());  // a browser sends no api-key
    // Group 1 is the path with its query but without host and port, so the request follows the
    // link as it was mailed.
    const auto page = browser.Get(link[1]);
    EXPECT_EQ(page.status, 200);
    EXPECT_THAT(page.body, HasSubstr("Your e-mail address is confirmed"));
    EXPECT_EQ(status("new@example.org")["confirmed"], true);
    EXPECT_EQ(browser.Get(link[1]).status, 404) << "single use";
    // A token of the right shape that was never issued gets the same 404 as a used one.
    EXPECT_EQ(browser.Get("/user/email/confirm?token=" + std::string(64, 'a')).status, 404);

    // Confirmed accounts get no further mail; an address without an account is not held up.
    s.Post(*client, "/user/email/sendConfirmEmail", {{"email", "new@example.org"}});
    // A default-made directory iterator marks the end, so the distance is the number of files:
    // still the one mail.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mailDir), {}), 1);
    EXPECT_EQ(status("anon-token@anonymous.velmora.invalid")["hasTimeLeft"], true);
}

TEST(AccountEndpoints, AfterTheGracePeriodAnUnconfirmedAccountHasNoTimeLeft) {
    // With a grace period of 0 the time is up as soon as the account exists, so the test needs no
    // sleep.
    AccountServer s(R"({"email_grace_seconds": 0})");
    s.AddUser("late@example.org");
    // Run directly because AddUser does not pass --confirmed.
    const auto confirmed = s.server.RunCommand({"user", "add", "--db", s.server.StoreLocation(), "--email",
                                                "done@example.org", "--password-stdin", "--confirmed"},
                                               "pw\n");
    ASSERT_EQ(confirmed.exitCode, 0) << confirmed.err;
    auto client = s.ClientFrom();
    const auto status = [&](const std::string& email) {
        return s.Post(*client, "/user/email/hasConfirmed", {{"email", email}}).Json();
    };
    EXPECT_EQ(status("late@example.org")["hasTimeLeft"], false);
    EXPECT_EQ(status("late@example.org")["confirmed"], false);
    EXPECT_EQ(status("done@example.org")["confirmed"], true);

    // The command has the effect of the mailed link without a token, and it folds the address as
    // the login does.
    const auto confirm = s.server.RunCommand(
        {"user", "confirm", "--db", s.server.StoreLocation(), "--email", "LATE@example.org"});
    EXPECT_EQ(confirm.exitCode, 0) << confirm.err;
    EXPECT_EQ(status("late@example.org")["confirmed"], true);
    const auto list = s.server.RunCommand({"user", "list", "--db", s.server.StoreLocation()});
    EXPECT_THAT(list.out, testing::ContainsRegex(R"(late@example\.org +yes)"));
    // Confirming an address that has no account fails with exit code 1.
    EXPECT_EQ(s.server.RunCommand({"user", "confirm", "--db", s.server.StoreLocation(), "--email", "x@y.z"})
                  .exitCode,
              1);
}

}  // namespace
