/*
 * Keeps sheets in a vector, with a map from name to position beside it; the two must change
 * together.
 */
#include "localization/SheetNameToSheet.h"

#include <utility>

namespace Orv::GoogleSheet {

bool SheetNameToSheet::ContainsKey(std::string_view name) const {
    return Find(name) != nullptr;
}

const Sheet* SheetNameToSheet::Find(std::string_view name) const {
    auto it = indexByName_.find(std::string(name));
    return it == indexByName_.end() ? nullptr : &sheets_[it->second];
}

void SheetNameToSheet::Set(Sheet sheet) {
    auto it = indexByName_.find(sheet.name);
    if (it != indexByName_.end()) {
        // The position stays the same, so the map needs no update.
        sheets_[it->second] = std::move(sheet);
        return;
    }
    // Must precede the push: size() is the new sheet's position, and its name is still intact
    // before the move.
    indexByName_.emplace(sheet.name, sheets_.size());
    sheets_.push_back(std::move(sheet));
}

void SheetNameToSheet::Clear() {
    sheets_.clear();
    indexByName_.clear();
}

}  // namespace Orv::GoogleSheet
