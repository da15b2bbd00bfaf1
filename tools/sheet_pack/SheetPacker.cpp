/*
 * Turns several CSV texts into one table and proves that the table survives a round trip. Pack
 * calls Merge, which cleans and parses each input in turn and gathers rows under the first header;
 * Pack then writes them as text and parses that text again. Any problem is thrown, so a returned
 * text has passed every check.
 */
#include "tools/sheet_pack/SheetPacker.h"

#include <map>
#include <stdexcept>
#include <utility>

#include "localization/CSVParser.h"
#include "localization/CSVWriter.h"
#include "localization/LocalizationTable.h"

namespace Orv::GoogleSheet {

namespace {

// Also true for a row with no cells at all, so after this test Merge can take the row's front
// cell.
bool IsBlank(const Row& row) {
    for (const auto& cell : row.cells)
        if (!cell.empty()) return false;
    return true;
}

}  // namespace

std::string SheetPacker::Clean(std::string text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::string out;
    out.reserve(text.size());
    // Drops a "\r" only when "\n" follows: "a\r\nb" becomes "a\nb", while a lone "\r" stays.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out.push_back(text[i]);
    return out;
}

std::vector<Row> SheetPacker::Merge(const std::vector<Input>& inputs) {
    if (inputs.empty()) throw std::runtime_error("no sheet to pack");
    std::vector<Row> merged;
    std::map<std::string, std::string> firstSeen;  // lower-case token -> where

    for (const Input& input : inputs) {
        CSVParser parser(Clean(input.text));
        std::vector<Row> rows = parser.GetAsRowList();
        if (parser.EndedInsideQuotes())
            throw std::runtime_error(input.name + ": a quote opened in row " + std::to_string(rows.size()) +
                                     " is never closed");
        if (merged.empty()) {
            merged.push_back(rows.front());
        } else if (rows.front() != merged.front()) {
            throw std::runtime_error(input.name + ": its header row differs from the header of " +
                                     inputs.front().name);
        }
        const std::size_t width = merged.front().cells.size();
        for (std::size_t i = 1; i < rows.size(); ++i) {
            Row& row = rows[i];
            const std::string where = input.name + " row " + std::to_string(i + 1);
            // Comes before the width check, so an empty row with too many cells is dropped, not
            // refused.
            if (IsBlank(row)) continue;
            if (row.cells.size() > width)
                throw std::runtime_error(where + " has " + std::to_string(row.cells.size()) +
                                         " cells, the header " + std::to_string(width));
            // The map spans all inputs, and emplace keeps the first entry, so "Play" and a later
            // "PLAY" collide and it->second names the earlier place.
            auto [it, added] = firstSeen.emplace(LocalizationTable::ToLower(row.cells.front()), where);
            if (!added)
                throw std::runtime_error(where + ": token \"" + row.cells.front() + "\" is already in " +
                                         it->second);
            row.cells.resize(width);
            merged.push_back(std::move(row));
        }
    }
    return merged;
}

std::string SheetPacker::Pack(const std::vector<Input>& inputs) {
    const std::vector<Row> rows = Merge(inputs);
    std::string text = CSVWriter::Write(rows);

    // Read the result back as the game will.
    std::vector<Row> back = CSVParser(text).GetAsRowList();
    // Three merged rows read back as four, so without this the comparison would fail.
    back.pop_back();  // the empty row after the final newline
    if (back != rows) throw std::runtime_error("the packed sheet does not read back as written");
    LocalizationTable::FromCsv(text, "the packed sheet");
    return text;
}

}  // namespace Orv::GoogleSheet
