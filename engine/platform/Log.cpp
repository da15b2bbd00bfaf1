/*
 * Sends each log line to stderr, if echo is on, and then to the hooks in the order they were
 * added. The severity shorthands all lead to Write, and the hooks and the echo switch live in one
 * process-wide state.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct HookEntry {
    int id;
    Log::Hook hook;
};

struct LogState {
    std::vector<HookEntry> hooks;
    int nextId = 1;
    bool echo = true;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* ToString(LogSeverity severity) {
    switch (severity) {
        case LogSeverity::Information:
            return "info";
        case LogSeverity::Warning:
            return "warning";
        case LogSeverity::Error:
            return "error";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "info";
}

void Log::Info(std::string_view message) {
    Write(LogSeverity::Information, message);
}
void Log::Warning(std::string_view message) {
    Write(LogSeverity::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogSeverity::Error, message);
}

void Log::Write(LogSeverity severity, std::string_view message) {
    auto& state = State();
    // The view need not end in a null character, which "%s" needs; hooks take a std::string too.
    std::string line(message);
    if (state.echo) std::fprintf(stderr, "[%s] %s\n", ToString(severity), line.c_str());
    // A hook may add or remove hooks while it runs: iterate over a copy.
    auto hooks = state.hooks;
    // A hook removed during this loop still gets this line, and one added gets the next.
    for (auto& entry : hooks) entry.hook(severity, line);
}

int Log::AddHook(Hook hook) {
    auto& state = State();
    int id = state.nextId++;
    state.hooks.push_back({id, std::move(hook)});
    return id;
}

void Log::RemoveHook(int id) {
    auto& hooks = State().hooks;
    std::erase_if(hooks, [id](const HookEntry& e) { return e.id == id; });
}

void Log::SetEchoToStderr(bool echo) {
    State().echo = echo;
}

}  // namespace engine
