/*
 * Runs one program to its end on the caller's thread: posix_spawn starts it with its output
 * streams opened on files, then a polling loop waits for exit or the deadline. A child killed for
 * running late is also reaped, so no zombie stays behind.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

namespace test_support {

ChildExit RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                   const std::filesystem::path& stdoutFile, const std::filesystem::path& stderrFile,
                   int seconds) {
    // posix_spawn wants arrays of writable char*. The pointers taken below lead into these copies,
    // so neither vector may change before the spawn returns.
    std::vector<std::string> args = argv, env = environment;
    std::vector<char*> cargv, cenv;
    for (auto& a : args) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (auto& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // No PATH search happens here, and a failure comes back as the return value instead of in
    // errno.
    const int spawned = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    ChildExit result;
    if (spawned != 0) {
        result.startError = std::strerror(spawned);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int wstatus = 0;
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be ignored, so this blocking wait ends soon; status keeps its -1.
            waitpid(pid, &wstatus, 0);
            result.timedOut = true;
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return result;
}

}  // namespace test_support
