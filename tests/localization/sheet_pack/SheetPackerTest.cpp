/*
 * Gives small CSV exports to the packer as pairs of name and text, then reads the result back with
 * the game's own parser and table loader. Inputs that clash or are malformed must end in a
 * std::runtime_error that says where the trouble is. The packaged sheet must come through byte for
 * byte.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "localization/CSVParser.h"
#include "localization/LocalizationTable.h"
#include "tools/sheet_pack/SheetPacker.h"

namespace {

using Orv::GoogleSheet::SheetPacker;

constexpr const char* kHeader = "Token,Danish,English,Spanish,German\n";

// Gives an empty string when packing succeeds, which then fails the comparison with an expected
// message. Exceptions of other types pass through and fail the test.
std::string ErrorOf(const std::vector<SheetPacker::Input>& inputs) {
    try {
        SheetPacker::Pack(inputs);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(SheetPacker, MergesExportsIntoOneSheetTheGameReads) {
    // This export has a byte order mark, "\r\n" row ends, doubled quotes and a row of empty cells.
    // Its header must still count as equal to kHeader, and the empty row must not reach the packed
    // sheet.
    const std::string menus = std::string("\xEF\xBB\xBF") + "Token,Danish,English,Spanish,German\r\n" +
                              "id_Play,Spil,Play,Jugar,Spielen\r\n"
                              "id_Quote,\"Sig \"\"hej\"\"\",\"Say \"\"hi\"\", then go\",,\r\n"
                              ",,,,\r\n";
    const std::string signIn =
        std::string(kHeader) + "LoginButton,Log ind,Log in\n\"Multi\nline\",\"a\nb\",\"c\nd\"\n";
    const std::string packed = SheetPacker::Pack({{"menus.csv", menus}, {"sign-in.csv", signIn}});

    EXPECT_EQ(packed.find('\r'), std::string::npos);
    auto rows = Orv::CSVParser(packed).GetAsRowList();
    // The final newline parses as one more row with a single empty cell. Without it there are 1
    // header + 2 + 2 = 5 rows.
    rows.pop_back();
    using Cells = std::vector<std::string>;
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].cells, (Cells{"Token", "Danish", "English", "Spanish", "German"}));
    EXPECT_EQ(rows[1].cells, (Cells{"id_Play", "Spil", "Play", "Jugar", "Spielen"}));
    EXPECT_EQ(rows[2].cells, (Cells{"id_Quote", "Sig \"hej\"", "Say \"hi\", then go", "", ""}));
    EXPECT_EQ(rows[3].cells, (Cells{"LoginButton", "Log ind", "Log in", "", ""}));  // padded
    EXPECT_EQ(rows[4].cells, (Cells{"Multi\nline", "a\nb", "c\nd", "", ""}));
    EXPECT_NO_THROW(Orv::LocalizationTable::FromCsv(packed, "packed"));
}

TEST(SheetPacker, RefusesWhatWouldBreakOrSilentlyChangeTheTable) {
    struct Case {
        std::vector<SheetPacker::Input> inputs;
        // Only the beginning is compared: rfind(message, 0) gives 0 exactly when the error starts
        // with the message.
        std::string message;
    };
    const std::string h = kHeader;
    // Tokens clash whatever their letter case, as "x" and "X" do. Too many cells are refused,
    // while missing ones are padded. The swapped Danish and English columns have no second file to
    // differ from, so they are caught in the check of the packed sheet.
    for (const auto& c : std::vector<Case>{
             {{{"a.csv", h + "x,1,2\n"}, {"b.csv", "Token,Danish,English\ny,1,2\n"}},
              "b.csv: its header row differs from the header of a.csv"},
             {{{"a.csv", h + "x,1,2\n"}, {"b.csv", h + "X,3,4\n"}},
              "b.csv row 2: token \"X\" is already in a.csv row 2"},
             {{{"a.csv", h + "x,\"open\ny,1,2\n"}}, "a.csv: a quote opened in row 2 is never closed"},
             {{{"a.csv", h + "x,1,2,3,4,5\n"}}, "a.csv row 2 has 6 cells, the header 5"},
             {{{"a.csv", "Token,English,Danish\nx,1,2\n"}},
              "the packed sheet: the first row must be the header row"},
         })
        EXPECT_EQ(ErrorOf(c.inputs).rfind(c.message, 0), 0u) << ErrorOf(c.inputs);
    EXPECT_THROW(SheetPacker::Merge({}), std::runtime_error);
}

TEST(SheetPacker, RepacksThePackagedSheetUnchanged) {
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/resources/Orv/localization.csv", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Equality holds only while the checked-in sheet is in the packer's own output form, so a hand
    // edit with other quoting or line ends fails here.
    EXPECT_EQ(SheetPacker::Pack({{"localization.csv", text.str()}}), text.str());
}

}  // namespace
