#pragma once
// A panel worker's id comes from outside the game (typed, or in the page address), so it is
// checked once, where it enters: white space around it is trimmed, it must not be empty or longer
// than kMaxLength bytes, and control characters (a line break, a tab, a NUL, DEL) are refused.
// What passes goes into form bodies (encoded there), hashed folder names and quoted log text,
// so it can never change a request, a file name or a log line.
#include <cstddef>
#include <string>
#include <string_view>

namespace Orv {

class WorkerIdCheck {
public:
    // Leaves room for the "OSTREL" prefix under the platform's 255-byte identifier limit.
    static constexpr std::size_t kMaxLength = 128;

    enum class Problem { None, Empty, TooLong, ControlCharacter };
    struct Result {
        // The trimmed id; empty unless `problem` is None.
        std::string workerId;
        Problem problem = Problem::None;
        bool ok() const { return problem == Problem::None; }
    };

    static Result Check(std::string_view raw);
    // The localization key of the player-facing text for a problem ("" for None).
    static const char* MessageKey(Problem problem);
    // Text from outside as a log can show it on one line: quoted, with control characters, quotes
    // and backslashes escaped.
    static std::string ForLog(std::string_view text);
    // The same without the quotes.
    static std::string Escape(std::string_view text);
};

}  // namespace Orv
