#pragma once
// Records the engine log lines written while it lives (and keeps them off stderr unless asked).
//
//     LogRecorder log;
//     ...
//     EXPECT_TRUE(log.Contains("Nothing on the stove"));
//     EXPECT_EQ(log.Count(LogSeverity::Error), 0);
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Log.h"

namespace test_support {

class LogRecorder {
public:
    struct Line {
        engine::LogSeverity severity;
        std::string text;
    };

    explicit LogRecorder(bool echoToStderr = false);
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    // Texts of the lines of one severity, in order.
    std::vector<std::string> Lines(engine::LogSeverity severity) const;

    // Lines containing `fragment` (of any severity, or of one).
    bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
    bool Contains(engine::LogSeverity severity, std::string_view fragment) const {
        return Count(severity, fragment) > 0;
    }
    int Count(std::string_view fragment) const;
    int Count(engine::LogSeverity severity, std::string_view fragment = {}) const;

    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int hook_ = 0;
};

}  // namespace test_support
