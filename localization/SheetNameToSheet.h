#pragma once
// Sheets by name. Keeps the order in which sheets were added, so that enumerating a document
// gives the same order on every platform and in every run.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "localization/Sheet.h"

namespace Orv::GoogleSheet {

class SheetNameToSheet {
public:
    using const_iterator = std::vector<Sheet>::const_iterator;

    bool ContainsKey(std::string_view name) const;
    // Null when no sheet has that name.
    const Sheet* Find(std::string_view name) const;
    // Stores the sheet under its name; a sheet already stored under that name is replaced in place.
    void Set(Sheet sheet);
    void Clear();
    std::size_t Count() const { return sheets_.size(); }

    const_iterator begin() const { return sheets_.begin(); }
    const_iterator end() const { return sheets_.end(); }

private:
    std::vector<Sheet> sheets_;
    std::unordered_map<std::string, std::size_t> indexByName_;
};

}  // namespace Orv::GoogleSheet
