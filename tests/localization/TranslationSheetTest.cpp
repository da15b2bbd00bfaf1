// Checks the packaged translation sheet itself: its shape, its four finished languages, and that
// every key the code, the layouts and the key list use has an English text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MemoryKeyValueBackend.h"
#include "localization/CSVParser.h"
#include "localization/Localization.h"
#include "localization/LocalizationTable.h"

namespace {

namespace fs = std::filesystem;
using Orv::Localization;

// Paths start from the source tree. Only IsWhatTheRunningGameReads goes through the game's own
// hooks instead.
const fs::path kSource = VELMORA_SOURCE_DIR;

// Binary mode matters: text mode on Windows would turn "\r\n" into "\n" and hide the carriage
// returns that IsAValidTranslationTable looks for. A file that cannot be opened gives an empty
// string and no error, so callers check that they got something.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string SheetText() {
    return ReadFile(kSource / "resources/Orv/localization.csv");
}

// Lower-case token -> the row's cells.
std::map<std::string, std::vector<std::string>> SheetRows() {
    std::map<std::string, std::vector<std::string>> rows;
    auto parsed = Orv::CSVParser(SheetText()).GetAsRowList();
    // Row 0 is the header. Rows with fewer than two cells are left out, such as the single empty
    // cell after the final newline. If a token occurs twice, the later row replaces the earlier
    // one here.
    for (std::size_t i = 1; i < parsed.size(); ++i)
        if (parsed[i].cells.size() >= 2)
            rows[Orv::LocalizationTable::ToLower(parsed[i].cells[0])] = parsed[i].cells;
    return rows;
}

std::vector<std::string> RequiredKeys() {
    std::vector<std::string> keys;
    std::istringstream lines(ReadFile(kSource / "tests/localization/required_keys.txt"));
    for (std::string line; std::getline(lines, line);) {
        // Without a '#', find gives npos and substr keeps the whole line. "  id_Play  # menu" is
        // cut to "  id_Play  " and then trimmed to "id_Play". The casts below are needed because
        // isspace is undefined for negative char values, which UTF-8 bytes can be.
        line = line.substr(0, line.find('#'));
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.erase(0, 1);
        // Blank lines and lines holding only a comment are empty by now.
        if (!line.empty()) keys.push_back(line);
    }
    return keys;
}

// Keys passed as literals to the lookup in the game's own code.
std::set<std::string> KeysUsedInCode() {
    std::set<std::string> keys;
    // The backslash before the last quote keeps )" from ending the raw string early; the regex
    // reads it as a plain quote. \s* also spans line breaks, so a wrapped call is found. A key
    // held in a variable or containing an escape is not.
    const std::regex lookup(R"(GetLocalizedText\(\s*"([^"\\]+)\")");
    for (const char* folder : {"core", "localization", "telemetry", "research_client", "accounts", "kitchen",
                               "menus", "scenes", "app"}) {
        // The directory iterator throws on a folder that does not exist, so such a folder is
        // passed over first.
        if (!fs::is_directory(kSource / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            // The regex iterator keeps positions inside this string, so it has to be a named
            // variable that outlives the loop.
            const std::string text = ReadFile(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), lookup), end; it != end; ++it)
                keys.insert((*it)[1]);
        }
    }
    return keys;
}

// Keys in layout documents: "$token" texts, and the token fields of the localization components.
void CollectLayoutKeys(const nlohmann::json& json, std::set<std::string>& keys) {
    // The whole string must match: "$MenuTitle" does, while "$" and "$ not a token" do not. Being
    // static, the regex is built once and not at each level of the recursion.
    static const std::regex dollarToken(R"(^\$[A-Za-z_][A-Za-z0-9_.\-]*$)");
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if (std::regex_match(text, dollarToken)) keys.insert(text.substr(1));
    } else if (json.is_object()) {
        // Adds a member's value with or without its dollar sign, so "$Greeting" and "Greeting"
        // both give "Greeting". Absent, non-string and empty members are ignored, and the empty
        // check has to come before front().
        auto token = [&](const char* member) {
            if (auto it = json.find(member);
                it != json.end() && it->is_string() && !it->get<std::string>().empty()) {
                std::string value = it->get<std::string>();
                keys.insert(value.front() == '$' ? value.substr(1) : value);
            }
        };
        token("localizedTextID");
        token("_textToken");
        token("localizationString");
        // TextFieldLocalization's token is plainly "ID"; its other fields tell it apart.
        if (json.contains("caps") || json.contains("capitalizeFirstLetter")) token("ID");
        // Iterating an object yields its member values, so "$token" strings under any member name
        // reach the string branch. A token field that starts with "$" is found twice, and the set
        // keeps one copy.
        for (const auto& item : json) CollectLayoutKeys(item, keys);
    } else if (json.is_array()) {
        for (const auto& item : json) CollectLayoutKeys(item, keys);
    }
}

std::set<std::string> KeysUsedInLayouts() {
    std::set<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "resources")) {
        if (entry.path().extension() != ".json") continue;
        // The last argument turns exceptions off: text that is not JSON gives a discarded value
        // and is skipped.
        const auto json = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
        if (!json.is_discarded()) CollectLayoutKeys(json, keys);
    }
    return keys;
}

TEST(TranslationSheet, IsAValidTranslationTable) {
    const std::string text = SheetText();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\r'), std::string::npos) << "only \"\\n\" may end a row";
    EXPECT_NO_THROW(Orv::LocalizationTable::FromCsv(text, "Orv/localization"));

    // The parser is kept in a variable because EndedInsideQuotes is asked after the rows have been
    // read.
    Orv::CSVParser parser(text);
    auto rows = parser.GetAsRowList();
    EXPECT_FALSE(parser.EndedInsideQuotes());
    EXPECT_EQ(rows.front().cells,
              (std::vector<std::string>{"Token", "Danish", "English", "Spanish", "German", "French",
                                        "Hungarian", "Norwegian", "Portugese", "Romanian", "Greek"}));
    std::set<std::string> seen;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto& cells = rows[i].cells;
        if (i + 1 == rows.size() && cells == std::vector<std::string>{""}) continue;  // the final newline
        // An assertion, since the checks below index up to cells[4]. Row numbers in messages count
        // from 1 with the header as row 1; a quoted line break makes them differ from the line in
        // the file.
        ASSERT_EQ(cells.size(), 11u) << "row " << i + 1;
        EXPECT_FALSE(cells[0].empty()) << "row " << i + 1;
        EXPECT_TRUE(seen.insert(Orv::LocalizationTable::ToLower(cells[0])).second)
            << "token \"" << cells[0] << "\" appears twice; the later row would silently win";
        // Column 0 holds the token, so a language's text is one column further on: language 0,
        // Danish, is in cells[1]. The columns from French on may be empty.
        for (int language : {0, 1, 2, 3})
            EXPECT_FALSE(cells[static_cast<std::size_t>(language + 1)].empty())
                << cells[0] << " has no " << Orv::ToString(static_cast<Orv::LocalizationLanguage>(language))
                << " text";
    }
}

TEST(TranslationSheet, HasAnEnglishTextForEveryKeyInUse) {
    const auto rows = SheetRows();
    auto check = [&](const std::string& key, const std::string& where) {
        // SheetRows keys its map in lower case, so the key is lowered too. Cell 2 is English, and
        // the size is checked first because SheetRows lets rows of two cells through.
        auto it = rows.find(Orv::LocalizationTable::ToLower(key));
        if (it == rows.end() || it->second.size() < 3 || it->second[2].empty())
            ADD_FAILURE() << "key \"" << key << "\" (" << where << ") has no English text in the sheet";
    };
    const auto required = RequiredKeys();
    // A missing list would read as empty and leave nothing to check, so the test asks for a
    // plausible size first.
    EXPECT_GT(required.size(), 50u);
    for (const auto& key : required) check(key, "required_keys.txt");
    for (const auto& key : KeysUsedInCode()) check(key, "used in code");
    for (const auto& key : KeysUsedInLayouts()) check(key, "used in a layout");
}

TEST(TranslationSheet, LayoutKeyScanFindsTheLocalizationFields) {
    std::set<std::string> keys;
    // "level-1" must not be collected: its object has an "ID" but neither "caps" nor
    // "capitalizeFirstLetter". "id_Options" counts without a dollar sign because it is in a token
    // field.
    CollectLayoutKeys(nlohmann::json::parse(R"({"objects": [
        {"text": "$MenuTitle", "other": "$ not a token", "price": "$"},
        {"components": [{"type": "TextFieldLocalization", "ID": "TopTitle", "caps": true},
                        {"type": "LevelButton", "ID": "level-1"},
                        {"type": "MenuChangeButton", "localizedTextID": "id_Options"},
                        {"type": "ManualLocalization", "_textToken": "$Greeting"}]}]})"),
                      keys);
    EXPECT_EQ(keys, (std::set<std::string>{"MenuTitle", "TopTitle", "id_Options", "Greeting"}));
}

TEST(TranslationSheet, IsWhatTheRunningGameReads) {
    // The default hooks read the build's packaged copy (VELMORA_RESOURCES). The player's stored
    // settings are kept in memory: a test must never write the real ones.
    engine::KeyValueStore::SetDefaultBackend(std::make_unique<engine::MemoryKeyValueBackend>());
    Localization::Reset();
    EXPECT_EQ(Localization::settings().defaultLanguage, Orv::LocalizationLanguage::English);
    // The code is appended directly, so the sheet's English text has to keep its trailing space:
    // "Something went wrong. Error code " plus "127.".
    const std::string code = std::string(Localization::GetLocalizedText("InternalError", "?")) + "127.";
    EXPECT_EQ(code, "Something went wrong. Error code 127.");
    Localization::language(Orv::LocalizationLanguage::German);
    EXPECT_EQ(Localization::GetLocalizedText("id_washhands", ""),
              "Denk daran, dir die Hände mit Seife zu waschen!");
    EXPECT_EQ(Localization::GetLocalizedText("id_WashHands", ""),
              Localization::GetLocalizedText("ID_WASHHANDS", ""));
    // Columns without translations fall back to the caller's text.
    Localization::language(Orv::LocalizationLanguage::French);
    EXPECT_EQ(Localization::GetLocalizedText("id_WashHands", "fallback"), "fallback");
    // The choice is in the player's store, saved at once.
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("Orv.Localization.Language", -1), 4);
    EXPECT_FALSE(engine::KeyValueStore::Default().HasUnsavedChanges());
    Localization::Reset();
}

}  // namespace
