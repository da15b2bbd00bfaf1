#pragma once
// Runs a program to its end (test scaffolding): its standard output and error go to files, and it
// is killed when it outlives `seconds`.
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

struct ChildExit {
    int status = -1;  // the exit status; -1 when it was killed, died of a signal or did not start
    bool timedOut = false;
    std::string startError;  // why it could not be started ("" when it was)
};

// argv[0] is the program's path; `environment` is the whole environment it gets ("NAME=value").
ChildExit RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                   const std::filesystem::path& stdoutFile, const std::filesystem::path& stderrFile,
                   int seconds);

}  // namespace test_support
