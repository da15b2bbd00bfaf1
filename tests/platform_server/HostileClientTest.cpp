// The real velmora-platform executable against careless operators and hostile clients: a busy port,
// public keys on a reachable address, a config typo, bodies and paths crafted to break the server,
// and slow or idle connections that try to hold every worker.
#include "tests/platform_server/RawHttp.h"
#include "tests/support/HttpTestClient.h"
#include "tests/support/PlatformServerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

extern char** environ;

using platform_server_test::RawExchange;
using test_support::PlatformServerFixture;
using ::testing::HasSubstr;
using ::testing::Not;
using json = nlohmann::json;

namespace {

std::filesystem::path Executable() {
    if (const char* configured = std::getenv("VELMORA_PLATFORM_EXECUTABLE")) return configured;
    return VELMORA_PLATFORM_EXECUTABLE;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

json DevelopmentKeys() {
    return json::parse(ReadFile(Executable().parent_path() / "velmora-platform.development.json"));
}

struct Run {
    bool started = false;  // still running after the wait (and then stopped)
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `velmora-platform serve ...` in `folder` with only `environment` set; waits until it exits
// or has printed its listening line (then stops it).
Run Serve(const std::filesystem::path& folder, std::vector<std::string> args,
          std::vector<std::string> environment = {}) {
    args.insert(args.begin(), {Executable().string(), "serve", "--db", (folder / "other.db").string()});
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const auto out = folder / "serve-out.txt";
    const auto err = folder / "serve-err.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        throw std::runtime_error("cannot start velmora-platform");
    posix_spawn_file_actions_destroy(&actions);
    Run run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (true) {
        if (waitpid(child, &status, WNOHANG) == child) {
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (ReadFile(out).find("listening on") != std::string::npos ||
            std::chrono::steady_clock::now() > deadline) {
            run.started = true;
            kill(child, SIGTERM);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
}

std::int64_t Count(const test_support::TestStore& store, const std::string& table) {
    const auto rows = store.Query("SELECT COUNT(*) FROM " + table);
    return rows.empty() ? -1 : std::stoll(rows[0][0].value_or("-1"));
}

struct Server {
    PlatformServerFixture fixture;
    test_support::HttpTestClient client;

    explicit Server(PlatformServerFixture::Options options = {})
        : fixture(std::move(options)), client("http://127.0.0.1") {
        fixture.Start();
        client.SetBaseUrl(fixture.BaseUrl());
    }
    test_support::HttpFields Key() const { return {{"api-key", fixture.ApiKey()}}; }
    std::string NewSessionToken() {
        const auto reply = client.PostJson("/trelis/generateSession", {{"game_id", 42}}, Key());
        return reply.Json().value("token", "");
    }
    json Envelope(const json& row, const std::string& token, const std::string& table = "UserAction") const {
        return {{"table_name", table},   {"data", row},   {"client_time", 1700000000},
                {"game_time", 1.5},      {"game_id", 42}, {"install_id", "install-1"},
                {"session_token", token}};
    }
};

const json kRow{{"uid", 1}, {"event_id", "GAME_START"}, {"fridge_open", false}, {"pid", ""}};

}  // namespace

TEST(HostileOperator, ASecondServerOnABusyPortExitsWithAClearMessage) {
    Server first;
    const auto run =
        Serve(first.fixture.Directory(), {"--port", std::to_string(first.fixture.Port()), "--config",
                                          (first.fixture.Directory() / "config.json").string()});
    EXPECT_FALSE(run.started) << run.out;
    EXPECT_NE(run.exitCode, 0);
    EXPECT_THAT(run.err, HasSubstr("127.0.0.1:" + std::to_string(first.fixture.Port())));
    EXPECT_THAT(run.err, HasSubstr("in use"));
    // The first server still has every request to itself.
    EXPECT_EQ(first.client.PostForm("/user/anonLogin", {}, first.Key()).status, 200);
}

TEST(HostileOperator, PublicKeysServeLoopbackOnlyHoweverTheyAreGiven) {
    PlatformServerFixture scratch;
    const auto folder = scratch.Directory();
    const std::string devKey = DevelopmentKeys().at("api_key");
    const std::string devPointsKey = DevelopmentKeys().at("points_api_key");
    const auto config = [&](const json& members) {
        const auto file =
            folder / ("config-" + std::to_string(std::hash<std::string>()(members.dump())) + ".json");
        std::ofstream(file) << members.dump();
        return file.string();
    };
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> environment;
        bool starts;
    };
    for (const auto& c : std::vector<Case>{
             {{"--host", "0.0.0.0", "--port", "0"}, {"VELMORA_API_KEY=" + devKey}, false},
             {{"--host", "0.0.0.0", "--port", "0"}, {"VELMORA_PLATFORM_API_KEY=" + devKey}, false},
             {{"--host", "0.0.0.0", "--port", "0", "--config", config({{"api_key", devKey}})}, {}, false},
             {{"--host", "0.0.0.0", "--port", "0", "--config",
               config({{"api_key", "OwnStudyKey0001"}, {"points_api_key", devPointsKey}})},
              {},
              false},
             {{"--host", "127.evil.example", "--port", "0"}, {}, false},
             {{"--host", "localhost.evil.example", "--port", "0"}, {}, false},
             // Loopback by address, whatever the text; a study's own key anywhere.
             {{"--host", "localhost", "--port", "0"}, {}, true},
             {{"--host", "127.0.0.2", "--port", "0"}, {"VELMORA_API_KEY=" + devKey}, true},
             {{"--host", "0.0.0.0", "--port", "0"}, {"VELMORA_API_KEY=OwnStudyKey0001"}, true},
         }) {
        std::string what;
        for (const auto& part : c.args) what += part + " ";
        for (const auto& part : c.environment) what += part + " ";
        const auto run = Serve(folder, c.args, c.environment);
        EXPECT_EQ(run.started, c.starts) << what << "\n" << run.err;
        if (!c.starts) {
            EXPECT_EQ(run.exitCode, 1) << what;
            EXPECT_THAT(run.err, HasSubstr("loopback")) << what;
        }
        EXPECT_THAT(run.err + run.out, Not(HasSubstr(devKey))) << what;
    }
}

TEST(HostileOperator, AConfigTypoNamesThePositionAndNeverTheKey) {
    PlatformServerFixture scratch;
    const auto file = scratch.Directory() / "typo.json";
    std::ofstream(file)
        << "{\n  \"api_key\": \"StudyKeyAbc0123\",\n  \"points_api_key\": \"StudyPoints0456\" oops\n}\n";
    const auto run = Serve(scratch.Directory(), {"--port", "0", "--config", file.string()});
    EXPECT_FALSE(run.started);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("line 3, column"));
    EXPECT_THAT(run.err, Not(HasSubstr("StudyKeyAbc0123")));
    EXPECT_THAT(run.err, Not(HasSubstr("StudyPoints0456")));
}

TEST(HostileClient, NumbersPastADoubleAreABadRequest) {
    Server s;
    const std::string token = s.NewSessionToken();
    struct Case {
        std::string path;
        std::string body;
        std::string contentType = "application/json";
    };
    for (const auto& c : std::vector<Case>{
             {"/trelis/generateSession", R"({"game_id":1e999})"},
             {"/trelis/generateSession", R"({"game_id":-1e999})"},
             {"/trelis/save",
              s.Envelope({{"uid", 1}}, token)
                  .dump()
                  .replace(s.Envelope({{"uid", 1}}, token).dump().find("\"uid\":1"), 7, "\"uid\":1e400")},
             {"/trelis/save",
              test_support::HttpTestClient::FormEncode({{"game_id", "42"},
                                                        {"table_name", "UserAction"},
                                                        {"data", R"({"uid":2e308})"},
                                                        {"client_time", "1"},
                                                        {"session_token", token}}),
              "application/x-www-form-urlencoded"},
         }) {
        const auto reply = s.client.Post(c.path, c.body, c.contentType, s.Key());
        EXPECT_EQ(reply.status, 400) << c.body << "\n" << reply.body;
        EXPECT_THAT(reply.body, HasSubstr("not valid JSON")) << c.body;
    }
    EXPECT_EQ(Count(s.fixture.Store(), "user_action"), 0);
}

TEST(HostileClient, LoggedPathsCannotForgeLinesOrCarryRawBytes) {
    PlatformServerFixture::Options options;
    options.logRequests = true;
    Server s(options);
    const auto reply =
        RawExchange(s.fixture.Port(),
                    "GET /trelis/x%0avelmora-platform%20info:%20forged%00nul%ff%0d HTTP/1.1\r\n"
                    "Host: 127.0.0.1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(reply.status, 404);
    s.fixture.Stop();
    const std::string log = s.fixture.Log();
    EXPECT_THAT(log, HasSubstr("/trelis/x\\x0avelmora-platform info: forged\\x00nul\\xff\\x0d"));
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("velmora-platform info: forged", 0), std::string::npos) << line;
        EXPECT_EQ(line.find('\0'), std::string::npos);
        EXPECT_EQ(line.find('\r'), std::string::npos);
    }
}

TEST(HostileClient, AnIdempotencyKeyStaysWithItsSave) {
    Server s;
    const std::string token = s.NewSessionToken();
    const std::string other = s.NewSessionToken();
    auto save = [&](const json& envelope, const std::string& key) {
        auto headers = s.Key();
        headers.emplace_back("Idempotency-Key", key);
        return s.client.PostJson("/trelis/save", envelope, headers);
    };
    const auto first = save(s.Envelope(kRow, token), "row-1");
    ASSERT_EQ(first.status, 200) << first.body;
    // A retry of the same save answers the first one and stores nothing new.
    const auto retry = save(s.Envelope(kRow, token), "row-1");
    EXPECT_EQ(retry.status, 200);
    EXPECT_EQ(retry.Json()["data"]["insert_id"], first.Json()["data"]["insert_id"]);

    json otherRow = kRow;
    otherRow["uid"] = 2;
    json otherTable = s.Envelope(kRow, token, "ScoreData");
    for (const auto& [what, envelope] : std::vector<std::pair<std::string, json>>{
             {"another row", s.Envelope(otherRow, token)},
             {"another table", otherTable},
             {"another session", s.Envelope(kRow, other)},
             {"a new session", s.Envelope(kRow, "")},
         }) {
        const auto reply = save(envelope, "row-1");
        EXPECT_EQ(reply.status, 409) << what << ": " << reply.body;
        EXPECT_EQ(reply.Json()["code"], "idempotency_key_reused") << what;
        EXPECT_THAT(reply.Json().value("message", ""), HasSubstr("Idempotency-Key")) << what;
    }
    EXPECT_EQ(Count(s.fixture.Store(), "user_action"), 1);
    EXPECT_EQ(Count(s.fixture.Store(), "idempotency_keys"), 1);
    // A save that opens its session may be retried before its token is known.
    json opening = s.Envelope(otherRow, "");
    EXPECT_EQ(save(opening, "row-2").status, 200);
    EXPECT_EQ(save(opening, "row-2").status, 200);
    EXPECT_EQ(Count(s.fixture.Store(), "user_action"), 2);
}

TEST(HostileClient, AmbiguousBodyLengthsAreRefused) {
    Server s;
    const std::string body = s.Envelope(kRow, s.NewSessionToken()).dump();
    const std::string head =
        "POST /trelis/save HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        "Content-Type: application/json\r\napi-key: " +
        s.fixture.ApiKey() + "\r\n";
    struct Case {
        std::string headers;
        int status;
    };
    for (const auto& c : std::vector<Case>{
             {"Content-Length: " + std::to_string(body.size()) + "\r\nContent-Length: 5\r\n", 400},
             {"Content-Length: 5\r\nContent-Length: " + std::to_string(body.size()) + "\r\n", 400},
             {"Content-Length: " + std::to_string(body.size()) + ", 5\r\n", 400},
             {"Content-Length: +" + std::to_string(body.size()) + "\r\n", 400},
             {"Transfer-Encoding: chunked\r\nContent-Length: " + std::to_string(body.size()) + "\r\n", 400},
         }) {
        const auto reply = RawExchange(s.fixture.Port(), head + c.headers + "\r\n" + body);
        EXPECT_EQ(reply.status, c.status) << c.headers << reply.body;
    }
    EXPECT_EQ(Count(s.fixture.Store(), "user_action"), 0);
    // The same length twice is one length.
    const std::string same = "Content-Length: " + std::to_string(body.size()) + "\r\n";
    EXPECT_EQ(RawExchange(s.fixture.Port(), head + same + same + "\r\n" + body).status, 200);
    EXPECT_EQ(Count(s.fixture.Store(), "user_action"), 1);
}

namespace {

// Connections that send a request head one byte at a time, every `pause`, for as long as they
// live; a connection the server closes is opened again, so the attack keeps its strength.
class Slowloris {
public:
    Slowloris(int port, int connections, std::chrono::milliseconds pause) : port(port) {
        for (int i = 0; i < connections; ++i) fds.push_back(Open());
        thread = std::thread([this, pause] {
            const std::string trickle = "X-Slow: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
            for (std::size_t byte = 0; !done; byte = (byte + 1) % trickle.size()) {
                for (auto& fd : fds) {
                    if (send(fd, &trickle[byte], 1, MSG_NOSIGNAL) == 1) continue;
                    close(fd);
                    ++closedByServer;
                    fd = Open();
                }
                for (auto waited = std::chrono::milliseconds(0); waited < pause && !done;
                     waited += std::chrono::milliseconds(50))
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    ~Slowloris() {
        done = true;
        thread.join();
        for (int fd : fds) close(fd);
    }
    // Reads what the server answered on the first connection (a refusal once it gives up on it).
    platform_server_test::RawReply FirstAnswer(std::chrono::milliseconds wait) {
        return platform_server_test::ReadReply(fds.front(), wait);
    }

private:
    int Open() {
        const int fd = platform_server_test::ConnectLoopback(port);
        const std::string start = "POST /trelis/save HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        send(fd, start.data(), start.size(), MSG_NOSIGNAL);
        return fd;
    }

    int port;
    std::vector<int> fds;
    std::thread thread;
    std::atomic<bool> done{false};
    std::atomic<int> closedByServer{0};
};

struct Timed {
    int answered = 0;
    double slowestSeconds = 0;
};

// `count` saves, each on a fresh connection and given `wait` to be answered.
Timed Saves(Server& s, const std::string& token, int count, std::chrono::milliseconds wait, int firstUid) {
    Timed timed;
    for (int i = 0; i < count; ++i) {
        json row = kRow;
        row["uid"] = firstUid + i;
        const std::string body = s.Envelope(row, token).dump();
        const auto start = std::chrono::steady_clock::now();
        const auto reply = RawExchange(
            s.fixture.Port(),
            "POST /trelis/save HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
            "application/json\r\napi-key: " +
                s.fixture.ApiKey() + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body,
            wait);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        timed.slowestSeconds = std::max(timed.slowestSeconds, seconds);
        if (reply.status == 200) ++timed.answered;
    }
    return timed;
}

}  // namespace

TEST(HostileClient, SavesGoOnUnderTwentySlowlorisConnections) {
    Server s;
    const std::string token = s.NewSessionToken();
    const auto attackStart = std::chrono::steady_clock::now();
    Slowloris attack(s.fixture.Port(), 20, std::chrono::seconds(4));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    constexpr int kSaves = 30;
    const Timed timed = Saves(s, token, kSaves, std::chrono::seconds(2), 1);
    std::cout << "saves answered under 20 slowloris connections: " << timed.answered << " of " << kSaves
              << ", slowest " << timed.slowestSeconds << " s\n";
    EXPECT_EQ(timed.answered, kSaves);
    EXPECT_LT(timed.slowestSeconds, 2.0);
    EXPECT_EQ(Count(s.fixture.Store(), "user_action"), kSaves);
    // However steadily it trickles, a request gets a total deadline for its head.
    const auto refusal = attack.FirstAnswer(std::chrono::seconds(15));
    const double after =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - attackStart).count();
    EXPECT_EQ(refusal.status, 408) << refusal.body;
    EXPECT_LT(after, 13.0);
}

TEST(HostileClient, IdleKeepAliveClientsHoldNoWorker) {
    Server s;
    const std::string token = s.NewSessionToken();
    // More idle players than the server has workers, each with one request done on a connection
    // it keeps open.
    const int idle = std::min(60, 3 * static_cast<int>(std::max(2u, std::thread::hardware_concurrency())));
    std::vector<int> players;
    const std::string login =
        "POST /user/anonLogin HTTP/1.1\r\nHost: 127.0.0.1\r\napi-key: " + s.fixture.ApiKey() +
        "\r\nContent-Length: 0\r\n\r\n";
    for (int i = 0; i < idle; ++i) {
        players.push_back(platform_server_test::ConnectLoopback(s.fixture.Port()));
        send(players.back(), login.data(), login.size(), MSG_NOSIGNAL);
    }
    // A new player arrives right behind them.
    const Timed timed = Saves(s, token, 5, std::chrono::seconds(5), 1);
    std::cout << idle << " keep-alive clients: a new client's slowest of 5 saves took "
              << timed.slowestSeconds << " s\n";
    EXPECT_EQ(timed.answered, 5);
    EXPECT_LT(timed.slowestSeconds, 0.5);
    int served = 0;
    for (int fd : players)
        served += platform_server_test::ReadReply(fd, std::chrono::seconds(5)).status == 200;
    EXPECT_EQ(served, idle);
    // An idle player's connection stays open for its next request.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    send(players.front(), login.data(), login.size(), MSG_NOSIGNAL);
    EXPECT_EQ(platform_server_test::ReadReply(players.front(), std::chrono::seconds(2)).status, 200);
    for (int fd : players) close(fd);
}

TEST(HostileClient, ConnectionsPerAddressAreCapped) {
    Server s;
    // The default cap is 64 open connections from one address; the next is told and closed.
    std::vector<int> open;
    for (int i = 0; i < 64; ++i) open.push_back(platform_server_test::ConnectLoopback(s.fixture.Port()));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto refused =
        RawExchange(s.fixture.Port(), "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", std::chrono::seconds(3));
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(refused.Header("retry-after"), "1");
    EXPECT_THAT(refused.body, HasSubstr("too many open connections from this address"));
    close(open.back());
    open.pop_back();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(RawExchange(s.fixture.Port(), "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").status, 404);
    for (int fd : open) close(fd);
}
