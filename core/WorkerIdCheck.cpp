/*
 * Turns an id from outside into either a trimmed copy or one reason for refusal, and supplies the
 * text key for that reason. Check tests emptiness, then length, then content, so an overlong id is
 * never scanned for control characters. Escape shares the control-character test with Check.
 */
#include "core/WorkerIdCheck.h"

#include <cstdio>

namespace Orv {

namespace {

bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

}  // namespace

WorkerIdCheck::Result WorkerIdCheck::Check(std::string_view raw) {
    std::size_t begin = 0;
    std::size_t end = raw.size();
    while (begin < end && IsSpace(static_cast<unsigned char>(raw[begin]))) ++begin;
    while (end > begin && IsSpace(static_cast<unsigned char>(raw[end - 1]))) --end;
    // For input of only white space, begin reaches end and this view is empty, which gives
    // Problem::Empty.
    const std::string_view trimmed = raw.substr(begin, end - begin);
    Result result;
    if (trimmed.empty()) {
        result.problem = Problem::Empty;
    } else if (trimmed.size() > kMaxLength) {
        result.problem = Problem::TooLong;
    } else {
        // Only inner control characters are left to find: "ab\t" was trimmed to "ab" and passes,
        // while "a\tb" is refused.
        for (unsigned char c : trimmed)
            if (IsControl(c)) result.problem = Problem::ControlCharacter;
    }
    if (result.ok()) result.workerId = std::string(trimmed);
    return result;
}

const char* WorkerIdCheck::MessageKey(Problem problem) {
    switch (problem) {
        case Problem::Empty:
            return "PleaseWriteWorkerId";
        case Problem::TooLong:
            return "WorkerIdTooLong";
        case Problem::ControlCharacter:
            return "WorkerIdInvalidCharacter";
        case Problem::None:
            break;
    }
    return "";
}

std::string WorkerIdCheck::ForLog(std::string_view text) {
    return "\"" + Escape(text) + "\"";
}

std::string WorkerIdCheck::Escape(std::string_view text) {
    std::string out;
    // Unsigned matters: as negative chars, UTF-8 bytes from 0x80 up would count as below 0x20 and
    // be escaped.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (IsControl(c)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace Orv
