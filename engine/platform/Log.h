#pragma once
// The engine log: one sink for every module. Lines go to stderr (desktop) or the browser console,
// and to every capture hook, which tests use to assert what was written.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogSeverity { Information = 0, Warning = 1, Error = 2 };

const char* ToString(LogSeverity severity);

class Log {
public:
    using Hook = std::function<void(LogSeverity, const std::string&)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogSeverity severity, std::string_view message);

    // Adds a capture hook and returns its id; RemoveHook(id) takes it away again.
    static int AddHook(Hook hook);
    static void RemoveHook(int id);

    // Turns the default stderr output off or on (tests that capture lines keep it quiet).
    static void SetEchoToStderr(bool echo);
};

}  // namespace engine
