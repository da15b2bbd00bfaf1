/*
 * Replaces, extends, reads and sets aside files so that a crash cannot leave a half-written target
 * behind a Write. Write fills a temporary file beside the target, syncs it, renames it over the
 * target and then syncs the folder; each step relies on the one before. The temporary name carries
 * the process id, which lets RemoveLeftover tell an abandoned file from one that a live process
 * may still be filling. Failures of Write and Append go through ReportFailure, to the innermost
 * ErrorCapture of the calling thread or else to the log.
 */
#include "engine/platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr std::string_view kTemporarySuffix = ".atomic-tmp";

// Innermost capture of this thread, or null. It is returned by reference so that ErrorCapture can
// swap it; being thread-local, a capture does not see failures of writes that run on another
// thread.
AtomicFile::ErrorCapture*& ActiveCapture() {
    thread_local AtomicFile::ErrorCapture* capture = nullptr;
    return capture;
}

// Set by tests on the main thread, read where the write runs (the durable writer's thread too).
std::atomic<bool>& CrashBeforeRename() {
    static std::atomic<bool> crash{false};
    return crash;
}

// Call it straight after the failed call, before anything else can change errno.
std::string ErrnoText() {
    return std::strerror(errno);
}

// write may take fewer bytes than asked: if 4 of 10 are taken, the loop goes on with the other 6.
// A signal that interrupts the call is no failure, so EINTR tries again. On false, errno still
// holds the cause.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Without syncing the folder, a power cut after the rename can still bring back the old entry.
void SyncFolder([[maybe_unused]] const std::filesystem::path& folder) {
#ifndef __EMSCRIPTEN__
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the rename has already happened, so a folder that cannot be opened does not
    // turn the write into a failure.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#endif
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The stamp takes 16 characters and its terminator, so it fits.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Alive, or not ours to signal: either way its temporary file may still be in use.
bool ProcessIsRunning(long pid) {
#ifdef __EMSCRIPTEN__
    return pid == static_cast<long>(::getpid());
#else
    // Signal 0 delivers nothing and only checks that the process exists. Zero and negative pids
    // would address process groups, so they are ruled out first.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
#endif
}

}  // namespace

// Captures nest: each remembers the one it covers and puts it back when destroyed. They must
// therefore end in reverse order, on the thread that made them.
AtomicFile::ErrorCapture::ErrorCapture() : outer_(ActiveCapture()) {
    ActiveCapture() = this;
}

AtomicFile::ErrorCapture::~ErrorCapture() {
    ActiveCapture() = outer_;
}

void AtomicFile::ReportFailure(const std::string& text) {
    if (auto* capture = ActiveCapture()) {
        // Later failures are dropped, so the text names the first cause.
        if (capture->text_.empty()) capture->text_ = text;
        return;
    }
    Log::Error(text);
}

// For "a.rows.123.atomic-tmp" the rest is "a.rows.123"; its last dot splits off the digits "123"
// and leaves "a.rows". A missing name, missing digits or a non-digit after that dot gives nullopt.
std::optional<std::string> AtomicFile::TargetOfTemporary(const std::string& name) {
    if (!IsTemporary(name)) return std::nullopt;
    const std::string rest = name.substr(0, name.size() - kTemporarySuffix.size());
    const auto dot = rest.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) return std::nullopt;
    if (rest.find_first_not_of("0123456789", dot + 1) != std::string::npos) return std::nullopt;
    return rest.substr(0, dot);
}

std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& path) {
    // One name per process: two processes writing the same file must not rename each other's
    // temporary file away.
    auto temporary = path;
    // Appended to the file name, so the temporary file lies in the target's own folder and the
    // rename does not cross file systems.
    temporary += "." + std::to_string(::getpid()) + std::string(kTemporarySuffix);
    return temporary;
}

bool AtomicFile::IsTemporary(const std::filesystem::path& path) {
    auto name = path.filename().string();
    // Strictly longer: the bare suffix with no name in front is not a temporary file.
    return name.size() > kTemporarySuffix.size() &&
           name.compare(name.size() - kTemporarySuffix.size(), kTemporarySuffix.size(), kTemporarySuffix) ==
               0;
}

void AtomicFile::RemoveLeftover(const std::filesystem::path& path) {
    // "<name>.<pid>.atomic-tmp" of a process that is gone (or of this one).
    std::error_code ec;
    // A bare file name has an empty parent path, which cannot be iterated, so the current folder
    // stands in.
    auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    const std::string prefix = path.filename().string() + ".";
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        auto name = it->path().filename().string();
        if (!IsTemporary(it->path()) || name.compare(0, prefix.size(), prefix) != 0) continue;
        auto digits = name.substr(prefix.size(), name.size() - prefix.size() - kTemporarySuffix.size());
        // The prefix alone is not enough: for the target "a", the file "a.rows.123.atomic-tmp"
        // also starts with "a.", but its middle part "rows.123" is not all digits, so it is left
        // to its own target.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        long pid = std::strtol(digits.c_str(), nullptr, 10);
        // This process's own file is deleted without a check, so do not call this while a Write to
        // the same path is under way.
        if (pid != static_cast<long>(::getpid()) && ProcessIsRunning(pid)) continue;
        std::error_code removeError;
        std::filesystem::remove(it->path(), removeError);
    }
}

void AtomicFile::SimulateCrashBeforeRename(bool enabled) {
    CrashBeforeRename() = enabled;
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    auto folder = path.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            ReportFailure("Cannot create the folder " + folder.string() + ": " + ec.message());
            return false;
        }
    }
    auto temporary = TemporaryPath(path);
    // O_TRUNC: a temporary file left by an earlier crash is simply written over.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        ReportFailure("Cannot write " + temporary.string() + ": " + ErrnoText());
        return false;
    }
    bool ok = WriteAll(fd, bytes);
#ifndef __EMSCRIPTEN__
    // The contents must reach the disk before the rename; otherwise a power cut could leave the
    // new name on missing data.
    ok = ok && ::fsync(fd) == 0;
#endif
    // Saved now because close may overwrite errno.
    std::string failure = ok ? std::string() : ErrnoText();
    // close can be the first call to report a delayed write error, so the target is not replaced
    // until it succeeds.
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = ErrnoText();
    }
    if (!ok) {
        ReportFailure("Cannot write " + temporary.string() + ": " + failure);
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // The temporary file stays behind and nothing is reported, just as after a real crash.
    if (CrashBeforeRename()) return false;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        ReportFailure("Cannot replace " + path.string() + ": " + ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool AtomicFile::Append(const std::filesystem::path& path, std::string_view bytes) {
    // No O_CREAT: a file made here would not be in its folder for sure until the folder is synced.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        ReportFailure("Cannot append to " + path.string() + ": " + ErrnoText());
        return false;
    }
    bool ok = WriteAll(fd, bytes);
#ifndef __EMSCRIPTEN__
    ok = ok && ::fdatasync(fd) == 0;
#endif
    std::string failure = ok ? std::string() : ErrnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = ErrnoText();
    }
    // Part of the bytes may already be in the file when this fails, so a retry would add its
    // record after a torn one.
    if (!ok) ReportFailure("Cannot append to " + path.string() + ": " + failure);
    return ok;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    // Any error while checking, such as a folder that may not be searched, also ends here as "file
    // not found".
    if (!std::filesystem::exists(path, ec)) {
        if (error) *error = "file not found";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = "not a file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open the file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only the input stream is checked: an empty file sets the fail bit on the output stream, yet
    // is a valid read that returns "".
    if (in.bad()) {
        if (error) *error = "cannot read the file";
        return std::nullopt;
    }
    return std::move(text).str();
}

std::optional<std::filesystem::path> AtomicFile::SetAside(const std::filesystem::path& path,
                                                          std::string_view reason) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    auto base = path;
    base += ".corrupt-" + UtcStamp();
    auto target = base;
    // Two set-asides within one second must not overwrite each other.
    for (int n = 1; std::filesystem::exists(target, ec); ++n) {
        // Starts from the base name each time, giving "-1", then "-2", rather than "-1-2".
        target = base;
        target += "-" + std::to_string(n);
    }
    std::filesystem::rename(path, target, ec);
    if (ec) {
        // Goes straight to the log, so an ErrorCapture does not hold it back.
        Log::Error("Cannot set aside the unreadable file " + path.string() + " (" + std::string(reason) +
                   "): " + ec.message());
        return std::nullopt;
    }
    Log::Warning("Set aside the unreadable file " + path.string() + " as " + target.filename().string() +
                 ": " + std::string(reason));
    return target;
}

}  // namespace engine
