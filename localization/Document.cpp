/*
 * Holds sheets in a container keyed by name, beside a list of their names that gives them
 * positions. A lookup by position takes the name from the list and then finds the sheet by that
 * name, so both must be filled and cleared together.
 */
#include "localization/Document.h"

#include <stdexcept>
#include <utility>

namespace Orv::GoogleSheet {

void Document::Clear() {
    sheets.Clear();
    sheetNames.clear();
}

void Document::ConcatenateWith(const Document& document) {
    for (const Sheet& sheet : document) {
        // Checked before the sheet is set, so a duplicate name cannot replace a sheet already
        // held.
        if (sheets.ContainsKey(sheet.name))
            throw std::runtime_error("Could not concatenate document, there is a duplicate Sheet name!");
        sheets.Set(sheet);
        sheetNames.push_back(sheet.name);
    }
}

void Document::SetSheets(std::vector<Sheet> newSheets) {
    Clear();
    for (Sheet& sheet : newSheets) {
        // The name is copied first because the next line moves the sheet away.
        std::string name = sheet.name;
        sheets.Set(std::move(sheet));
        sheetNames.push_back(std::move(name));
    }
}

bool Document::ContainsSheet(std::string_view name) const {
    return sheets.ContainsKey(name);
}

const Sheet& Document::GetSheet(std::string_view name) const {
    const Sheet* sheet = sheets.Find(name);
    if (!sheet) throw std::out_of_range("The document has no sheet named \"" + std::string(name) + "\"");
    return *sheet;
}

const Sheet& Document::GetSheet(std::size_t index) const {
    if (index >= sheetNames.size())
        throw std::out_of_range("Sheet index " + std::to_string(index) + " is outside the document's " +
                                std::to_string(sheetNames.size()) + " sheets");
    return GetSheet(sheetNames[index]);
}

}  // namespace Orv::GoogleSheet
