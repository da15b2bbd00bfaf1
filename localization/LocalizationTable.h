#pragma once
// The translation table: lower-case token -> one text per language, in language order.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "localization/Document.h"

namespace Orv {

class LocalizationTable {
public:
    // Reads the first sheet of the document. Its first row must be the header: a token column
    // followed by the language names in language order (at least Danish and English; columns after
    // the last language are not read). Every later row with at least two cells is an entry: the
    // first cell, in lower case, is the token; a later row with the same token replaces an earlier
    // one. Throws std::runtime_error naming `resourceName` for an empty document or a bad header.
    static LocalizationTable FromDocument(const GoogleSheet::Document& document,
                                          std::string_view resourceName);

    // Reads packaged CSV text as a one-sheet document (see FromDocument). A quote that is never
    // closed is an error too: it would swallow the rest of the table into one cell.
    static LocalizationTable FromCsv(std::string csv, std::string_view resourceName);

    // The texts of a lower-case token, or null.
    const std::vector<std::string>* Find(const std::string& lowerToken) const;
    std::size_t Count() const { return texts_.size(); }

    static std::string ToLower(std::string_view token);

private:
    std::unordered_map<std::string, std::vector<std::string>> texts_;
};

}  // namespace Orv
