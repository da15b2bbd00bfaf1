/*
 * Reads CSV text one character at a time into a header and data rows, then answers lookups by
 * column name. Parse gathers all rows alike and splits off the first as the header only at the
 * end, so a text without rows gives an empty table. Field relies on Column, which scans the header
 * on each call and takes the first match.
 */
#include "platform_server/CsvTable.h"

#include <stdexcept>

namespace platform_server {

CsvTable CsvTable::Parse(std::string_view text) {
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    bool rowStarted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Tested before the closing quote, since two quotes inside a quoted field stand for
            // one: "a""b" yields a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
            continue;
        }
        if (c == '"') {
            if (!field.empty()) throw std::runtime_error("CSV: a quote inside an unquoted field");
            quoted = true;
            rowStarted = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
            rowStarted = true;
        } else if (c == '\r' || c == '\n') {
            // CR LF counts as one row end; taken separately, the LF would add a row with one empty
            // field.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            row.push_back(std::move(field));
            field.clear();
            lines.push_back(std::move(row));
            row.clear();
            rowStarted = false;
        } else {
            field += c;
            rowStarted = true;
        }
    }
    if (quoted) throw std::runtime_error("CSV: an unterminated quoted field");
    // Keeps a last row that has no line end. After a final line end the flag is false, so no extra
    // row appears.
    if (rowStarted) {
        row.push_back(std::move(field));
        lines.push_back(std::move(row));
    }
    CsvTable table;
    if (lines.empty()) return table;
    table.header = std::move(lines.front());
    table.rows.assign(std::make_move_iterator(lines.begin() + 1), std::make_move_iterator(lines.end()));
    return table;
}

std::optional<std::size_t> CsvTable::Column(std::string_view name) const {
    for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i] == name) return i;
    return std::nullopt;
}

const std::string& CsvTable::Field(const std::vector<std::string>& row, std::string_view name) const {
    static const std::string empty;
    const auto column = Column(name);
    // A row shorter than the header also reads as "" here, and the static string keeps the
    // returned reference valid.
    return column && *column < row.size() ? row[*column] : empty;
}

}  // namespace platform_server
