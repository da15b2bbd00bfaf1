/*
 * Checks how a typed worker ID is trimmed and then accepted or refused with a Problem, and how
 * such text is escaped before it goes into a log line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/WorkerIdCheck.h"

namespace {

using Orv::WorkerIdCheck;
using Problem = WorkerIdCheck::Problem;

TEST(WorkerIdCheck, TrimsThenRefusesEmptyLongAndControlCharacters) {
    struct Case {
        std::string raw;
        Problem problem;
        std::string id;
    };
    // Length is judged after trimming: 132 raw characters with 128 left pass, 129 do not. The NUL
    // case passes its length explicitly, as the literal would otherwise end at "A1".
    for (const auto& c : std::vector<Case>{
             {"A1B2", Problem::None, "A1B2"},
             {" \tA1 B2\r\n", Problem::None, "A1 B2"},
             {"Jørgen-7", Problem::None, "Jørgen-7"},
             {"", Problem::Empty, ""},
             {"   ", Problem::Empty, ""},
             {"\n\t\v\f\r", Problem::Empty, ""},
             {"A1\nB2", Problem::ControlCharacter, ""},
             {std::string("A1\0B2", 5), Problem::ControlCharacter, ""},
             {"A1\x1b[31m", Problem::ControlCharacter, ""},
             {"A1\x7f", Problem::ControlCharacter, ""},
             {std::string(128, 'w'), Problem::None, std::string(128, 'w')},
             {"  " + std::string(128, 'w') + "  ", Problem::None, std::string(128, 'w')},
             {std::string(129, 'w'), Problem::TooLong, ""},
         }) {
        const auto result = WorkerIdCheck::Check(c.raw);
        EXPECT_EQ(result.problem, c.problem) << c.raw;
        EXPECT_EQ(result.workerId, c.id) << c.raw;
    }
    EXPECT_STREQ(WorkerIdCheck::MessageKey(Problem::Empty), "PleaseWriteWorkerId");
}

TEST(WorkerIdCheck, LogTextStaysOnOneLineAndInItsQuotes) {
    EXPECT_EQ(WorkerIdCheck::ForLog("W1"), "\"W1\"");
    // Quotes and backslashes gain a backslash, while control characters become \x and two hex
    // digits, so a newline before "c" reads \x0ac. Escape does the same without adding the outer
    // quotes.
    EXPECT_EQ(WorkerIdCheck::ForLog("a\"\\b\nc\x7f"), "\"a\\\"\\\\b\\x0ac\\x7f\"");
    EXPECT_EQ(WorkerIdCheck::Escape("p\rid"), "p\\x0did");
}

}  // namespace
