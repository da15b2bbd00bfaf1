#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "localization/CSVParser.h"
#include "localization/CSVWriter.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows Parse(const std::string& text) {
    Rows rows;
    for (const Row& row : Orv::CSVParser(text).GetAsRowList()) rows.push_back(row.cells);
    return rows;
}

TEST(CSVParser, ReadsRowsByTheSheetRules) {
    struct Case {
        std::string input;
        Rows expected;
    };
    for (const auto& c : std::vector<Case>{
             {"a,b\nc", {{"a", "b"}, {"c"}}},
             {"", {{""}}},
             {"a\n", {{"a"}, {""}}},
             {"a,b\n", {{"a", "b"}, {""}}},
             {"\n\n", {{""}, {""}, {""}}},
             {",", {{"", ""}}},
             {"a,,b", {{"a", "", "b"}}},
             // Rows may have different numbers of cells.
             {"a\nb,c,d\ne,f", {{"a"}, {"b", "c", "d"}, {"e", "f"}}},
             // Quoted commas and newlines are cell text; the quotes go.
             {"\"x,y\nz\",w", {{"x,y\nz", "w"}}},
             // Inside quotes a doubled quote is one quote; outside quotes it vanishes.
             {"\"say \"\"hi\"\"\",b", {{"say \"hi\"", "b"}}},
             {"a\"\"b,c", {{"ab", "c"}}},
             {"\"\"", {{""}}},
             {"\"\"\"\"", {{"\""}}},
             // A quote opens and closes anywhere; the text around it joins one cell.
             {"ab\"c,d\"ef,g", {{"abc,def", "g"}}},
             {"\"a\"b", {{"ab"}}},
             // Only "\n" ends a row: a carriage return stays with the last cell.
             {"a,b\r\nc\r\n", {{"a", "b\r"}, {"c\r"}, {""}}},
             {"a\rb", {{"a\rb"}}},
             // A quote that is never closed takes the rest of the text.
             {"a,\"b,c\nd", {{"a", "b,c\nd"}}},
             {"\"", {{""}}},
         })
        EXPECT_EQ(Parse(c.input), c.expected) << '[' << c.input << ']';
}

TEST(CSVParser, ReportsAQuoteThatIsNeverClosed) {
    for (auto [input, open] : std::vector<std::pair<std::string, bool>>{
             {"a,\"b", true}, {"\"a\",b", false}, {"a\"\"b", false}, {"\"x\"\"", true}, {"", false}}) {
        Orv::CSVParser parser(input);
        parser.GetAsRowList();
        EXPECT_EQ(parser.EndedInsideQuotes(), open) << input;
    }
}

TEST(CSVParser, ReadsOnce) {
    Orv::CSVParser parser("a,b");
    EXPECT_EQ(parser.GetAsRowArray().size(), 1u);
    EXPECT_THROW(parser.GetAsRowList(), std::logic_error);
}

TEST(CSVParser, ReadsALargeSheetInOnePass) {
    // A table of 20,000 quoted rows must not cost a copy of the rest of the text per cell.
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "token" + std::to_string(i) + ",\"a, b\",c\n";
    auto rows = Orv::CSVParser(text).GetAsRowList();
    ASSERT_EQ(rows.size(), 20001u);
    EXPECT_EQ(rows[19999].cells, (std::vector<std::string>{"token19999", "a, b", "c"}));
}

TEST(CSVWriter, WritesWhatTheParserReadsBack) {
    const std::vector<Row> rows = {
        {{"Token", "Danish", "English"}},  {{"plain", "æøå", "text"}},          {{"comma", "a, b", ""}},
        {{"quote", "\"", "say \"hi\""}},   {{"newline", "one\ntwo", "\"\n\""}}, {{""}},
        {{"carriage", "a\rb", "end\"\""}},
    };
    const std::string text = Orv::CSVWriter::Write(rows);
    EXPECT_EQ(text.back(), '\n');
    auto back = Orv::CSVParser(text).GetAsRowList();
    // The final newline gives the parser's usual last row with one empty cell.
    ASSERT_EQ(back.size(), rows.size() + 1);
    EXPECT_EQ(back.back(), Row{{""}});
    back.pop_back();
    EXPECT_EQ(back, rows);
}

}  // namespace
