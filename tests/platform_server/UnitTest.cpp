// The pieces under the HTTP front, tested on their own.
#include "platform_server/ApiKeyVerifier.h"
#include "platform_server/CsvWriter.h"
#include "platform_server/FieldReader.h"
#include "platform_server/FormBody.h"
#include "platform_server/HttpRouter.h"
#include "platform_server/JsonText.h"
#include "platform_server/KnownTables.h"
#include "platform_server/PlatformStore.h"
#include "platform_server/RequestError.h"
#include "platform_server/SchemaRegistry.h"
#include "platform_server/ServerConfig.h"
#include "tests/platform_server/CsvReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace platform_server;
using platform_server_test::ReadCsv;
using ::testing::HasSubstr;

// Pins the class name, table name and column count of the known tables. Adding or dropping a
// column in a registration means changing the count here as well.
TEST(KnownTables, MapClassNamesToTables) {
    SchemaRegistry registry;
    RegisterKnownTables(registry);
    struct Case {
        const char* className;
        const char* table;
        std::size_t columns;
    };
    // Class names are matched letter for letter. "DistrationState" is the registered key for
    // distraction_state, and the lookup of "DistractionState" further down has to find nothing, so
    // tidying a spelling on one side breaks the mapping.
    for (const auto& c : std::vector<Case>{
             {"UserAction", "user_action", 14},
             {"AppSettings", "app_settings", 3},
             {"Feedback", "feedback", 4},
             {"TrelisState", "trelis_state", 6},
             {"LocationState", "location_state", 11},
             {"FoodState", "food_state", 11},
             {"ObjectState", "object_state", 10},
             {"DistrationState", "distraction_state", 10},
             {"IFSAEvent", "ifsa_event", 4},
             {"ReminderEvent", "reminder_event", 4},
         }) {
        const auto* table = registry.FindByClassName(c.className);
        // An assertion rather than an expectation, because the next lines dereference the pointer.
        ASSERT_NE(table, nullptr) << c.className;
        EXPECT_EQ(table->tableName, c.table);
        EXPECT_EQ(table->columns.size(), c.columns) << c.className;
    }
    // Rows travel under their class name; the table name is not an alias.
    EXPECT_EQ(registry.FindByClassName("user_action"), nullptr);
    EXPECT_EQ(registry.FindByClassName("DistractionState"), nullptr);
    const auto* food = registry.FindByClassName("FoodState");
    // Checks the position as well as the name: this must be the fourth column, just as the
    // ObjectState check below wants its column last and the Feedback check wants its column
    // second.
    EXPECT_EQ(food->columns[3].name, "contaminiated_since");
    EXPECT_EQ(registry.FindByClassName("ObjectState")->columns.back().name, "loaction_contaminated");
    EXPECT_EQ(registry.FindByClassName("Feedback")->columns[1].name, "feecback_type");
}

// Registration has to throw for names that are malformed, reserved or already used. Several rows
// differ from the taken name only in letter case ("Session_Id", "a" beside "A", "USER_ACTION"),
// which fixes that clashes are found without regard to case.
TEST(SchemaRegistry, RefusesNamesThatCouldNotBeSafeIdentifiers) {
    struct Case {
        TableDefinition table;
        const char* why;
    };
    for (const auto& c : std::vector<Case>{
             {{"Bad Name", "bad", {}}, "not a plain identifier"},
             {{"Good", "bad\"; DROP TABLE x; --", {}}, "not a plain identifier"},
             {{"Good", "1table", {}}, "not a plain identifier"},
             {{"Good", "sessions", {}}, "reserved"},
             {{"Good", "SQLITE_master", {}}, "reserved"},
             {{"Good", "good", {{"id", ColumnType::Int32}}}, "clashes"},
             {{"Good", "good", {{"Session_Id", ColumnType::Int32}}}, "clashes"},
             {{"Good", "good", {{"a", ColumnType::Int32}, {"A", ColumnType::Text}}}, "twice"},
             {{"Good", "good", {{"a-b", ColumnType::Int32}}}, "not a plain identifier"},
             {{"UserAction", "other", {}}, "twice"},
             {{"Other", "USER_ACTION", {}}, "twice"},
         }) {
        // A new registry for each row, so one case cannot cause the clash another is meant to
        // show. The known tables must be in it, because the last two rows collide with UserAction
        // and user_action.
        SchemaRegistry registry;
        RegisterKnownTables(registry);
        try {
            // If the table is accepted, control goes on to the failure line; if it is refused, the
            // reason must contain the expected phrase, so a refusal on other grounds does not
            // pass.
            registry.Register(c.table);
            ADD_FAILURE() << "registered " << c.table.className << "/" << c.table.tableName;
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.why)) << c.table.tableName;
        }
    }
}

// Fields are compared as an ordered list, so "b=2&a=1" must keep b in front of a.
TEST(ServerFormBody, DecodesFieldsInOrder) {
    using Fields = FormBody::Fields;
    struct Case {
        std::string body;
        Fields expected;
    };
    // The rows fix the splitting rules. A plus becomes a space before percent escapes are decoded,
    // so "a+b%20c%2B" gives "a b c+" with the escaped plus intact. Only the first equals sign
    // separates, so "k=a=b" has the value "a=b". A name without one gets an empty value, and empty
    // pieces between ampersands are dropped.
    for (const auto& c : std::vector<Case>{
             {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
             {"b=2&a=1", {{"b", "2"}, {"a", "1"}}},
             {"x=a+b%20c%2B", {{"x", "a b c+"}}},
             {"data=%7B%22k%22%3A1%7D", {{"data", "{\"k\":1}"}}},
             {"flag&empty=", {{"flag", ""}, {"empty", ""}}},
             {"&&a=1&", {{"a", "1"}}},
             {"t=%C3%BC", {{"t", "\xC3\xBC"}}},
             {"k=a=b", {{"k", "a=b"}}},
             {"", {}},
         })
        EXPECT_EQ(FormBody::Parse(c.body), c.expected) << c.body;
    // The first three are bad or cut-off escapes. The rest decode to bytes that are not valid
    // UTF-8: a stray 0xFF, a lead byte with nothing after it, an overlong form and a surrogate.
    // "%C3=1" shows that names are checked as well as values.
    for (const char* broken : {"a=%zz", "a=%4", "a=%", "a=%ff", "%C3=1", "a=%C0%AF", "a=%ED%A0%80"})
        EXPECT_THROW(FormBody::Parse(broken), RequestError) << broken;
}

TEST(ServerJsonText, CapsNestingAndNamesTheFault) {
    // The outer object, the array and the inner object make 3; the four brackets inside the string
    // do not count.
    EXPECT_EQ(JsonText::Depth(R"({"a":[1,{"b":"[[[["}]})"), 3);
    // The escaped quote does not end the string, so the two brackets after it are still text and
    // the depth stays 0.
    EXPECT_EQ(JsonText::Depth(R"("\"[[")"), 0);
    // 64 levels are the most that parse. The next block adds one more and must be refused for its
    // nesting, although the JSON itself is well formed.
    EXPECT_NO_THROW(JsonText::Parse(std::string(64, '[') + std::string(64, ']'), "x"));
    try {
        JsonText::Parse(std::string(65, '[') + std::string(65, ']'), "the body");
        ADD_FAILURE();
    } catch (const RequestError& e) {
        EXPECT_THAT(e.what(), HasSubstr("nested"));
    }
    try {
        // The second argument is the label used in the message, so the sender learns which part
        // was broken without seeing its content.
        JsonText::Parse("{\"secret\": oops", "\"data\"");
        ADD_FAILURE();
    } catch (const RequestError& e) {
        EXPECT_THAT(e.what(), HasSubstr("\"data\" is not valid JSON"));
        EXPECT_THAT(e.what(), ::testing::Not(HasSubstr("secret")));  // the input is not echoed
    }
}

TEST(ServerFieldReader, TakesFormTextsAndJsonValuesAlike) {
    // Holds the same kinds of value twice, once as JSON and once as text: 7 beside "-12", 1.5
    // beside "3,25" and "2.5", true beside "False". Form posts carry only texts, so the reader has
    // to take both.
    const nlohmann::json object{{"i", 7},           {"is", "-12"}, {"f", 1.5},      {"fs", "3,25"},
                                {"fd", "2.5"},      {"b", true},   {"bs", "False"}, {"e", ""},
                                {"o", "{\"k\":1}"}, {"bad", "1x"}, {"n", nullptr}};
    // The prefix is put before the field name in messages, so a fault in "bad" is reported as
    // "p.bad".
    FieldReader fields(object, "p.");
    EXPECT_EQ(fields.RequiredInteger("i"), 7);
    EXPECT_EQ(fields.RequiredInteger("is"), -12);
    EXPECT_DOUBLE_EQ(*fields.OptionalNumber("f"), 1.5);
    // A comma is accepted as the decimal sign: "3,25" reads as 3.25, the same as a point would
    // give.
    EXPECT_DOUBLE_EQ(*fields.OptionalNumber("fs"), 3.25);
    EXPECT_DOUBLE_EQ(*fields.OptionalNumber("fd"), 2.5);
    EXPECT_EQ(fields.OptionalBool("b"), true);
    EXPECT_EQ(fields.OptionalBool("bs"), false);
    // An empty text counts as no value for an optional number, and a JSON null below counts as no
    // text; neither is an error.
    EXPECT_EQ(fields.OptionalInteger("e"), std::nullopt);
    EXPECT_EQ(fields.OptionalText("n"), std::nullopt);
    // The field holds an object written as text, so it is parsed before "k" can be looked up.
    EXPECT_EQ(fields.RequiredObject("o").at("k"), 1);

    // Runs one read and returns the text of its refusal, checking on the way that the status is
    // 400. A read that does not throw yields "no error", which then shows up in the failed
    // comparison.
    auto message = [&](auto read) {
        try {
            read();
        } catch (const RequestError& e) {
            EXPECT_EQ(e.status, 400);
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // "1x" starts with a digit, but the whole text has to be a number; reading just the 1 would
    // hide a damaged value.
    EXPECT_EQ(message([&] { fields.RequiredInteger("bad"); }), "\"p.bad\" must be a whole number");
    EXPECT_EQ(message([&] { fields.RequiredInteger("missing"); }), "\"p.missing\" is missing");
    // Conversion goes one way: a text may stand for a number, but the JSON number 7 is not turned
    // into a text.
    EXPECT_EQ(message([&] { fields.RequiredText("i"); }), "\"p.i\" must be a text");
    EXPECT_EQ(message([&] { fields.OptionalBool("is"); }), "\"p.is\" must be true or false");
    EXPECT_EQ(message([&] { fields.RequiredObject("f"); }), "\"p.f\" must be a JSON object");
    EXPECT_EQ(message([&] { fields.OptionalNumber("bad"); }), "\"p.bad\" must be a number");
}

// The path decides which of the two keys counts, and neither key opens the other's path.
TEST(ApiKeyVerifier, PicksTheKeyByPath) {
    ApiKeyVerifier keys("General0000Key16", "Points00000000Key19");
    struct Case {
        const char* path;
        const char* key;
        bool accepted;
    };
    // The near misses fix an exact comparison: other letter case, one character short, one
    // trailing space and an empty key all fail.
    for (const auto& c : std::vector<Case>{
             {"/trelis/save", "General0000Key16", true},
             {"/trelis/save", "Points00000000Key19", false},
             {"/trelis/save", "general0000key16", false},
             {"/trelis/save", "General0000Key1", false},
             {"/trelis/save", "General0000Key16 ", false},
             {"/trelis/save", "", false},
             {"/orv_points/add", "Points00000000Key19", true},
             {"/orv_points/add", "General0000Key16", false},
         })
        EXPECT_EQ(keys.Accepts(c.path, c.key), c.accepted) << c.path << " " << c.key;

    // An empty points key closes the points path. The empty key sent here equals the configured
    // one and still must not match, and the general key does not step in for it.
    ApiKeyVerifier generalOnly("General0000Key16", "");
    EXPECT_FALSE(generalOnly.Accepts("/orv_points/add", ""));
    EXPECT_FALSE(generalOnly.Accepts("/orv_points/add", "General0000Key16"));
}

TEST(HttpRouter, FindsRoutesBelowTheApiRoot) {
    // Routes are added without the root, and requests must carry it: "/trelis/save" is found as
    // "/api/trelis/save" and not by its bare name.
    HttpRouter router("/api");
    router.Add("POST", "/trelis/save", AnswerShape::ServerResponse,
               [](const ServiceRequest&) { return ServiceAnswer{}; });
    struct Case {
        const char* method;
        const char* path;
        bool route;
        bool known;
    };
    // The two flags keep a wrong method apart from an unknown path: GET on the saved route finds
    // no route but a known path. Repeated and trailing slashes make no difference, while
    // "/apitrelis/save" fails because the root must end at a slash.
    for (const auto& c : std::vector<Case>{
             {"POST", "/api/trelis/save", true, true},
             {"POST", "//api//trelis/save/", true, true},
             {"GET", "/api/trelis/save", false, true},
             {"POST", "/trelis/save", false, false},
             {"POST", "/apitrelis/save", false, false},
             {"POST", "/api/trelis/saves", false, false},
         }) {
        const auto match = router.Find(c.method, c.path);
        EXPECT_EQ(match.route != nullptr, c.route) << c.method << " " << c.path;
        EXPECT_EQ(match.pathKnown, c.known) << c.method << " " << c.path;
    }
}

TEST(HttpRouter, TurnsFailuresIntoTheEndpointsShape) {
    HttpRouter router("");
    // One handler refuses the request and the other fails in the store, each under a different
    // answer shape, so the test covers both how exceptions map to a status and how the body is
    // laid out.
    router.Add("POST", "/refuse", AnswerShape::Status,
               [](const ServiceRequest&) -> ServiceAnswer { throw RequestError::BadRequest("no \"x\""); });
    router.Add("POST", "/store", AnswerShape::ServerResponse,
               [](const ServiceRequest&) -> ServiceAnswer { throw StoreError("disk full at /secret/path"); });
    ServiceRequest request;
    // Find returns a null route for an unknown path; dereferencing it is fine here only because
    // both routes were added just above.
    const auto refused = router.Invoke(*router.Find("POST", "/refuse").route, request);
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.body["status"], "error");
    EXPECT_EQ(refused.body["success"], false);
    // A refusal's own text reaches the client unchanged, quotes included.
    EXPECT_EQ(refused.body["message"], "no \"x\"");
    const auto failed = router.Invoke(*router.Find("POST", "/store").route, request);
    // A store failure answers 503 with a text of its own. The exception's message may name paths
    // on the server's disk, so it must not reach the client.
    EXPECT_EQ(failed.status, 503);
    EXPECT_EQ(failed.body["success"], false);
    EXPECT_THAT(failed.body["message"].get<std::string>(), ::testing::Not(HasSubstr("secret")));
}

TEST(ServerCsvWriter, QuotesWhatRfc4180Requires) {
    struct Case {
        std::optional<std::string> field;
        std::string written;
    };
    // Commas, quotes, line feeds and carriage returns each force quoting, and a quote inside is
    // doubled: say "hi" becomes "say ""hi""".
    for (const auto& c : std::vector<Case>{
             {"plain", "plain"},
             {"a,b", "\"a,b\""},
             {"say \"hi\"", "\"say \"\"hi\"\"\""},
             {"two\nlines", "\"two\nlines\""},
             {"cr\rx", "\"cr\rx\""},
             {"", ""},
             {std::nullopt, ""},
         }) {
        std::ostringstream out;
        // The fixed first column means the field under test always follows a comma, so an empty
        // one is still visible as "x,".
        CsvWriter(out).WriteRow({std::string("x"), c.field});
        EXPECT_EQ(out.str(), "x," + c.written + "\r\n");
        // Reading back gives the original text. A missing value is the exception: it is written
        // like an empty text and comes back as one.
        EXPECT_EQ(ReadCsv(out.str()), (std::vector<std::vector<std::string>>{{"x", c.field.value_or("")}}));
    }
    std::ostringstream lone;
    // A row with a single empty field could be mistaken for a blank line and skipped; it has to
    // come back as one row.
    CsvWriter(lone).WriteRow({std::string()});
    EXPECT_EQ(ReadCsv(lone.str()).size(), 1u);
}

TEST(ServerConfig, LayersFileEnvironmentAndChecks) {
    ServerConfig config;
    // Several values are changed on the way in: "api//v1/" becomes "/api/v1", and 0.5 milliseconds
    // become 500 microseconds. The name starting with an underscore is accepted although it is no
    // setting.
    config.ApplyJson(R"({"api_key": "FileKey000000016", "retired_versions": [3, 4], "max_body_bytes": 4096,
                         "api_root_path": "api//v1/", "group_commit_wait_ms": 0.5, "_note": "ignored"})",
                     "test.json");
    // The server's own variable wins over the one it shares with the game.
    const std::map<std::string, std::string> environment{{"VELMORA_PLATFORM_API_KEY", "EnvKey0000000016"},
                                                         {"VELMORA_API_KEY", "GameKey000000016"},
                                                         {"VELMORA_POINTS_API_KEY", "SharedPointsKey0019"},
                                                         {"VELMORA_PLATFORM_BLACKLISTED_VERSIONS", "9, 10"}};
    // The lookup is handed in as a function, so the test never touches the process environment. An
    // empty optional means the variable is not set.
    config.ApplyEnvironment([&](const char* name) -> std::optional<std::string> {
        auto found = environment.find(name);
        return found == environment.end() ? std::nullopt : std::optional<std::string>(found->second);
    });
    config.Validate();
    // Three sources offer a key here, and the order is the server's own variable, then the file;
    // the shared game variable loses to the former.
    EXPECT_EQ(config.apiKey, "EnvKey0000000016");
    // Only the shared points variable is set, so this one is taken from there.
    EXPECT_EQ(config.pointsApiKey, "SharedPointsKey0019");
    // The environment says nothing about retired versions, so the file's list stays; the
    // blacklisted ones come from a comma-separated text in which the blank is ignored.
    EXPECT_EQ(config.retiredVersions, (std::set<std::int64_t>{3, 4}));
    EXPECT_EQ(config.blacklistedVersions, (std::set<std::int64_t>{9, 10}));
    EXPECT_EQ(config.maxBodyBytes, 4096u);
    EXPECT_EQ(config.apiRootPath, "/api/v1");
    EXPECT_EQ(config.groupCommitWaitMicroseconds, 500);
    // The searched text is the tail of the key in force, so this would catch a description that
    // masks only the beginning.
    EXPECT_THAT(config.Describe(), ::testing::Not(HasSubstr("Key0000000016")));

    struct Case {
        std::string json;
        std::string error;
    };
    // These faults are found while the file is being applied, before Validate. Unknown names are
    // refused so that a mistyped setting cannot pass unnoticed, and types are not converted: the
    // text "80" is no port.
    for (const auto& c : std::vector<Case>{
             {R"({"api_kee": "x"})", "unknown setting \"api_kee\""},
             {R"({"api_key": 5})", "must be a text"},
             {R"({"retired_versions": ["7"]})", "whole numbers"},
             {R"({"port": "80"})", "whole number"},
             {R"({"group_commit_wait_ms": 150})", "from 0 to 100"},
             {R"([1])", "JSON object"},
             {R"({"api_key": )", "not valid JSON"},
         }) {
        ServerConfig bad;
        try {
            bad.ApplyJson(c.json, "bad.json");
            ADD_FAILURE() << c.json;
        } catch (const ConfigError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.error)) << c.json;
        }
    }
    // Each function spoils one field, and Validate has to notice it: no key, a key with a space, a
    // body limit of 10 bytes, a port above 65535, a root path with a space.
    for (auto breakIt : std::vector<std::function<void(ServerConfig&)>>{
             [](ServerConfig& c) { c.apiKey.clear(); },
             [](ServerConfig& c) { c.apiKey = "has space"; },
             [](ServerConfig& c) { c.maxBodyBytes = 10; },
             [](ServerConfig& c) { c.port = 70000; },
             [](ServerConfig& c) { c.apiRootPath = "/a b"; },
         }) {
        ServerConfig broken;
        // A valid key first; with none set, Validate would throw for the key alone and the other
        // cases would prove nothing.
        broken.apiKey = "GoodKey000000016";
        breakIt(broken);
        EXPECT_THROW(broken.Validate(), ConfigError);
    }
}
