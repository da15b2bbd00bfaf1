/*
 * Writes log lines to stderr from any thread. The level methods pass their text to Write, which
 * escapes it, frames it with a prefix and a newline, and sends it under one mutex so that lines do
 * not mix. The quiet flag is atomic because it is read outside that mutex.
 */
#include "platform_server/ServerLog.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace platform_server {

namespace {

std::mutex logMutex;
std::atomic<bool> quiet{false};

void Write(const char* level, const std::string& line) {
    if (quiet) return;
    // The whole line is made first and goes out in one write: stderr is unbuffered, and a line
    // written piece by piece costs a system call per piece on every request.
    std::string text = "velmora-platform ";
    text += level;
    text += ": ";
    // Only the caller's text is escaped; the closing newline is added afterwards, or it would come
    // out as \x0a.
    text += ServerLog::Escape(line);
    text += '\n';
    std::lock_guard lock(logMutex);
    // write may take only part of the text, so the loop goes on from what was sent. An interrupted
    // call is repeated; after another failure the rest of the line is dropped.
    for (std::size_t sent = 0; sent < text.size();) {
        const auto written = ::write(STDERR_FILENO, text.data() + sent, text.size() - sent);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        sent += static_cast<std::size_t>(written);
    }
}

// The length of the well-formed UTF-8 sequence at text[i] (shortest form, no surrogates, at most
// U+10FFFF), or 0.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Some leads narrow the second byte: E0 80 80 would be an overlong form, ED A0 80 a
        // surrogate, and F4 90 80 80 lies above U+10FFFF.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Must precede the reads below, which would otherwise run past a sequence cut off at the end.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

}  // namespace

std::string ServerLog::Escape(std::string_view line) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (const std::size_t length = c >= 0x80 ? Utf8Length(line, i) : 0; length > 0) {
            out.append(line.substr(i, length));
            i += length;
        } else {
            // Consumes one byte only, so the scan resumes right after it: C3 followed by 'A' gives
            // \xc3 and then a plain A.
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
            ++i;
        }
    }
    return out;
}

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
