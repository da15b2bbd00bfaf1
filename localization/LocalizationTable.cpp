/*
 * Builds the token table from packaged CSV or from a parsed document. FromCsv parses the text,
 * rejects an unclosed quote and wraps the rows as one sheet for FromDocument, which checks the
 * header and then files the rows by lower-case token. Texts are stored by column position, so the
 * header check is what stops a reordered sheet from showing the wrong language.
 */
#include "localization/LocalizationTable.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "localization/CSVParser.h"
#include "localization/LocalizationLanguage.h"

namespace Orv {

namespace {

std::string ExpectedHeader() {
    std::string header = "Token";
    for (std::string_view name : kLocalizationLanguageNames) header.append(",").append(name);
    return header;
}

// For error messages only: a row of 300 bytes is cut to its first 120 and "...".
std::string Joined(const Row& row) {
    std::string text;
    for (std::size_t i = 0; i < row.cells.size(); ++i) text.append(i ? "," : "").append(row.cells[i]);
    return text.size() > 120 ? text.substr(0, 120) + "..." : text;
}

void CheckHeader(const Row& header, const std::string& where) {
    // Checked before the names, because "Greek\r" would otherwise fail as a wrong name that looks
    // right when printed.
    for (const std::string& cell : header.cells)
        if (!cell.empty() && cell.back() == '\r')
            throw std::runtime_error(
                where +
                ": the sheet has Windows line endings (\"\\r\\n\"); only \"\\n\" may end "
                "a row. Convert it with velmora-sheet-pack.");
    bool ok = header.cells.size() >= 3;
    // With four cells this is min(3, 10) = 3, so Danish, English and Spanish are compared. For a
    // row without cells, size() - 1 wraps to a huge value and min gives 10, but `ok` is already
    // false and keeps the loop from reading. The token column's own heading is not compared.
    const std::size_t languages = std::min(header.cells.size() - 1, kLocalizationLanguageNames.size());
    for (std::size_t i = 0; ok && i < languages; ++i)
        ok = LocalizationTable::ToLower(header.cells[i + 1]) ==
             LocalizationTable::ToLower(kLocalizationLanguageNames[i]);
    if (!ok)
        throw std::runtime_error(where + ": the first row must be the header row \"" + ExpectedHeader() +
                                 "\" (at least up to English), but it is \"" + Joined(header) + "\"");
}

}  // namespace

std::string LocalizationTable::ToLower(std::string_view token) {
    std::string lower(token);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

LocalizationTable LocalizationTable::FromDocument(const GoogleSheet::Document& document,
                                                  std::string_view resourceName) {
    const std::string where(resourceName);
    if (document.GetSheetCount() == 0) throw std::runtime_error(where + ": the document has no sheet");
    const auto& rows = document.GetSheet(0).rows;
    if (rows.empty()) throw std::runtime_error(where + ": the sheet has no header row");
    CheckHeader(rows.front(), where);

    LocalizationTable table;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto& cells = rows[i].cells;
        // A blank row or a token without texts makes no entry.
        if (cells.size() < 2) continue;
        // Cell 1 becomes text 0, so the vector is indexed by language number: "OK_BTN,Okay,OK" is
        // stored as "ok_btn" with "OK" at 1, English. A short row gives a short vector, so users
        // must check its size before indexing.
        table.texts_[ToLower(cells.front())] = std::vector<std::string>(cells.begin() + 1, cells.end());
    }
    return table;
}

LocalizationTable LocalizationTable::FromCsv(std::string csv, std::string_view resourceName) {
    CSVParser parser(std::move(csv));
    std::vector<Row> rows = parser.GetAsRowList();
    if (parser.EndedInsideQuotes()) {
        // An unclosed quote runs to the end of the text, so the last row is the one that opened
        // it.
        const Row& last = rows.back();
        throw std::runtime_error(
            std::string(resourceName) + ": a quote opened in row " + std::to_string(rows.size()) +
            " (token \"" + (last.cells.empty() ? std::string() : last.cells.front()) + "\") is never closed");
    }
    GoogleSheet::Document document;
    std::vector<GoogleSheet::Sheet> sheets;
    sheets.emplace_back(std::string(resourceName), std::move(rows));
    document.SetSheets(std::move(sheets));
    return FromDocument(document, resourceName);
}

// The match is exact, so callers lower the token first. The pointer refers into the table and is
// valid only while the table lives and the entry is unchanged.
const std::vector<std::string>* LocalizationTable::Find(const std::string& lowerToken) const {
    auto it = texts_.find(lowerToken);
    return it == texts_.end() ? nullptr : &it->second;
}

}  // namespace Orv
