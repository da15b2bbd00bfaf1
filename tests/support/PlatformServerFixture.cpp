/*
 * Runs a velmora-platform server as a child process with a temporary folder of its own.
 * Construction makes the folder and the store but starts nothing; Start writes the configuration
 * and Launch spawns the server, then learns its port from what it prints, so the URLs are
 * meaningful only after that. A positive `pid` stands for a child not yet reaped: Stop and Kill
 * signal it and WaitForExit collects it and resets the field. RunCommand uses the same executable
 * for single commands, apart from the running server.
 */
#include "tests/support/PlatformServerFixture.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace test_support {

namespace {

// A file that is missing or cannot be opened reads as an empty string, so Log() works before the
// first start as well.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The environment variable wins over the path compiled in; with neither, constructing a fixture
// without an explicit executable throws.
std::filesystem::path DefaultExecutable() {
    if (const char* configured = std::getenv("VELMORA_PLATFORM_EXECUTABLE")) return configured;
#ifdef VELMORA_PLATFORM_EXECUTABLE
    return VELMORA_PLATFORM_EXECUTABLE;
#else
    throw std::runtime_error("set VELMORA_PLATFORM_EXECUTABLE to the velmora-platform executable");
#endif
}

}  // namespace

PlatformServerFixture::PlatformServerFixture() : PlatformServerFixture(Options{}) {}

PlatformServerFixture::PlatformServerFixture(Options chosen) : options(std::move(chosen)) {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-platform-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    directory = pattern;
    // A database path given by the caller is used as it is; when it lies outside the folder, the
    // destructor does not remove it.
    database = options.database.empty() ? directory / "platform.db" : options.database;
    store = std::make_unique<TestStore>(database);
    if (options.executable.empty()) options.executable = DefaultExecutable();
}

PlatformServerFixture::~PlatformServerFixture() {
    // The server must be gone before its folder is deleted. An exception leaving a destructor
    // would end the test program, so it is swallowed here, and the removal below takes an
    // error_code for the same reason.
    try {
        Stop();
    } catch (...) {
    }
    // VELMORA_TEST_KEEP_PLATFORM=1 keeps the server's folder (its log, database, mails) to look at.
    if (const char* keep = std::getenv("VELMORA_TEST_KEEP_PLATFORM"); keep && *keep == '1') {
        std::fprintf(stderr, "velmora-platform's folder kept: %s\n", directory.c_str());
        return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

void PlatformServerFixture::WriteConfig() const {
    nlohmann::json config{
        {"api_key", options.apiKey},
        {"points_api_key", options.pointsApiKey},
        {"retired_versions", options.retiredVersions},
        {"blacklisted_versions", options.blacklistedVersions},
        {"api_root_path", options.apiRootPath},
        {"log_requests", options.logRequests},
    };
    // Zero leaves the key out of the file altogether.
    if (options.maxBodyBytes) config["max_body_bytes"] = options.maxBodyBytes;
    // Mails go beside the database file by default; a database server has no such place.
    if (TestStore::Postgres()) config["mail_dir"] = (directory / "platform-mail").string();
    // Applied last, so extra keys override those above: {"log_requests": true} replaces the
    // option's value. The text must be a JSON object, otherwise this throws.
    if (!options.extraConfig.empty()) config.update(nlohmann::json::parse(options.extraConfig));
    const auto file = directory / "config.json";
    {
        // The inner scope closes the stream, so the whole text is on file before a server is
        // launched to read it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << config.dump(2);
    }
    // The file holds the API keys, so access is narrowed to its owner.
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Does nothing while a server runs; changed options reach the server through Restart, or through
// Stop and then Start.
void PlatformServerFixture::Start() {
    if (IsRunning()) return;
    WriteConfig();
    // Port 0 lets the system pick a free port.
    Launch(0);
}

void PlatformServerFixture::Restart() {
    const int previous = port;
    Stop();
    WriteConfig();
    try {
        // Asks for the old port again so that URLs handed out earlier stay valid. When Launch
        // throws after spawning, it has already reaped its child, so the second attempt begins
        // without one.
        Launch(previous > 0 ? previous : 0);
    } catch (const std::runtime_error&) {
        // The old port may have been taken meanwhile; any port will do then.
        Launch(0);
    }
}

void PlatformServerFixture::Launch(int requestedPort) {
    ++starts;
    // A new stdout file per start keeps an earlier run's port line from being matched. stderr is a
    // single file opened for appending, so Log() covers all starts.
    const auto out = directory / ("stdout-" + std::to_string(starts) + ".txt");
    const auto err = directory / "stderr.txt";

    std::vector<std::string> args{options.executable.string(),
                                  "serve",
                                  "--db",
                                  StoreLocation(),
                                  "--host",
                                  "127.0.0.1",
                                  "--port",
                                  std::to_string(requestedPort),
                                  "--config",
                                  (directory / "config.json").string()};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    // The child sees the caller's environment minus the variables that would override the
    // fixture's configuration.
    auto overrides = [](const char* entry) {
        // The numbers are the prefix lengths. The first test drops a whole family of variables;
        // the other two include the '=' and so match one exact name, letting VELMORA_API_KEY_X=1
        // through.
        return std::strncmp(entry, "VELMORA_PLATFORM_", 17) == 0 ||
               std::strncmp(entry, "VELMORA_API_KEY=", 16) == 0 ||
               std::strncmp(entry, "VELMORA_POINTS_API_KEY=", 23) == 0;
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (!overrides(*entry)) environment.emplace_back(*entry);
    std::vector<char*> envp;
    // Pointers are taken only when the vector is complete: growing it moves the strings, and short
    // ones keep their characters inside the object.
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + options.executable.string() + ": " +
                                 std::strerror(spawned));
    pid = child;

    static const std::regex listening(R"(listening on http://[^:]+:(\d+))");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        std::smatch match;
        const std::string text = ReadFile(out);
        if (std::regex_search(text, match, listening)) {
            port = std::stoi(match[1]);
            return;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // The child is reaped by now. Forgetting its pid keeps a later Stop from signalling an
            // unrelated process that got the same number.
            pid = -1;
            throw std::runtime_error("velmora-platform exited at start:\n" + Log());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Killing first leaves no server behind a failed start, and the log read next is final.
    Kill();
    throw std::runtime_error("velmora-platform did not start listening within 10 s:\n" + Log());
}

// Blocks until the command ends, with no time limit. Input and output go through files instead of
// pipes, so the command cannot stall on a full pipe while this side only waits. The caller's
// environment is passed on whole, without the filter Launch applies.
PlatformServerFixture::CommandResult PlatformServerFixture::RunCommand(const std::vector<std::string>& args,
                                                                       const std::string& input) const {
    // Shared by all fixtures of the process, so file names run on: command-1, command-2 and so
    // forth.
    static int runs = 0;
    const std::string stem = "command-" + std::to_string(++runs);
    const auto in = directory / (stem + ".in");
    const auto out = directory / (stem + ".out");
    const auto err = directory / (stem + ".err");
    {
        std::ofstream file(in, std::ios::binary | std::ios::trunc);
        file << input;
    }
    std::vector<std::string> all{options.executable.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // No controlling terminal: a command that would prompt must say so instead of waiting.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) throw std::runtime_error("cannot start " + options.executable.string());
    int status = 0;
    waitpid(child, &status, 0);
    std::filesystem::remove(in);
    CommandResult result;
    // A command that exits with 2 gives 2; one ended by a signal has no exit code and gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFile(out);
    result.err = ReadFile(err);
    return result;
}

// Polls every 5 ms and, at the deadline, turns to SIGKILL and a blocking wait. On return `pid` is
// never positive, so IsRunning's callers and a second Stop see no child to handle.
void PlatformServerFixture::WaitForExit(int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (pid > 0) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // waitpid gives 0 while the child runs; a negative result means there is nothing to wait
        // for, and polling on would be pointless.
        if (done == pid || done < 0) {
            pid = -1;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void PlatformServerFixture::Stop() {
    // The guard matters beyond saving work: kill() with -1 would signal every process this user
    // may signal.
    if (pid <= 0) return;
    // SIGTERM lets the server shut down by itself; WaitForExit forces it after 5 s.
    kill(pid, SIGTERM);
    WaitForExit(5);
}

void PlatformServerFixture::Kill() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    WaitForExit(5);
}

std::string PlatformServerFixture::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port);
}

// Brings the configured path to one leading slash and no trailing one: "api/v1//" becomes
// "/api/v1", while "" and "/" both give the plain base URL.
std::string PlatformServerFixture::ApiRoot() const {
    std::string root = options.apiRootPath;
    while (!root.empty() && root.back() == '/') root.pop_back();
    if (!root.empty() && root.front() != '/') root.insert(root.begin(), '/');
    return BaseUrl() + root;
}

// Unlike ApiRoot, this ends in a slash, so a relative path is appended without one.
std::string PlatformServerFixture::ResearchRoot() const {
    return ApiRoot() + "/trelis/";
}

std::string PlatformServerFixture::Log() const {
    return ReadFile(directory / "stderr.txt");
}

}  // namespace test_support
