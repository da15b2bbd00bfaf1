// The study dashboard at /study as a researcher's browser meets it: refused while no researcher
// password is configured, a login that wants the password, its form token and this origin, the
// pages of a played run with every value escaped, and no token, key or password on any of them.
#include "platform_server/KnownTables.h"
#include "platform_server/PasswordHasher.h"
#include "platform_server/SecureTokens.h"
#include "platform_server/ZipArchive.h"
#include "tests/platform_server/InProcessServer.h"
#include "tests/platform_server/RawHttp.h"
#include "tests/support/HttpTestClient.h"
#include "tests/support/PlatformServerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

using platform_server_test::InProcessServer;
using platform_server_test::RawExchange;
using platform_server_test::RawReply;
using test_support::HttpTestClient;
using testing::HasSubstr;
using testing::Not;
using json = nlohmann::json;

namespace {

// Drives the study pages over raw HTTP and checks who may sign in, what the pages and the bundle
// show, and which secrets they leave out. A Browser keeps its cookies from one request to the
// next, so each new instance starts signed out. The Dashboard fixture starts a server with a
// password hash, and its Play fills the database through the save endpoint before a test signs in
// and reads the pages. The last tests go below the pages, to the store's row reading, the zip
// writer and the command that stores the password hash.
constexpr const char* kResearcherPassword = "Study-Lead-9021";
// Play adds the uid to this prefix, as in study-idem-7f3a-1. The text is distinctive enough to
// search the pages for it.
const std::string kIdempotencyKey = "study-idem-7f3a-";

// One browser: its cookies, sent back as a browser sends them to this origin.
class Browser {
public:
    explicit Browser(int port) : port(port) {}

    // Each line in headers must end with its own CRLF, because the blank line that closes the
    // request head follows directly.
    RawReply Get(const std::string& target, const std::string& headers = "") {
        return Exchange("GET " + target + " HTTP/1.1\r\n" + Head() + headers + "\r\n");
    }
    RawReply Post(const std::string& target, const std::string& body, const std::string& headers = "") {
        return Exchange("POST " + target + " HTTP/1.1\r\n" + Head() + headers +
                        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + body);
    }
    // The login form's token, from a fresh look at /study.
    std::string FormToken() {
        // Get stores a cookie that comes with the page, so the post that follows sends it along.
        // The page stays in a named variable because found points into its body until str() copies
        // the token out. A page without the login form gives an empty string.
        const RawReply page = Get("/study");
        std::smatch found;
        return std::regex_search(page.body, found, std::regex("name=\"form_token\" value=\"([0-9a-f]+)\""))
                   ? found[1].str()
                   : "";
    }
    RawReply LogIn(const std::string& password, const std::string& headers = "") {
        // Each attempt takes a new token from the same browser that posts it, so a test can call
        // LogIn several times in a row.
        const std::string token = FormToken();
        return Post("/study/login",
                    HttpTestClient::FormEncode({{"form_token", token}, {"password", password}}), headers);
    }
    bool Has(const std::string& cookie) const { return cookies.count(cookie) > 0; }

private:
    std::string Head() const {
        std::string head = "Host: 127.0.0.1:" + std::to_string(port) + "\r\nConnection: close\r\n";
        std::string jar;
        // Cookies a=1 and b=2 become "a=1; b=2". With no cookies the header is left out altogether
        // instead of being sent empty.
        for (const auto& [name, value] : cookies) jar += (jar.empty() ? "" : "; ") + name + "=" + value;
        return jar.empty() ? head : head + "Cookie: " + jar + "\r\n";
    }
    RawReply Exchange(const std::string& request) {
        RawReply reply = RawExchange(port, request);
        if (reply.Has("set-cookie")) {
            const std::string cookie = reply.Header("set-cookie");
            const auto equals = cookie.find('=');
            // The value lies between the first "=" and the first ";". For "id=ab; HttpOnly" these
            // are at 2 and 5, and 5 - 2 - 1 gives the two characters of "ab". Attributes are not
            // kept, so tests that check them read the set-cookie header itself.
            const std::string value = cookie.substr(equals + 1, cookie.find(';') - equals - 1);
            // A server clears a cookie by sending it with an empty value; dropping it here makes
            // Has return false again.
            if (value.empty())
                cookies.erase(cookie.substr(0, equals));
            else
                cookies[cookie.substr(0, equals)] = value;
        }
        return reply;
    }

    int port;
    std::map<std::string, std::string> cookies;
};

std::string Hash() {
    // Hashed once: each hash takes a few tens of milliseconds.
    static const std::string hash = platform_server::PasswordHasher::Hash(kResearcherPassword);
    return hash;
}

class Dashboard : public testing::Test {
protected:
    InProcessServer s{[](platform_server::ServerConfig& config) {
        config.studyPasswordHash = Hash();
        // A low limit lets a test reach the throttle with three wrong passwords.
        config.loginThrottleFailures = 3;
    }};
    // Declared after s, because members are built in order and the port is known only once the
    // server exists.
    Browser browser{s.Server().Port()};

    // A login that succeeds answers with a redirect, 303. A failed ASSERT here leaves only this
    // helper: the test is marked failed but goes on with its next line.
    void SignIn() { ASSERT_EQ(browser.LogIn(kResearcherPassword).status, 303); }

    // A run as the game stores it: user actions with the pid, then the checks' rows.
    std::string Play(const std::string& pid, const std::vector<json>& checks) {
        // All rows of the run are saved under this one token, which ties them to one session. It
        // is returned so that a test can search the pages for it.
        const std::string token = s.NewSessionToken();
        const std::vector<json> actions = {
            {{"uid", 1}, {"recipe_id", 0}, {"event_id", "GAME_START"}, {"pid", pid}},
            {{"uid", 2}, {"recipe_id", 7}, {"event_id", "RECIPE_START"}, {"pid", pid}},
            {{"uid", 3}, {"recipe_id", 7}, {"event_id", "APPLY_SOAP"}, {"pid", pid}},
        };
        // The actions go first, each with an idempotency key of its own. The checks follow without
        // a key and refer to an action by its uid.
        for (const json& row : actions)
            EXPECT_EQ(s.PostJson("/trelis/save", s.Envelope("UserAction", row, token),
                                 {{"Idempotency-Key", kIdempotencyKey + row["uid"].dump()}})
                          .status,
                      200);
        for (const json& row : checks)
            EXPECT_EQ(s.PostJson("/trelis/save", s.Envelope("IFSAEvent", row, token)).status, 200);
        return token;
    }
};

// The default configuration has no password hash. The pages, the bundle and the login then all
// answer 403, even with the server's own api-key, and the pages name the command that sets a
// password.
TEST(StudyDashboardOff, EveryPathIsRefusedWithoutAResearcherPasswordWhateverKeyComes) {
    InProcessServer s;
    Browser browser(s.Server().Port());
    for (const std::string path :
         {"/study", "/study/live", "/study/participant?session=1", "/study/bundle.zip"}) {
        const RawReply page = browser.Get(path, std::string("api-key: ") + InProcessServer::kApiKey + "\r\n");
        EXPECT_EQ(page.status, 403) << path;
        EXPECT_THAT(page.body, HasSubstr("no researcher password")) << path;
        EXPECT_THAT(page.body, HasSubstr("study-password --config")) << path;
    }
    const RawReply login = browser.Post("/study/login", "password=" + std::string(InProcessServer::kApiKey));
    EXPECT_EQ(login.status, 403);
    EXPECT_FALSE(login.Has("set-cookie"));
}

TEST_F(Dashboard, OnlyTheResearcherPasswordFromThisOriginWithItsFormTokenSignsIn) {
    // The status tells two refusals apart: 401 for a password that does not match, 403 for a
    // missing form token or a request from another origin. With withToken false the field is sent
    // empty.
    struct Case {
        const char* what;
        std::string password;
        std::string headers;
        bool withToken;
        int status;
    };
    // Two of these cases count as wrong passwords, and the fixture's limit is 3. Another one could
    // make the correct login further down answer 429.
    for (const Case& c : std::vector<Case>{
             {"the api-key as password", InProcessServer::kApiKey, "", true, 401},
             {"a wrong password", "Study-Lead-9022", "", true, 401},
             {"no form token", kResearcherPassword, "", false, 403},
             {"another site's page", kResearcherPassword, "Origin: http://evil.example\r\n", true, 403},
             {"a cross-site post", kResearcherPassword, "Sec-Fetch-Site: cross-site\r\n", true, 403},
         }) {
        // A new browser for each case keeps the cookies of one case out of the next.
        Browser other(s.Server().Port());
        const std::string token = other.FormToken();
        const RawReply reply = other.Post(
            "/study/login",
            HttpTestClient::FormEncode({{"form_token", c.withToken ? token : ""}, {"password", c.password}}),
            c.headers);
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_FALSE(other.Has("velmora_study")) << c.what;
        EXPECT_EQ(other.Get("/study/live").status, 401) << c.what;
    }
    // The api-key header opens nothing either.
    EXPECT_THAT(browser.Get("/study", std::string("api-key: ") + InProcessServer::kApiKey + "\r\n").body,
                HasSubstr("Researcher password"));

    // An Origin header is accepted when it names this server, so it must carry the same host and
    // port as the Host header that Browser sends.
    const RawReply login = browser.LogIn(
        kResearcherPassword, "Origin: http://127.0.0.1:" + std::to_string(s.Server().Port()) + "\r\n");
    ASSERT_EQ(login.status, 303);
    EXPECT_EQ(login.Header("location"), "/study");
    // Read from the reply, as the browser's jar keeps only the name and value and not the
    // attributes checked below.
    const std::string cookie = login.Header("set-cookie");
    EXPECT_THAT(cookie, HasSubstr("HttpOnly"));
    EXPECT_THAT(cookie, HasSubstr("SameSite=Strict"));
    EXPECT_THAT(cookie, Not(HasSubstr("Secure")));  // plain http on loopback
    EXPECT_EQ(browser.Get("/study/live").status, 200);

    // Behind TLS the cookie is Secure.
    Browser tls(s.Server().Port());
    // A proxy that ends TLS passes the request on as plain HTTP and names the outer scheme in this
    // header, so the cookie's Secure mark has to follow the header and not the connection.
    EXPECT_THAT(tls.LogIn(kResearcherPassword, "X-Forwarded-Proto: https\r\n").Header("set-cookie"),
                HasSubstr("; Secure"));

    // Logging out wants its own form token; then the pages want a login again.
    const std::string overview = browser.Get("/study").body;
    // The pattern starts at the logout form's action, so it takes that form's token and no other
    // on the page. overview is a named string because found points into it.
    std::smatch found;
    ASSERT_TRUE(std::regex_search(overview, found,
                                  std::regex("/study/logout\"><input type=\"hidden\" "
                                             "name=\"form_token\" value=\"([0-9a-f]+)\"")));
    // This token has the right alphabet but was not issued. The refusal must leave the session
    // alone, since the real token still has to log out on the next line.
    EXPECT_EQ(browser.Post("/study/logout", "form_token=" + std::string(64, 'a')).status, 403);
    EXPECT_EQ(browser.Post("/study/logout", "form_token=" + found[1].str()).status, 303);
    EXPECT_EQ(browser.Get("/study/live").status, 401);
}

TEST_F(Dashboard, LoginsAreThrottledAsThePlayersAre) {
    // Attempts 0, 1 and 2 use up the limit of 3 and are still answered 401. The fourth is refused
    // with 429 although its password is right, and it sets no session cookie.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(browser.LogIn("not-it-" + std::to_string(i)).status, 401);
    const RawReply refused = browser.LogIn(kResearcherPassword);
    EXPECT_EQ(refused.status, 429);
    EXPECT_FALSE(browser.Has("velmora_study"));
}

TEST_F(Dashboard, PagesShowARunsChecksWithEveryValueEscapedAndNoSecret) {
    // Contains the five characters that HTML text and attributes need escaped: both angle
    // brackets, the ampersand, and the double and single quote.
    const std::string pid = "<script>&\"'";
    const std::string token = Play(pid, {
                                            // Decided wrong, then right: the final decision counts.
                                            {{"subtype", 11},
                                             {"type", "WASH_HANDS_WITH_SOAP_BEFORE_STARTING_TO_COOK"},
                                             {"user_action_uid", 2},
                                             {"correct_handling", false}},
                                            {{"subtype", 11},
                                             {"type", "WASH_HANDS_WITH_SOAP_BEFORE_STARTING_TO_COOK"},
                                             {"user_action_uid", 3},
                                             {"correct_handling", true}},
                                            {{"subtype", 21},
                                             {"type", "RINSE_VEGETABLES_AND_FRUIT_BEFORE_PREPARING"},
                                             {"user_action_uid", 3},
                                             {"correct_handling", false}},
                                        });
    // An anonymous player's token is made only to be searched for among the secrets at the end.
    const std::string anonymous = s.PostJson("/user/anonLogin", json::object()).Json()["sessionToken"];
    ASSERT_FALSE(anonymous.empty());
    SignIn();

    // The same pid as the pages must print it, with the single quote in its numeric form.
    const std::string escaped = "&lt;script&gt;&amp;&quot;&#39;";
    const RawReply overview = browser.Get("/study");
    ASSERT_EQ(overview.status, 200);
    EXPECT_THAT(overview.body, HasSubstr(escaped));
    // One run of arm "unknown" (no study context row): 1 of 1 right on the first check, 0 of 1 on the second.
    EXPECT_THAT(overview.body, HasSubstr("Wash hands before cooking</td><td class=\"n\">100% <span "
                                         "class=\"muted\">(1/1)"));
    EXPECT_THAT(overview.body,
                HasSubstr("Rinse vegetables</td><td class=\"n\">0% <span class=\"muted\">(0/1)"));

    // Play's run is the only one with user actions here, so the highest session id in that table
    // is its own.
    const std::string session = s.Query("SELECT max(session_id) FROM user_action").at(0).at(0).value();
    const RawReply participant = browser.Get("/study/participant?session=" + session);
    ASSERT_EQ(participant.status, 200);
    EXPECT_THAT(participant.body, HasSubstr("Participant " + escaped));
    EXPECT_THAT(participant.body, HasSubstr("<th>recipe 7</th>"));
    EXPECT_THAT(participant.body,
                HasSubstr("Wash hands before cooking</td><td><span class=\"ok\">correct</span> "
                          "<span class=\"muted\">uid 3"));
    EXPECT_THAT(participant.body, HasSubstr("Rinse vegetables</td><td><span class=\"bad\">wrong</span>"));
    // Three user actions and three checks make the 6 rows, with both decisions on the first check
    // listed although only the last one counts.
    EXPECT_THAT(participant.body, HasSubstr("Rows in order (6)"));
    EXPECT_EQ(browser.Get("/study/participant?session=999999").status, 404);
    // The parameter decodes to "1 OR 1=1". It must be treated like an unknown session and not be
    // read as session 1 or as a condition.
    EXPECT_EQ(browser.Get("/study/participant?session=1%20OR%201=1").status, 404);

    const RawReply live = browser.Get("/study/live");
    EXPECT_THAT(live.body, HasSubstr("<meta http-equiv=\"refresh\" content=\"5\">"));
    EXPECT_THAT(live.body, HasSubstr("<td>ifsa_event</td><td class=\"n\">3</td>"));

    const RawReply bundle = browser.Get("/study/bundle.zip");
    ASSERT_EQ(bundle.status, 200);
    EXPECT_EQ(bundle.Header("content-type"), "application/zip");
    // A zip keeps its file names uncompressed in the headers, so they can be found in the raw
    // bytes.
    EXPECT_THAT(bundle.body, HasSubstr("velmora-export/ifsa_event.csv"));
    EXPECT_THAT(bundle.body, HasSubstr("velmora-export/checks.csv"));

    // Both session tokens are looked for as issued and as their digests. The last entry is the
    // prefix of an Argon2id hash and would catch one made from another password too.
    const std::vector<std::string> secrets = {InProcessServer::kApiKey,
                                              InProcessServer::kPointsKey,
                                              token,
                                              platform_server::SecureTokens::Digest(token),
                                              anonymous,
                                              platform_server::SecureTokens::Digest(anonymous),
                                              Hash(),
                                              "$argon2id$"};
    for (const auto* page : {&overview, &participant, &live, &bundle}) {
        // The raw pid must not appear anywhere, which shows that no place on a page skipped the
        // escaping seen above.
        EXPECT_THAT(page->body, Not(HasSubstr(pid)));
        for (const std::string& secret : secrets) EXPECT_THAT(page->body, Not(HasSubstr(secret))) << secret;
    }
    // The pages leave out key columns too (the bundle keeps a row's idempotency key for the analysts).
    for (const auto* page : {&overview, &participant, &live})
        EXPECT_THAT(page->body, Not(HasSubstr(kIdempotencyKey)));
}

TEST(StudyDashboardArms, ARunsArmIsItsStudyContextsStrategyAndUnknownWithoutOne) {
    auto schema = std::make_shared<platform_server::SchemaRegistry>();
    platform_server::RegisterKnownTables(*schema);
    // Registers the table by hand only if the known tables do not have it, so the class name is
    // not registered twice and the test works in both cases.
    if (!schema->FindByClassName("StudyContext"))
        schema->Register({"StudyContext",
                          "study_context",
                          {{"module_id", platform_server::ColumnType::Int32},
                           {"reminder_strategy", platform_server::ColumnType::Text},
                           {"sign_in_type", platform_server::ColumnType::Text}}});
    InProcessServer s([](platform_server::ServerConfig& config) { config.studyPasswordHash = Hash(); },
                      schema);
    // Stores one run in a session of its own: a study context row if an arm is given, then one
    // user action and one check on it whose correct_handling is the outcome.
    const auto play = [&](const std::optional<std::string>& arm, bool correct) {
        const std::string token = s.NewSessionToken();
        if (arm) {
            EXPECT_EQ(s.PostJson("/trelis/save",
                                 s.Envelope(
                                     "StudyContext",
                                     {{"module_id", 2}, {"reminder_strategy", *arm}, {"sign_in_type", "pid"}},
                                     token))
                          .status,
                      200);
        }
        EXPECT_EQ(s.PostJson("/trelis/save", s.Envelope("UserAction", {{"uid", 1}, {"recipe_id", 3}}, token))
                      .status,
                  200);
        EXPECT_EQ(
            s.PostJson(
                 "/trelis/save",
                 s.Envelope("IFSAEvent",
                            {{"subtype", 61}, {"user_action_uid", 1}, {"correct_handling", correct}}, token))
                .status,
            200);
    };
    // These four runs give Reminder 2 of 2 right, Control 0 of 1, and the run without a study
    // context 1 of 1.
    play("Reminder", true);
    play("Reminder", true);
    play("Control", false);
    play(std::nullopt, true);
    Browser browser(s.Server().Port());
    ASSERT_EQ(browser.LogIn(kResearcherPassword).status, 303);
    const std::string overview = browser.Get("/study").body;
    // Arms in name order: Control, Reminder, unknown.
    EXPECT_THAT(overview, HasSubstr("<tr><td>Control</td><td class=\"n\">1</td>"));
    EXPECT_THAT(overview, HasSubstr("<tr><td>Reminder</td><td class=\"n\">2</td>"));
    // Control and Reminder have 1 and 2 in the first number column, from runs whose context names
    // a sign-in type; together they make the 3 signed in below. The run without a context counts 0
    // there and 1 in the next column.
    EXPECT_THAT(overview, HasSubstr("<tr><td>unknown</td><td class=\"n\">0</td><td class=\"n\">1</td>"));
    // The cells follow the order of the arms, so 0/1 belongs to Control, 2/2 to Reminder and the
    // last 100% to unknown. Subtype 61 is the check shown under this label.
    EXPECT_THAT(overview, HasSubstr("Check doneness with a thermometer</td><td class=\"n\">0% <span "
                                    "class=\"muted\">(0/1)</span></td><td class=\"n\">100% <span "
                                    "class=\"muted\">(2/2)</span></td><td class=\"n\">100%"));
    // A run with a study context signed in as it says.
    EXPECT_THAT(overview, HasSubstr("<td>signed in</td><td class=\"n\">3</td>"));
}

TEST(StudyDashboardStore, ReadRowsPicksASessionsRowsTheNewestAndTheColumnsAsked) {
    InProcessServer s;
    const std::string first = s.NewSessionToken();
    const std::string second = s.NewSessionToken();
    // Odd uids go to the first session and even ones to the second, so the sessions hold 1, 3 and
    // 2, 4 with their rows interleaved.
    for (int uid = 1; uid <= 4; ++uid)
        ASSERT_EQ(
            s.PostJson("/trelis/save", s.Envelope("UserAction", {{"uid", uid}}, uid % 2 ? first : second))
                .status,
            200);
    platform_server::PlatformStore& store = s.Server().Store();
    const auto uids = [](const platform_server::TableRows& read) {
        std::vector<std::string> out;
        // The column is looked up by name, so the test does not depend on where the store puts
        // uid.
        const auto column = std::find(read.columns.begin(), read.columns.end(), "uid") - read.columns.begin();
        for (const auto& row : read.rows)
            out.push_back(row.at(static_cast<std::size_t>(column)).value_or("-"));
        return out;
    };
    // The first token's session was opened before the second's and so has the smaller id.
    const std::int64_t firstSession =
        std::stoll(s.Query("SELECT min(session_id) FROM user_action").at(0).at(0).value());
    struct Case {
        const char* what;
        // The fields are the session, the number of newest rows and the columns. No session means
        // all of them, 0 means no limit, and an empty column list means every column.
        platform_server::RowSelection selection;
        std::vector<std::string> uids;
    };
    // The limit counts within the chosen session: asking for 1 row of the first session gives uid
    // 3, although 4 is the newest in the table.
    for (const Case& c : std::vector<Case>{
             {"all", {}, {"1", "2", "3", "4"}},
             {"one session", {firstSession, 0, {}}, {"1", "3"}},
             {"the newest, oldest first", {std::nullopt, 3, {}}, {"2", "3", "4"}},
             {"a session's newest", {firstSession, 1, {}}, {"3"}},
             {"a session without rows", {firstSession + 100, 0, {}}, {}},
         })
        EXPECT_EQ(uids(store.ReadRows("user_action", c.selection)), c.uids) << c.what;
    platform_server::RowSelection picked;
    // A column the table does not have is skipped without an error, and the known ones still come
    // back.
    picked.columns = {"uid", "no_such_column", "session_id"};
    EXPECT_EQ(store.ReadRows("user_action", picked).columns, (std::vector<std::string>{"uid", "session_id"}));
    // A table without sessions has no rows of one; a name the database lacks is refused.
    EXPECT_TRUE(store.ReadRows("users", {firstSession, 0, {}}).rows.empty());
    // The quote and the dashes make this a different name from user_action, so it must be refused
    // as unknown and not reach the SQL text.
    EXPECT_THROW(store.ReadRows("user_action\" --", {}), platform_server::UnknownTableError);
}

TEST(StudyDashboardZip, ChecksumsAreTheStandardCrc32) {
    // The nine digits are the usual test input for CRC-32, and this is the published result for
    // them.
    EXPECT_EQ(platform_server::ZipArchive::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(platform_server::ZipArchive::Crc32(""), 0u);
    platform_server::ZipArchive archive;
    archive.Add("a.txt", "hello");
    const std::string bytes = archive.Finish();
    // Local header, the file, the central directory, and the end record naming one file.
    EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
    // With no archive comment the end record is the last 22 bytes. Its total number of files
    // starts at offset 10, which is 12 bytes before the end, and the low byte of it is 1 here.
    EXPECT_EQ(bytes.substr(bytes.size() - 22, 4), std::string("PK\x05\x06", 4));
    EXPECT_EQ(bytes[bytes.size() - 12], 1);
}

TEST(StudyDashboardCommand, StudyPasswordStoresAHashBesideTheOtherSettings) {
    test_support::PlatformServerFixture server;
    const auto config = server.Directory() / "study.json";
    // The unnamed stream closes at the end of this statement, so the whole file is on disk before
    // the command reads it.
    std::ofstream(config) << R"({"port": 5099, "login_throttle_failures": 4})";
    const auto shortOne =
        server.RunCommand({"study-password", "--config", config.string(), "--password-stdin"}, "short\n");
    // A password that is too short ends with exit code 1, while having no way to enter one, at the
    // end of this test, ends with 2.
    EXPECT_EQ(shortOne.exitCode, 1);
    const auto made = server.RunCommand({"study-password", "--config", config.string(), "--password-stdin"},
                                        std::string(kResearcherPassword) + "\n");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // Both output streams are searched, since the password must not be echoed in a message either.
    EXPECT_THAT(made.out + made.err, Not(HasSubstr(kResearcherPassword)));
    std::ifstream in(config);
    std::stringstream text;
    text << in.rdbuf();
    const json stored = json::parse(text.str());
    // The command rewrites the file that held these two settings, so they must come through with
    // their values unchanged.
    EXPECT_EQ(stored["port"], 5099);
    EXPECT_EQ(stored["login_throttle_failures"], 4);
    // Hashes of this kind are salted, so two of the same password differ; the stored one is
    // verified instead of compared with Hash().
    EXPECT_TRUE(platform_server::PasswordHasher::Verify(stored["study_password_hash"], kResearcherPassword));
    struct stat info {};
    ASSERT_EQ(stat(config.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode. What remains must be 0600, read and write
    // for the owner alone, as the file now holds the hash.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Without a terminal and without --password-stdin it says how.
    EXPECT_EQ(server.RunCommand({"study-password", "--config", config.string()}).exitCode, 2);
}

}  // namespace
