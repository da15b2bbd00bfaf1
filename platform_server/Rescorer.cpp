/*
 * Replays recorded traces through the game and writes recorded and replayed decisions side by side
 * as CSV. Run collects the distinct traces, starts a local server with its own database, and then
 * for each trace assembles the input, runs the game as a child process and reads the summary it
 * leaves. The source store is used for reading rows and assembling; the children are pointed at
 * the local server, which must be running before the first and until the last. A trace that cannot
 * be assembled or replayed costs a warning, not the run.
 */
#include "platform_server/Rescorer.h"

#include "platform_server/CsvWriter.h"
#include "platform_server/PlatformServer.h"
#include "platform_server/ServerConfig.h"
#include "platform_server/TraceAssembler.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;

namespace platform_server {
namespace {

// Runs `argv` with `environment` added, output to files; its exit status, or -1.
int RunGame(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::filesystem::path& output, int timeoutSeconds) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        // The comparison includes the '=', so an added "KEY=1" replaces an inherited "KEY=0" but
        // not "KEY_B=0". Each added entry must therefore contain an '='.
        for (const std::string& mine : environment)
            replaced = replaced || std::strncmp(*e, mine.c_str(), mine.find('=') + 1) == 0;
        if (!replaced) env.emplace_back(*e);
    }
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The pointers refer to the strings in env, so env must not grow after this point.
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Order matters: descriptor 1 is opened on the file first, then copied to 2, so both outputs
    // land in the same log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] must be a path to the executable.
    const int started = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    // With WNOHANG waitpid returns 0 while the child still runs, hence the polling every 20 ms.
    // After a kill the blocking waitpid collects the child, so no zombie remains.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child ended by a signal has no exit status and also yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

Rescorer::Result Rescorer::Run(PlatformStore& store, const Options& options, std::ostream& csv,
                               const std::function<void(const std::string&)>& warn) {
    RowSelection selection;
    selection.columns = {"session_id", "trace"};
    std::set<std::pair<std::int64_t, std::string>> traces;
    // A trace has many chunk rows; the set reduces them to one entry each and orders them by
    // session number, then name.
    for (const auto& row : store.ReadRows("trace_chunks", selection).rows)
        if (row.size() == 2 && row[0] && row[1]) traces.emplace(std::stoll(*row[0]), *row[1]);

    // The replays' own rows go to a server of this process that nothing else sees.
    std::filesystem::create_directories(options.workDir);
    ServerConfig config;
    config.host = "127.0.0.1";
    // Port 0 lets the system pick a free port, so the address is asked for only after Start.
    config.port = 0;
    config.dbPath = (options.workDir / "replays.db").string();
    config.apiKey = options.apiKey;
    config.pointsApiKey = options.pointsApiKey;
    config.consentDir = options.consentDir;
    config.logRequests = false;
    config.Validate();
    PlatformServer server(config);
    server.Start();

    CsvWriter writer(csv);
    writer.WriteRow({"session_id", "trace", "level", "recipe", "check", "recorded", "replayed", "differs"});
    Result result;
    for (const auto& [session, name] : traces) {
        ++result.traces;
        const std::string label = "session " + std::to_string(session) + ", trace " + name;
        TraceAssembler::Trace trace;
        try {
            trace = TraceAssembler::Assemble(store, session, name);
        } catch (const TraceAssembler::Incomplete& e) {
            warn(std::string("left out: ") + e.what());
            continue;
        }
        const auto base = options.workDir / (std::to_string(session) + "-" + name);
        const auto traceFile = base.string() + ".vtr", summaryFile = base.string() + ".json";
        // The temporary stream closes at the end of this statement, so the trace is on file before
        // the game opens it.
        std::ofstream(traceFile, std::ios::binary) << trace.text;
        const int status =
            RunGame({options.game.string(), "--headless", "--replay", traceFile, "--content",
                     options.content.string(), "--platform", server.BaseUrl(), "--summary", summaryFile},
                    {"VELMORA_API_KEY=" + options.apiKey, "VELMORA_POINTS_API_KEY=" + options.pointsApiKey},
                    base.string() + ".log", options.timeoutSeconds);
        // Parsing without exceptions turns a missing or cut-off summary into a value that is no
        // object, which the next check catches.
        const auto summary = nlohmann::json::parse(ReadAll(summaryFile), nullptr, false);
        // Only a negative status counts as failure; a nonzero exit code with a usable summary is
        // still evaluated.
        if (status < 0 || !summary.is_object() || !summary.contains("rescore")) {
            warn("left out: " + label + ": its replay failed (" + base.string() + ".log)");
            continue;
        }
        ++result.replayed;
        for (const auto& row : summary["rescore"].value("decisions", nlohmann::json::array())) {
            // "LEVEL/RECIPE/CHECK", "LEVEL/stars/ROW"
            const std::string key = row.value("decision", "");
            // For "L2/stars/r1" the slashes are at 2 and 8, giving "L2", "stars" and "r1". Further
            // slashes stay in the last part.
            const auto first = key.find('/'), second = key.find('/', first + 1);
            if (first == std::string::npos || second == std::string::npos) continue;
            const bool differs = row.value("differs", false);
            result.differing += differs ? 1 : 0;
            writer.WriteRow({std::to_string(session), name, key.substr(0, first),
                             key.substr(first + 1, second - first - 1), key.substr(second + 1),
                             row.value("recorded", ""), row.value("replayed", ""), differs ? "1" : "0"});
        }
    }
    server.Stop();
    return result;
}

}  // namespace platform_server
