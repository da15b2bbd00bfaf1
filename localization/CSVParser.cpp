#include "localization/CSVParser.h"

#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace Orv {

CSVParser::CSVParser(std::string input) : input_(std::move(input)) {}

std::vector<Row> CSVParser::GetAsRowArray() {
    return GetAsRowList();
}

std::vector<Row> CSVParser::GetAsRowList() {
    if (consumed_) throw std::logic_error("CSVParser: the input has already been read");
    consumed_ = true;

    // The unread text is `cell` (the part of the current cell already searched, quotes removed)
    // followed by input_[cursor...]. The search position within the unread text is cell.size().
    // Keeping it in two pieces reads the text in one pass instead of cutting its front per cell.
    const std::string_view text(input_);
    const std::size_t npos = std::string_view::npos;
    std::vector<Row> result;
    Row row;
    std::string cell;
    std::size_t cursor = 0;
    bool outsideQuotes = true;
    std::size_t lastSearchPosition = npos;
    std::size_t lastUnreadLength = npos;

    auto finish = [&] {
        cell.append(text.substr(cursor));
        row.cells.push_back(std::move(cell));
        result.push_back(std::move(row));
        endedInsideQuotes_ = !outsideQuotes;
        input_.clear();
        return std::move(result);
    };

    while (true) {
        const std::size_t searchPosition = cell.size();
        const std::size_t unreadLength = cell.size() + (text.size() - cursor);
        // A search that would start where the previous one did, in an unread text of the same
        // length, can make no progress: end as if nothing more were found.
        if (searchPosition == lastSearchPosition && unreadLength == lastUnreadLength) return finish();
        lastSearchPosition = searchPosition;
        lastUnreadLength = unreadLength;

        const std::size_t found = text.find_first_of("\n\",", cursor);
        if (found == npos) return finish();

        cell.append(text.substr(cursor, found - cursor));
        const char c = text[found];
        cursor = found + 1;
        if (c == '"') {
            if (!outsideQuotes && cursor < text.size() && text[cursor] == '"') {
                cell.push_back('"');
                ++cursor;
            } else {
                outsideQuotes = !outsideQuotes;
            }
        } else if (!outsideQuotes) {
            cell.push_back(c);
        } else {
            row.cells.push_back(std::move(cell));
            cell.clear();
            if (c == '\n') {
                result.push_back(std::move(row));
                row = Row{};
                outsideQuotes = true;
            }
        }
    }
}

}  // namespace Orv
