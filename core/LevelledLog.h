#pragma once
// Logging gated by the log level of the core settings: a class with threshold L writes when the
// settings' level is at least L (Minimal: 1..3, Debug: 2..3, Advanced = All: 3). The level is read
// at every call, so a changed setting takes effect at once. Messages are only formatted when
// they are written.
//
// The threshold None is met by every level and does not read the settings at all: it is for the
// few messages that are written whatever the level (Core::Always).
#include <string>

#include "core/CoreSettings.h"
#include "core/LogText.h"
#include "engine/platform/Log.h"

namespace Orv {

namespace detail {
// Reads the current level (and so raises the settings asset's error when it is missing).
bool LogLevelAllows(Game::CoreSettings::LogLevel threshold);
}  // namespace detail

template <Game::CoreSettings::LogLevel Threshold>
class LevelledLog {
public:
    template <class T>
    static void Log(const T& message) {
        Write(engine::LogSeverity::Information, message);
    }
    template <class T>
    static void LogWarning(const T& message) {
        Write(engine::LogSeverity::Warning, message);
    }
    template <class T>
    static void LogError(const T& message) {
        Write(engine::LogSeverity::Error, message);
    }

    static bool IsEnabled() {
        if constexpr (Threshold == Game::CoreSettings::LogLevel::None)
            return true;
        else
            return detail::LogLevelAllows(Threshold);
    }

private:
    template <class T>
    static void Write(engine::LogSeverity severity, const T& message) {
        if (IsEnabled()) engine::Log::Write(severity, ToLogText(message));
    }
};

}  // namespace Orv
