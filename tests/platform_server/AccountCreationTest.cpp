// New accounts, password reset and profiles on the real executable: the game's endpoints, the
// mails they write and the pages their links open.
#include "tests/support/HttpTestClient.h"
#include "tests/support/PlatformServerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

using test_support::HttpFields;
using test_support::HttpReply;
using test_support::HttpTestClient;
using test_support::PlatformServerFixture;
using testing::HasSubstr;
using json = nlohmann::json;

namespace {

// Longer than the minimum of eight characters, and distinctive enough that finding it in the
// server's log could not be chance.
constexpr const char* kPassword = "Pantry-Safe-2041";

// Reads in binary mode so that line ends stay as written. A file that can't be opened gives an
// empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns the first column of the first row as text, so a count comes back as "1" and not as a
// number. It reads the server's database file directly, and read-only, so a check can't change
// what it looks at. No row, a NULL value and a statement that doesn't compile all give an empty
// string.
std::string QueryText(const std::filesystem::path& db, const std::string& sql) {
    sqlite3* handle = nullptr;
    sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr);
    std::string value;
    if (statement && sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // The text belongs to the statement, so it had to be copied into `value` before this call
    // frees it.
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return value;
}

// A running server together with the requests the tests repeat. Each object starts its own server,
// so a test begins without the accounts of another.
class Platform {
public:
    // The options go into `server` before the body starts it, because the configuration is read at
    // the start. If the start fails, the exception leaves this constructor and there is no object
    // to ask for the log.
    explicit Platform(std::string extraConfig = "") : server(Options(std::move(extraConfig))) {
        server.Start();
    }

    static PlatformServerFixture::Options Options(std::string extraConfig) {
        PlatformServerFixture::Options options;
        // Several tests search the log for passwords, addresses and tokens. Those searches mean
        // something only if requests are logged at all.
        options.logRequests = true;
        options.extraConfig = std::move(extraConfig);
        return options;
    }

    // Makes a new client for each request, so nothing is carried over between calls except what
    // the fields hold. `from` sets the loopback address the request comes from, which lets one
    // test act as several clients.
    HttpReply Post(const std::string& path, const HttpFields& fields, const std::string& from = "127.0.0.1") {
        HttpTestClient client(server.ApiRoot());
        client.SetSourceAddress(from);
        return client.PostForm(path, fields, {{"api-key", server.ApiKey()}});
    }
    // The defaults make a valid account, so a test passes only the value it is about. The display
    // name is fixed, and later checks expect it as the profile's nickname.
    HttpReply Create(const std::string& email, const std::string& password = kPassword,
                     const std::string& gender = "female", const std::string& year = "1990") {
        return Post("/user/new", {{"email", email},
                                  {"password", password},
                                  {"displayname", "Chef Ann"},
                                  {"birthYear", year},
                                  {"gender", gender},
                                  {"newsletterOptIn", "false"}});
    }
    // Returns the session token, or an empty string when the server answers with another status
    // than success, so a refused login can be checked with empty().
    std::string Login(const std::string& email, const std::string& password) {
        const json answer = Post("/user/login", {{"email", email}, {"password", password}}).Json();
        return answer["status"] == "success" ? answer["sessionToken"].get<std::string>() : "";
    }
    std::string SessionStatus(const std::string& token) {
        return Post("/user/loggedIn", {{"sessionToken", token}}).Json()["status"];
    }

    // The server writes its mails as files in a folder next to its database, which is how the
    // tests read them.
    std::filesystem::path MailDir() const { return server.DatabasePath().parent_path() / "platform-mail"; }
    // A missing folder counts as no mails.
    std::vector<std::string> Mails() const {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::exists(MailDir()))
            for (const auto& entry : std::filesystem::directory_iterator(MailDir()))
                files.push_back(entry.path());
        // Directory iteration has no fixed order, so the paths are sorted to give the same
        // sequence on each run.
        std::sort(files.begin(), files.end());
        std::vector<std::string> mails;
        for (const auto& file : files) mails.push_back(ReadAll(file));
        return mails;
    }
    // The path and query of the first link in `mail` that contains `marker`.
    static std::string LinkIn(const std::string& mail, const std::string& marker) {
        // Group 1 starts at the slash after the port and runs to the next white space, so the host
        // and port are dropped and the result can be passed to a client that already has the base
        // address. The iterator keeps a pointer to `pattern`, which must therefore outlive the
        // loop.
        std::smatch link;
        const std::regex pattern(R"(http://127\.0\.0\.1:\d+(/[^\s]*))");
        for (auto it = std::sregex_iterator(mail.begin(), mail.end(), pattern); it != std::sregex_iterator();
             ++it)
            if ((*it)[1].str().find(marker) != std::string::npos) return (*it)[1].str();
        return "";
    }

    // Public because tests also need the database path, the log and the command line runs.
    PlatformServerFixture server;
};

// Follows one account from the free address through creation, stored row and mail link to a first
// login.
TEST(AccountCreation, ACreatedAccountIsConfirmedFromItsMailAndThenSignsIn) {
    Platform p;
    EXPECT_EQ(p.Post("/user/email/taken", {{"email", "new@example.org"}}).Json(),
              json({{"status", "success"}, {"taken", false}}));
    const auto created = p.Create(" New@Example.org ");
    ASSERT_EQ(created.status, 200) << created.body;
    EXPECT_EQ(created.Json()["status"], "success");
    EXPECT_EQ(p.Post("/user/email/taken", {{"email", "NEW@example.org"}}).Json()["taken"], true);

    const std::string hash =
        QueryText(p.server.DatabasePath(), "SELECT password_hash FROM users WHERE email = 'new@example.org'");
    // A search from the end limited to position 0 is a test for a prefix: the result is 0 only if
    // the hash starts with the Argon2id marker.
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    // In SQL a NULL in any joined part makes the whole text NULL, which QueryText returns as
    // empty, so this one comparison shows that all three values were stored.
    EXPECT_EQ(QueryText(p.server.DatabasePath(),
                        "SELECT nickname || '/' || birth_year || '/' || gender FROM "
                        "user_profiles"),
              "Chef Ann/1990/female");

    // Asked before the link is opened, so the later answer of true can only come from the visit.
    EXPECT_EQ(p.Post("/user/email/hasConfirmed", {{"email", "new@example.org"}}).Json()["confirmed"], false);
    const auto mails = p.Mails();
    ASSERT_EQ(mails.size(), 1u);
    const std::string link = Platform::LinkIn(mails[0], "/user/email/confirm");
    ASSERT_FALSE(link.empty()) << mails[0];
    // The link is opened as a browser would open it, without the api-key header that Post adds.
    HttpTestClient browser(p.server.BaseUrl());
    const auto page = browser.Get(link);
    EXPECT_EQ(page.status, 200);
    EXPECT_THAT(page.body, HasSubstr("confirmed"));
    EXPECT_EQ(p.Post("/user/email/hasConfirmed", {{"email", "new@example.org"}}).Json()["confirmed"], true);
    EXPECT_FALSE(p.Login("new@example.org", kPassword).empty());

    // Read last, so it covers the creation, the confirmation and the login above.
    const std::string log = p.server.Log();
    EXPECT_EQ(log.find(kPassword), std::string::npos);
    EXPECT_EQ(log.find("new@example.org"), std::string::npos);
    EXPECT_EQ(log.find("Chef Ann"), std::string::npos);
}

// Each case breaks one rule and keeps the other values valid, so the status and message belong to
// that fault.
TEST(AccountCreation, RefusalsNameTheFaultAndStoreNothing) {
    Platform p;
    ASSERT_EQ(p.Create("taken@example.org").status, 200);
    struct Case {
        std::string email, password, gender, year;
        long http;
        std::string status;
        std::string message;
    };
    // "Seven77" has seven characters, one below the minimum. "19x0" is no number, while "1066" is
    // a number outside the accepted range; both get the same status. The taken address was created
    // above.
    for (const auto& c : std::vector<Case>{
             {"a@example.org", "Seven77", "female", "1990", 400, "password_too_short",
              "at least 8 characters"},
             {"b@example.org", "", "female", "1990", 400, "missing_fields", "\"password\""},
             {"not-an-address", kPassword, "female", "1990", 400, "invalid_email", "\"email\""},
             {"taken@example.org", kPassword, "female", "1990", 409, "email_taken", "exists already"},
             {"c@example.org", kPassword, "gender", "1990", 400, "invalid_field", "\"gender\""},
             {"d@example.org", kPassword, "female", "19x0", 400, "invalid_field", "\"birthYear\""},
             {"e@example.org", kPassword, "female", "1066", 400, "invalid_field", "\"birthYear\""},
         }) {
        const auto reply = p.Create(c.email, c.password, c.gender, c.year);
        EXPECT_EQ(reply.status, c.http) << c.email << " " << reply.body;
        EXPECT_EQ(reply.Json()["status"], c.status) << reply.body;
        EXPECT_THAT(reply.Json()["message"].get<std::string>(), HasSubstr(c.message));
    }
    // The one row left is the account made at the start, so none of the refused cases stored a
    // user or a profile.
    EXPECT_EQ(QueryText(p.server.DatabasePath(), "SELECT count(*) FROM users"), "1");
    EXPECT_EQ(QueryText(p.server.DatabasePath(), "SELECT count(*) FROM user_profiles"), "1");
    // Exactly eight characters is enough; an unset year and gender are allowed.
    EXPECT_EQ(p.Create("eight@example.org", "Eight888", "", "0").Json()["status"], "success");
}

// The limit is lowered to three by configuration, so the fourth check from one address is the
// first to be refused.
TEST(AccountCreation, EmailChecksAreThrottledPerClientAddress) {
    Platform p(R"({"email_taken_checks": 3})");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(
            p.Post("/user/email/taken", {{"email", "x" + std::to_string(i) + "@example.org"}}, "127.0.3.1")
                .Json()["status"],
            "success");
    // Asks about an address not used before, so the refusal depends on who asks and not on what is
    // asked.
    const auto refused = p.Post("/user/email/taken", {{"email", "y@example.org"}}, "127.0.3.1");
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.Json()["status"], "too_many_attempts");
    // The same question from another source address succeeds, which shows that the count is kept
    // for each client.
    EXPECT_EQ(p.Post("/user/email/taken", {{"email", "y@example.org"}}, "127.0.3.2").Json()["status"],
              "success");
    EXPECT_EQ(p.server.Log().find("y@example.org"), std::string::npos);
}

// The two answers must be equal byte for byte, or the caller could tell from them whether an
// account exists.
TEST(PasswordReset, AKnownAndAnUnknownAddressGetTheSameAnswerAndOnlyTheKnownOneAMail) {
    Platform p;
    ASSERT_EQ(p.Create("reset@example.org").status, 200);
    // With the folder gone, the count of one below stands for the reset mail alone. Without this
    // step it would be two.
    std::filesystem::remove_all(p.MailDir());  // the confirmation mail
    const auto known = p.Post("/user/password/sendResetEmail", {{"email", "Reset@example.org"}});
    const auto unknown = p.Post("/user/password/sendResetEmail", {{"email", "nobody@example.org"}});
    EXPECT_EQ(known.status, 200);
    EXPECT_EQ(known.body, unknown.body);
    EXPECT_EQ(known.Json()["status"], "success");
    const auto mails = p.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_THAT(mails[0], HasSubstr("To: reset@example.org"));
    const std::string link = Platform::LinkIn(mails[0], "action=reset-password");
    // MatchesRegex must match the whole text, so nothing may follow the 64 hex digits. As an
    // ASSERT it also guards the next line, where a shorter link would make the start position wrap
    // around.
    ASSERT_THAT(link, testing::MatchesRegex(R"(/login\?action=reset-password&token=[0-9a-f]{64})"));
    const std::string token = link.substr(link.size() - 64);
    // Looks for the mailed token itself in the digest column; a count of zero shows that it was
    // not stored as it was sent.
    EXPECT_EQ(QueryText(p.server.DatabasePath(),
                        "SELECT count(*) FROM password_resets WHERE token_digest = '" + token + "'"),
              "0")
        << "the token is kept as a digest only";
    // The reset is valid for 3600 seconds, one hour from its creation.
    EXPECT_EQ(QueryText(p.server.DatabasePath(), "SELECT expires_unix - created_unix FROM password_resets"),
              "3600");
    EXPECT_EQ(p.server.Log().find(token), std::string::npos);
}

// Gives each test a server with one signed-in account. The mail link is never opened here, so
// signing in does not depend on the confirmation.
class ProfileTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(p.Create("pro@example.org").status, 200);
        token = p.Login("pro@example.org", kPassword);
        ASSERT_FALSE(token.empty());
    }
    // The data travels as JSON text inside a form field, so numbers and texts keep their types
    // until the server checks them. The session is a parameter so that tests can also try ones
    // that must be refused.
    HttpReply Update(const json& data, const std::string& session) {
        return p.Post("/user/profile/update", {{"sessionToken", session}, {"userData", data.dump()}});
    }

    Platform p;
    std::string token;
};

TEST_F(ProfileTest, TheHolderOfALiveSessionReadsAndUpdatesTheProfile) {
    const auto options = p.Post("/user/profile/options", {{"sessionToken", token}}).Json();
    for (const char* kind : {"genders", "education", "employment", "countries", "nationality"})
        EXPECT_TRUE(options[kind].is_object() && !options[kind].empty()) << kind;
    EXPECT_EQ(options["genders"]["no-tell"], "Do not wish to tell");

    const json read = p.Post("/user/profile", {{"sessionToken", token}}).Json();
    ASSERT_EQ(read["status"], "success") << read;
    // Refers into `read`, which must stay alive as long as `profile` is used.
    const json& profile = read["userProfile"];
    EXPECT_TRUE(profile["ID"].is_number_integer());
    EXPECT_EQ(profile["email"], "pro@example.org");
    EXPECT_EQ(profile["nickname"], "Chef Ann");
    EXPECT_EQ(profile["user_login"], "Chef Ann");
    EXPECT_EQ(profile["birth_year"], "1990");
    EXPECT_EQ(profile["birth_day"], "") << "a part not given is empty, not 0";
    EXPECT_EQ(profile["profile_pic_url"], "");

    // The birth date goes in as numbers and is read back below as texts, for example 7 as "7".
    const json data = {{"first_name", "Ann"},    {"last_name", "Sørensen"}, {"nickname", "Ann S"},
                       {"postcode", "8000"},     {"city", "Aarhus"},        {"country", "DK"},
                       {"nationality", "DK"},    {"birth_day", 7},          {"birth_month", 3},
                       {"birth_year", 1991},     {"gender", "no-tell"},     {"education", "master"},
                       {"employment", "student"}};
    const auto updated = Update(data, token);
    ASSERT_EQ(updated.status, 200) << updated.body;
    EXPECT_EQ(updated.Json()["userProfile"]["last_name"], "Sørensen");
    // A separate read shows that the values were stored and not merely echoed in the update's
    // answer.
    const json again = p.Post("/user/profile", {{"sessionToken", token}}).Json()["userProfile"];
    EXPECT_EQ(again["city"], "Aarhus");
    EXPECT_EQ(again["birth_day"], "7");
    EXPECT_EQ(again["birth_year"], "1991");
    EXPECT_EQ(again["education"], "master");
    EXPECT_EQ(again["user_login"], "Chef Ann") << "not part of the update";
    const std::string log = p.server.Log();
    for (const char* value : {"Sørensen", "Aarhus", "8000"})
        EXPECT_EQ(log.find(value), std::string::npos) << value;
}

TEST_F(ProfileTest, OthersAndValuesOutsideTheStudysChoicesAreRefused) {
    // Kept as raw text, so the comparison after the refused updates notices a change in any part
    // of the answer.
    const auto before = p.Post("/user/profile", {{"sessionToken", token}}).body;
    struct Case {
        json data;
        std::string message;
    };
    // The third case puts a valid city next to a wrong education: if the server stored the good
    // part, the comparison with `before` would fail. The city of 101 letters is one over the limit
    // of 100.
    for (const auto& c : std::vector<Case>{
             {{{"gender", "robot"}},
              "\"gender\" must be one of the study's choices (no-tell, female, male, other)"},
             {{{"country", "Atlantis"}}, "\"country\" must be one of the study's choices"},
             {{{"city", "Aarhus"}, {"education", "wizardry"}}, "\"education\""},
             {{{"birth_month", 13}}, "\"birth_month\" must be 0 (not given) or from 1 to 12"},
             {{{"birth_day", "x"}}, "\"birth_day\" must be a whole number"},
             {{{"city", 5}}, "\"city\" must be a text"},
             {{{"city", std::string(101, 'a')}}, "at most 100 characters"},
             {{{"nickname", "a\nb"}}, "control characters"},
             {{{"password", "x"}}, "unknown member \"password\""},
         }) {
        const auto reply = Update(c.data, token);
        EXPECT_EQ(reply.status, 400) << reply.body;
        EXPECT_THAT(reply.Json()["message"].get<std::string>(), HasSubstr(c.message)) << reply.body;
    }
    // A lone brace is not complete JSON, so this request is refused before there are any members
    // to check.
    EXPECT_EQ(p.Post("/user/profile/update", {{"sessionToken", token}, {"userData", "{"}}).status, 400);
    EXPECT_EQ(p.Post("/user/profile", {{"sessionToken", token}}).body, before) << "nothing was stored";

    // Only a live session of the account itself.
    const std::string anonymous = p.Post("/user/anonLogin", {}).Json()["sessionToken"];
    // This session is opened and then logged out, which gives a token the server did issue but
    // must no longer accept.
    const auto revoked = p.Login("pro@example.org", kPassword);
    p.Post("/user/logout", {{"sessionToken", revoked}});
    struct Refusal {
        std::string session;
        long http;
        std::string status;
    };
    // The cases are no token, one of the right length that was never issued, a logged-out one and
    // a live anonymous one. The last gets 404 instead of 401 because the session is valid but has
    // no profile behind it.
    for (const auto& r : std::vector<Refusal>{{"", 401, "not_logged_in"},
                                              {std::string(64, 'a'), 401, "not_logged_in"},
                                              {revoked, 401, "not_logged_in"},
                                              {anonymous, 404, "no_profile"}}) {
        const auto read = p.Post("/user/profile", {{"sessionToken", r.session}});
        EXPECT_EQ(read.status, r.http) << read.body;
        EXPECT_EQ(read.Json()["status"], r.status);
        const auto update = Update({{"city", "Elsewhere"}}, r.session);
        EXPECT_EQ(update.status, r.http) << update.body;
    }
}

TEST(ProfileOptions, AStudysOwnFileReplacesTheBuiltInChoices) {
    // The process id in the name keeps test runs at the same time from sharing the folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("velmora-options-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "study-options.json";
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the server reads it.
    std::ofstream(file) << R"({"genders": {"f": "F", "m": "M"}, "education": {"none": "None"},
        "employment": {"any": "Any"}, "countries": {"DK": "Danmark"}, "nationality": {"DK": "Dansk"}})";
    const std::string config = R"({"profile_options": ")" + file.string() + "\"}";
    {
        // The block ends this server before the file is replaced for the second part.
        Platform p(config);
        const json answer = p.Post("/user/profile/options", {}).Json();
        EXPECT_EQ(answer["countries"], json({{"DK", "Danmark"}}));
        // "female" is a built-in choice but not in the file, so its refusal shows that the file
        // replaces the list and does not add to it.
        EXPECT_EQ(p.Create("f@example.org", kPassword, "female").Json()["status"], "invalid_field");
        EXPECT_EQ(p.Create("f@example.org", kPassword, "f").Json()["status"], "success");
    }
    std::ofstream(file) << R"({"genders": {"f": "F"}})";
    // Uses the bare fixture because Platform starts the server in its constructor: the exception
    // would leave no object whose log could be read.
    PlatformServerFixture broken(Platform::Options(config));
    EXPECT_THROW(broken.Start(), std::runtime_error);
    EXPECT_THAT(broken.Log(), HasSubstr("\"education\" is missing"));
    std::filesystem::remove_all(folder);
}

// First gives one account a profile, a consent, a session and a research row, then checks that the
// export holds them and what the deletion leaves of each.
TEST(PersonalData, ExportShowsEverythingKeptAndDeleteLeavesOnlyUnlinkedRowsAndConsentEvidence) {
    Platform p;
    ASSERT_EQ(p.Create("leaving@example.org").status, 200);
    const std::string token = p.Login("leaving@example.org", kPassword);
    ASSERT_EQ(p.Post("/user/profile/update", {{"sessionToken", token}, {"userData", R"({"city": "Aarhus"})"}})
                  .status,
              200);
    ASSERT_EQ(
        p.Post("/consent/update",
               {{"sessionToken", token},
                {"language", "en"},
                {"consents", R"([{"name":"tos_accept","status":true,"required":false,"gameVersionId":7,)"
                             R"("type":"tos"}])"},
                {"authType", "wp"},
                {"mturkId", ""}})
            .Json()["status"],
        "success");
    HttpTestClient research(p.server.ResearchRoot());
    const HttpFields key = {{"api-key", p.server.ApiKey()}};
    // The auth_token ties the research session to the account; that is how the row saved next
    // counts as this person's data in the export.
    const std::string researchToken =
        research.PostJson("generateSession", {{"game_id", "42"}, {"auth_token", token}}, key).Json()["token"];
    ASSERT_EQ(research
                  .PostJson("save",
                            {{"table_name", "UserAction"},
                             {"data", {{"uid", 1}}},
                             {"client_time", 1},
                             {"game_id", "42"},
                             {"session_token", researchToken}},
                            key)
                  .Json()["success"],
              true);

    const auto db = p.server.DatabasePath().string();
    // Runs the command on the database of the live server, with the address in other capitals than
    // at creation.
    const auto exported =
        p.server.RunCommand({"user", "export", "--db", db, "--email", "Leaving@example.org"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const json data = json::parse(exported.out);
    EXPECT_EQ(data["account"]["email"], "leaving@example.org");
    EXPECT_EQ(data["profile"]["city"], "Aarhus");
    EXPECT_EQ(data["profile"]["gender"], "female");
    ASSERT_EQ(data["consent_records"].size(), 1u);
    EXPECT_EQ(data["consent_records"][0]["form_type"], "tos");
    EXPECT_EQ(data["consent_records"][0]["boxes"][0]["checked"], true);
    // One login was made above, so there is one session, and it is still live.
    EXPECT_EQ(data["sign_in_sessions"], json({{"total", 1}, {"live", 1}}));
    EXPECT_EQ(data["research"]["sessions"], 1);
    EXPECT_EQ(data["research"]["rows"].size(), 1u) << data["research"];
    EXPECT_EQ(exported.out.find("$argon2id"), std::string::npos);
    const auto file = p.server.Directory() / "leaving.json";
    ASSERT_EQ(
        p.server.RunCommand({"user", "export", "--db", db, "--email", "leaving@example.org", "--out", file})
            .exitCode,
        0);
    // Exported personal data may be read and written by the file's owner only; the mask leaves out
    // the special mode bits.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Fetched now because the deletion clears the address, after which this query would find no
    // row.
    const std::string userId = QueryText(db, "SELECT id FROM users WHERE email = 'leaving@example.org'");
    const auto deleted =
        p.server.RunCommand({"user", "delete", "--db", db, "--email", "leaving@example.org"});
    ASSERT_EQ(deleted.exitCode, 0) << deleted.err;
    // The match holds iterators into deleted.out, so `deleted` must live as long as `tombstone` is
    // read. Group 1 is the whole identifier, including its "deleted-" prefix.
    std::smatch tombstone;
    ASSERT_TRUE(std::regex_search(deleted.out, tombstone, std::regex("tombstone (deleted-[0-9a-f]{32})")))
        << deleted.out;

    // The token was issued before the deletion and the server has not been restarted, so the
    // running server must notice the change itself.
    EXPECT_EQ(p.SessionStatus(token), "not_logged_in");
    EXPECT_TRUE(p.Login("leaving@example.org", kPassword).empty());
    EXPECT_EQ(p.server.RunCommand({"user", "export", "--db", db, "--email", "leaving@example.org"}).exitCode,
              1);
    EXPECT_EQ(p.Post("/user/email/taken", {{"email", "leaving@example.org"}}).Json()["taken"], false);
    // Counts rows that still hold an address or a hash instead of all rows, so a user row may
    // remain as long as both are NULL.
    EXPECT_EQ(
        QueryText(db, "SELECT count(*) FROM users WHERE email IS NOT NULL OR password_hash IS NOT NULL"),
        "0");
    EXPECT_EQ(QueryText(db, "SELECT count(*) FROM user_profiles"), "0");
    EXPECT_EQ(QueryText(db, "SELECT count(*) FROM user_sessions"), "0");
    // The research session may stay, but without the user id that linked it to the person.
    EXPECT_EQ(QueryText(db, "SELECT count(*) FROM sessions WHERE user_id IS NOT NULL"), "0");
    EXPECT_EQ(QueryText(db, "SELECT count(*) FROM user_action"), "1") << "research rows stay";
    // The evidence is untouched; its user is now known only by the tombstone.
    EXPECT_EQ(QueryText(db, "SELECT count(*) || ':' || user_id FROM consent_records"), "1:" + userId);
    // Ties the identifier printed by the command to the old user id, the same id the consent
    // record still carries.
    EXPECT_EQ(QueryText(db, "SELECT tombstone_id FROM user_tombstones WHERE user_id = " + userId),
              tombstone[1].str());
    const auto consents = p.server.RunCommand({"consents", "--db", db});
    ASSERT_EQ(consents.exitCode, 0) << consents.err;
    // The leading line break pins the match to the start of a line, so the 1 is the whole first
    // column and not the end of a longer number.
    EXPECT_THAT(consents.out, HasSubstr("\r\n1," + tombstone[1].str() + ",,tos,"))
        << "the export names the answer's person by the tombstone";
    EXPECT_EQ(p.server.Log().find("Aarhus"), std::string::npos);
    // The address may sign up again, as a new account.
    EXPECT_EQ(p.Create("leaving@example.org").Json()["status"], "success");
}

}  // namespace
