/*
 * Collects engine log lines through a hook that appends to one vector, which the queries scan in
 * arrival order.
 */
#include "tests/support/LogRecorder.h"

#include <algorithm>

namespace test_support {

LogRecorder::LogRecorder(bool echoToStderr) {
    engine::Log::SetEchoToStderr(echoToStderr);
    // The hook captures this, so it must be removed before the object goes away; the destructor
    // does that first.
    hook_ = engine::Log::AddHook([this](engine::LogSeverity severity, const std::string& text) {
        lines_.push_back({severity, text});
    });
}

LogRecorder::~LogRecorder() {
    engine::Log::RemoveHook(hook_);
    engine::Log::SetEchoToStderr(true);
}

std::vector<std::string> LogRecorder::Lines(engine::LogSeverity severity) const {
    std::vector<std::string> out;
    for (const auto& line : lines_)
        if (line.severity == severity) out.push_back(line.text);
    return out;
}

int LogRecorder::Count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.text.find(fragment) != std::string::npos;
    }));
}

// An empty fragment is found at position 0 of any text, so the default argument counts all lines
// of the severity.
int LogRecorder::Count(engine::LogSeverity severity, std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.severity == severity && line.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace test_support
