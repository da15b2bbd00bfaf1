// The consent endpoints and commands of the real executable, on a copy of the shipped forms.
#include "tests/platform_server/CsvReader.h"
#include "tests/support/HttpTestClient.h"
#include "tests/support/PlatformServerFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

using platform_server_test::ReadCsv;
using test_support::HttpFields;
using test_support::HttpTestClient;
using test_support::PlatformServerFixture;
using json = nlohmann::json;

namespace {

// Appended to a session token, this forms the e-mail under which an anonymous player's consent is
// looked up.
constexpr const char* kAnonymousSuffix = "@anonymous.velmora.invalid";

// The environment variable, read when the test runs, wins over the path fixed when the test was
// built. The forms are expected in a folder named consent beside the executable.
std::filesystem::path ShippedForms() {
    const char* executable = std::getenv("VELMORA_PLATFORM_EXECUTABLE");
    return std::filesystem::path(executable ? executable : VELMORA_PLATFORM_EXECUTABLE).parent_path() /
           "consent";
}

// A server on its own copy of the shipped forms, and one anonymous player signed in.
struct ConsentServer {
    // Members are initialised in the order they are declared, so the folder must stay ahead of the
    // server: OptionsFor reads its path while the server is being constructed.
    std::filesystem::path forms;
    PlatformServerFixture server;
    // Held by pointer because the client needs the server's address, which the constructor asks
    // for only after Start.
    std::unique_ptr<HttpTestClient> client;
    std::string token;

    static PlatformServerFixture::Options OptionsFor(const std::filesystem::path& forms) {
        PlatformServerFixture::Options options;
        options.extraConfig = json{{"consent_dir", forms.string()}}.dump();
        return options;
    }
    static std::filesystem::path CopyOfShippedForms() {
        // The process id keeps test programs running side by side apart, and the counter keeps
        // several servers within one process apart.
        const auto folder =
            std::filesystem::temp_directory_path() /
            ("velmora-consent-" + std::to_string(::getpid()) + "-" + std::to_string(++copies));
        // A folder left by an earlier process with the same id would make the copy fail on files
        // that already exist. The copy without options takes the files directly in the folder, not
        // those in subfolders.
        std::filesystem::remove_all(folder);
        std::filesystem::copy(ShippedForms(), folder);
        return folder;
    }
    inline static int copies = 0;

    // The order in the body matters: the server has to run before its address is known, and the
    // client must exist before Post can sign the anonymous player in.
    ConsentServer() : forms(CopyOfShippedForms()), server(OptionsFor(forms)) {
        server.Start();
        client = std::make_unique<HttpTestClient>(server.ApiRoot());
        token = Post("/user/anonLogin", {}).Json()["sessionToken"];
    }
    ~ConsentServer() { std::filesystem::remove_all(forms); }

    // The server's key goes along as a header with each form sent through here, so the tests only
    // deal with the fields.
    test_support::HttpReply Post(const std::string& path, const HttpFields& fields) {
        return client->PostForm(path, fields, {{"api-key", server.ApiKey()}});
    }
    json Forms(const std::string& language) {
        return Post("/consent/get", {{"gameId", "7"}, {"language", language}, {"useUnityHtml", "True"}})
            .Json();
    }
    // Asks about the fixture's own anonymous player, whose e-mail is built from the session token.
    // A failed request is reported but does not end the test. Only the JSON value true counts as
    // agreement, not the text "true" or the number 1.
    bool Agreed(const std::string& type, const std::string& language = "en") {
        const json reply = Post("/consent/hasConsented", {{"gameId", "7"},
                                                          {"email", token + kAnonymousSuffix},
                                                          {"language", language},
                                                          {"type", type}})
                               .Json();
        EXPECT_EQ(reply["status"], "success") << reply.dump();
        return reply["hasConsented"] == true;
    }
    // The game's compact "consents" text: one answer per box.
    json Update(const std::vector<std::pair<std::string, bool>>& boxes, const std::string& type,
                const std::string& sessionToken, const std::string& language = "en") {
        // One checked box tos_accept of type tos becomes
        // [{"name":"tos_accept","status":true,"required":false,"gameVersionId":7,"type":"tos"}].
        // The names are inserted without escaping, so they must not contain quotes or backslashes.
        // "required" is sent as false even for required boxes, so the server has to take that from
        // its own form.
        std::string consents = "[";
        for (const auto& [name, checked] : boxes) {
            // A length above one means that a box already follows the opening bracket, so a comma
            // is due.
            if (consents.size() > 1) consents += ",";
            consents += R"({"name":")" + name + R"(","status":)" + (checked ? "true" : "false") +
                        R"(,"required":false,"gameVersionId":7,"type":")" + type + R"("})";
        }
        consents += "]";
        return Post("/consent/update", {{"sessionToken", sessionToken},
                                        {"language", language},
                                        {"consents", consents},
                                        {"authType", "wp"},
                                        {"mturkId", ""}})
            .Json();
    }
    // Reads the records through the consents command instead of the database, so the command is
    // tested along the way. The first row is the header: with no answers stored the result has one
    // row.
    std::vector<std::vector<std::string>> Records() {
        const auto result = server.RunCommand({"consents", "--db", server.StoreLocation()});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return ReadCsv(result.out);
    }
};

}  // namespace

TEST(ConsentEndpoints, EachLanguageGetsItsFormsAndAMissingOneTheEnglish) {
    ConsentServer s;
    for (const std::string language : {"en", "da", "es", "de"}) {
        const json reply = s.Forms(language);
        ASSERT_EQ(reply["status"], "success") << reply.dump();
        for (const std::string type : {"account", "game", "tos"}) {
            // The reply holds one form per type, and each is checked for the requested language,
            // so a fallback to English would be noticed here.
            const json& form = reply["consents"][type];
            EXPECT_EQ(form["type"], type);
            EXPECT_EQ(form["language"], language);
            EXPECT_EQ(form["gameVersionId"], 7);
            EXPECT_EQ(form["showToUser"], true);
            EXPECT_FALSE(form["title"].get<std::string>().empty());
            EXPECT_FALSE(form["checkboxes"].empty());
        }
    }
    // The language field alone could be right while the text is not, so the titles are compared
    // too.
    EXPECT_NE(s.Forms("da")["consents"]["tos"]["title"], s.Forms("en")["consents"]["tos"]["title"]);
    // There is no French form. The reply still succeeds, but its language field says "en", so the
    // client can tell which text it was given.
    const json french = s.Forms("fr");
    EXPECT_EQ(french["status"], "success");
    EXPECT_EQ(french["consents"]["game"]["language"], "en");
    EXPECT_EQ(french["consents"]["game"]["title"], s.Forms("en")["consents"]["game"]["title"]);
}

TEST(ConsentEndpoints, RequiredBoxesDecideAndEveryAnswerIsANewRecord) {
    // Of the three boxes of this form game_research and game_age are required and game_quotes is
    // optional. The answers below vary them so that each step changes the outcome for one reason.
    ConsentServer s;
    EXPECT_FALSE(s.Agreed("game"));
    // A required box left unchecked: stored, but not agreed.
    EXPECT_EQ(s.Update({{"game_research", true}, {"game_age", false}, {"game_quotes", true}}, "game",
                       s.token)["status"],
              "success");
    EXPECT_FALSE(s.Agreed("game"));
    // Optional boxes unchecked: agreed.
    EXPECT_EQ(s.Update({{"game_research", true}, {"game_age", true}, {"game_quotes", false}}, "game",
                       s.token)["status"],
              "success");
    EXPECT_TRUE(s.Agreed("game"));
    EXPECT_FALSE(s.Agreed("account")) << "each form is agreed to on its own";
    // The latest answer counts.
    s.Update({{"game_research", false}, {"game_age", true}}, "game", s.token);
    EXPECT_FALSE(s.Agreed("game"));

    const auto rows = s.Records();
    ASSERT_EQ(rows.size(), 4u) << "a header and one record per answer";
    const auto& header = rows[0];
    // Finds a column by its header name, so the test does not depend on the column order. The name
    // must exist: an unknown one gives the position past the last column.
    const auto column = [&](const std::string& name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    // The digest belongs to the text of the form and not to the answer, so three different answers
    // to the same form must carry the same one.
    const std::string digest = rows[1][column("form_digest")];
    EXPECT_EQ(digest.size(), 64u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][column("form_type")], "game");
        EXPECT_EQ(rows[i][column("game_version_id")], "7");
        EXPECT_EQ(rows[i][column("language")], "en");
        EXPECT_EQ(rows[i][column("form_digest")], digest);
        EXPECT_FALSE(rows[i][column("user_id")].empty());
        EXPECT_FALSE(rows[i][column("received_at")].empty());
    }
    // The first answer left game_age unchecked, which gives "0". The second left only the optional
    // game_quotes unchecked, which gives "1".
    EXPECT_EQ(rows[1][column("required_checked")], "0");
    EXPECT_EQ(rows[2][column("required_checked")], "1");
    // Boxes the answer left out are kept as unchecked.
    EXPECT_EQ(json::parse(rows[3][column("boxes")]),
              json::parse(R"([{"name":"game_research","checked":false,"required":true},
                              {"name":"game_age","checked":true,"required":true},
                              {"name":"game_quotes","checked":false,"required":false}])"));
    // The database itself refuses to change or remove a record, whoever writes to it.
    EXPECT_FALSE(s.server.Store().Execute("UPDATE consent_records SET required_checked = 1"));
    EXPECT_FALSE(s.server.Store().Execute("DELETE FROM consent_records"));
    // Counted again because a refusal that still removed rows would go unnoticed otherwise: the
    // header and all three answers must remain.
    EXPECT_EQ(s.Records().size(), 4u);
}

TEST(ConsentEndpoints, AnswersNeedALiveSessionAndKnownBoxes) {
    ConsentServer s;
    // An empty token and one that was not issued get the same status, so neither counts as a
    // signed-in player.
    EXPECT_EQ(s.Update({{"tos_accept", true}}, "tos", "")["status"], "not_logged_in");
    EXPECT_EQ(s.Update({{"tos_accept", true}}, "tos", "0123456789abcdef")["status"], "not_logged_in");
    // Only "not a success" is required for an unknown box and an unknown form type, which leaves
    // the wording of the status open.
    EXPECT_NE(s.Update({{"no_such_box", true}}, "tos", s.token)["status"], "success");
    EXPECT_NE(s.Update({{"tos_accept", true}}, "privacy", s.token)["status"], "success");
    EXPECT_EQ(s.Records().size(), 1u) << "nothing refused is stored";
    // The server is stopped first, so nothing is added to the log while it is searched. The token
    // was sent in the requests above and must not show up in what the server wrote.
    s.server.Stop();
    EXPECT_EQ(s.server.Log().find(s.token), std::string::npos);
}

TEST(ConsentEndpoints, EditingAFormAsksAgainAfterARestart) {
    ConsentServer s;
    ASSERT_EQ(s.Update({{"tos_accept", true}}, "tos", s.token)["status"], "success");
    ASSERT_TRUE(s.Agreed("tos"));
    // Consent is kept per language as well as per type: agreeing to the English terms says nothing
    // about the Spanish ones.
    ASSERT_TRUE(s.Agreed("tos", "es") == false) << "the Spanish text is another form";
    // The restarted server may listen at another address, so the client is pointed at it again.
    // The session token is kept, since the player's e-mail is built from it and the next answer
    // needs the session to be still alive.
    s.server.Restart();
    s.client->SetBaseUrl(s.server.ApiRoot());
    EXPECT_TRUE(s.Agreed("tos")) << "the same text stays agreed";

    // One added word is enough to make this a different text. The title and the boxes stay as they
    // were, so the content alone must bring the question back.
    json edited = json::parse(std::ifstream(s.forms / "tos.en.json"));
    edited["content"] = edited["content"].get<std::string>() + " Updated.";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the restarted server reads it.
    std::ofstream(s.forms / "tos.en.json") << edited.dump(2);
    s.server.Restart();
    s.client->SetBaseUrl(s.server.ApiRoot());
    EXPECT_FALSE(s.Agreed("tos"));
    ASSERT_EQ(s.Update({{"tos_accept", true}}, "tos", s.token)["status"], "success");
    EXPECT_TRUE(s.Agreed("tos"));
    const auto rows = s.Records();
    ASSERT_EQ(rows.size(), 3u);
    const auto digest = std::find(rows[0].begin(), rows[0].end(), "form_digest") - rows[0].begin();
    // Each record keeps the digest of the text that was agreed to, so the older answer can still
    // be told from the one given to the edited form.
    EXPECT_NE(rows[1][static_cast<std::size_t>(digest)], rows[2][static_cast<std::size_t>(digest)]);
}

TEST(ConsentEndpoints, ABadFolderStopsTheStartNamingFileAndField) {
    // The server of this fixture is not started. It only lends its folder and its way of running
    // commands.
    PlatformServerFixture fixture;
    const auto bad = fixture.Directory() / "bad-consent";
    std::filesystem::copy(ShippedForms(), bad);
    // The expected text is a part of the error output that names the file at fault and, where
    // there is one, the field.
    struct Case {
        std::string file;
        std::string text;
        std::string expected;
    };
    // The second case counts boxes from zero, so the repeated name is reported at checkboxes[1].
    // The last file name has the right shape, which leaves the type "cookies" as the reason for
    // refusing it.
    const std::vector<Case> cases{
        {"game.en.json", R"({"title": "Game", "content": 3})", "game.en.json: \"content\" must be a text"},
        {"game.en.json",
         R"({"title": "Game", "content": "", "checkboxes": [{"name": "a", "label": "A"}, {"name": "a", "label": "B"}]})",
         "checkboxes[1]: \"name\" \"a\" is used twice"},
        {"tos.en.json", "{", "tos.en.json: not JSON"},
        {"cookies.en.json", R"({"title": "C", "content": ""})",
         "cookies.en.json: name must be TYPE.LANGUAGE.json"},
    };
    // Each case starts from a fresh copy. Otherwise the broken file of the case before would still
    // be there and could be the one reported.
    for (const Case& c : cases) {
        std::filesystem::remove_all(bad);
        std::filesystem::copy(ShippedForms(), bad);
        std::ofstream(bad / c.file) << c.text;
        // The checking command and the server must refuse the same folder with the same message.
        // Port 0 lets the system choose a free port, so this start cannot fail because a port is
        // taken.
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {"forms", "--consent", bad.string()},
                 {"serve", "--port", "0", "--db", (fixture.Directory() / "x.db").string(), "--consent",
                  bad.string()}}) {
            const auto result = fixture.RunCommand(args);
            EXPECT_EQ(result.exitCode, 1) << args[0] << " " << c.file;
            EXPECT_NE(result.err.find(c.expected), std::string::npos) << result.err;
        }
    }
    std::filesystem::remove_all(bad);
    std::filesystem::copy(ShippedForms(), bad);
    // English is what a missing language falls back to, so without the English account form there
    // would be nothing left to show for that type.
    std::filesystem::remove(bad / "account.en.json");
    const auto missing = fixture.RunCommand({"forms", "--consent", bad.string()});
    EXPECT_NE(missing.err.find("account.en.json: missing"), std::string::npos) << missing.err;
}

TEST(ConsentEndpoints, FormsCommandShowsWhatPlayersSeePerLanguage) {
    PlatformServerFixture fixture;
    // The forms are printed straight from the folder given, so no server has to run. Reading the
    // shipped folder itself, not a copy, ties the test to the text players get.
    const auto result = fixture.RunCommand({"forms", "--consent", ShippedForms().string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const std::string needle :
         {"== language da ==", "== language de ==", "== language en ==", "== language es ==",
          "[tos] Terms of use", "* I accept the terms of use."})
        EXPECT_NE(result.out.find(needle), std::string::npos) << needle;
}

TEST(ConsentEndpoints, AnAccountIsFoundByItsEmailAndAPanelWorkerByItsId) {
    ConsentServer s;
    // The account is added from the command line while the server is running on the same database.
    // The password is read from standard input, and the login below succeeds without the line
    // break, so the line end is not part of it.
    const auto added = s.server.RunCommand({"user", "add", "--db", s.server.StoreLocation(), "--email",
                                            "Cook@Example.org", "--password-stdin", "--confirmed"},
                                           "kitchen-safety-42\n");
    ASSERT_EQ(added.exitCode, 0) << added.err;
    const json login =
        s.Post("/user/login", {{"email", "cook@example.org"}, {"password", "kitchen-safety-42"}}).Json();
    ASSERT_EQ(login["status"], "success") << login.dump();
    // Unlike Agreed, this leaves the identity to the caller: an e-mail or a panel worker's id is
    // appended to the fixed question about the German terms.
    const auto agreed = [&](const HttpFields& who) {
        HttpFields fields{{"gameId", "7"}, {"language", "de"}, {"type", "tos"}};
        fields.insert(fields.end(), who.begin(), who.end());
        return s.Post("/consent/hasConsented", fields).Json()["hasConsented"] == true;
    };
    EXPECT_FALSE(agreed({{"email", "cook@example.org"}}));
    ASSERT_EQ(s.Update({{"tos_accept", true}}, "tos", login["sessionToken"], "de")["status"], "success");
    // Capitals and a trailing blank must lead to the same account, although it was added and
    // signed in with other spellings.
    EXPECT_TRUE(agreed({{"email", "COOK@example.org "}}));
    EXPECT_FALSE(s.Agreed("tos", "de")) << "another player's answer counts for nobody else";

    // Written out by hand because Update sends the sign-in type "wp" and an empty worker id, while
    // this answer needs both to be different.
    const std::string worker =
        R"([{"name":"tos_accept","status":true,"required":false,"gameVersionId":7,"type":"tos"}])";
    EXPECT_FALSE(agreed({{"email", ""}, {"auth_type", "mturk"}, {"mturk_id", "W123"}}));
    // The session token is empty, yet the answer is accepted: for a panel worker the id takes the
    // place of the session that other players need.
    EXPECT_EQ(s.Post("/consent/update", {{"sessionToken", ""},
                                         {"language", "de"},
                                         {"consents", worker},
                                         {"authType", "mturk"},
                                         {"mturkId", "W123"}})
                  .Json()["status"],
              "success");
    EXPECT_TRUE(agreed({{"email", ""}, {"auth_type", "mturk"}, {"mturk_id", "W123"}}));
    // The answer is tied to that one id, so another worker is still asked.
    EXPECT_FALSE(agreed({{"email", ""}, {"auth_type", "mturk"}, {"mturk_id", "W999"}}));
}

namespace {

TEST(PanelWorkerLogin, AnswersTheWorkerIdAndRefusesUnusableOnes) {
    ConsentServer s;
    const auto reply = s.Post("/user/mturkLogin", {{"mturkToken", "OSTREL4711"}});
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.Json()["status"], "success");
    EXPECT_EQ(reply.Json()["mturkUser"]["token"], "OSTREL4711");
    // The ids cover one that is missing, one with a line break inside and one that is a character
    // too long. The first has its own status, to tell a missing field from an unusable one.
    struct Case {
        std::string id;
        const char* status;
    };
    for (const auto& c : std::vector<Case>{
             {"", "missing_fields"},
             {"W1\nforged", "invalid_worker_id"},
             {std::string(256, 'w'), "invalid_worker_id"},
         }) {
        const auto refused = s.Post("/user/mturkLogin", {{"mturkToken", c.id}});
        EXPECT_EQ(refused.status, 400) << c.id;
        EXPECT_EQ(refused.Json()["status"], c.status) << c.id;
    }
    // The longest id accepted has 255 characters. Together with the refused 256 above, this pins
    // the limit from both sides.
    EXPECT_EQ(s.Post("/user/mturkLogin", {{"mturkToken", std::string(255, 'w')}}).status, 200);
}

}  // namespace
