/*
 * Writes log lines to stderr, with the three levels sharing one Write function, one mutex and one
 * quiet switch.
 */
#include "platform_server/ServerLog.h"

#include <atomic>
#include <iostream>
#include <mutex>

namespace platform_server {

namespace {

std::mutex logMutex;
std::atomic<bool> quiet{false};

void Write(const char* level, const std::string& line) {
    // Quiet drops errors too. The flag is atomic because it is read before the lock is taken.
    if (quiet) return;
    // Held for the whole line so that lines from different threads do not mix.
    std::lock_guard lock(logMutex);
    std::cerr << "velmora-platform " << level << ": " << line << '\n';
}

}  // namespace

void ServerLog::Info(const std::string& line) {
    Write("info", line);
}
void ServerLog::Warning(const std::string& line) {
    Write("warning", line);
}
void ServerLog::Error(const std::string& line) {
    Write("error", line);
}
void ServerLog::SetQuiet(bool value) {
    quiet = value;
}

}  // namespace platform_server
