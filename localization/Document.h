#pragma once
// A sheet document: named sheets of text rows, packaged with the game (the translation table is
// one). The running game only reads documents; the authoring tools build them.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "localization/Sheet.h"
#include "localization/SheetNameToSheet.h"

namespace Orv::GoogleSheet {

class Document {
public:
    void Clear();
    // Adds the other document's sheets in its enumeration order. A sheet name this document already
    // holds stops the operation with a std::runtime_error; the sheets added before it stay added.
    void ConcatenateWith(const Document& document);
    void SetSheets(std::vector<Sheet> sheets);
    bool ContainsSheet(std::string_view name) const;
    // Both throw std::out_of_range for a missing name or a position outside 0 to count - 1.
    const Sheet& GetSheet(std::string_view name) const;
    const Sheet& GetSheet(std::size_t index) const;
    std::size_t GetSheetCount() const { return sheetNames.size(); }

    SheetNameToSheet::const_iterator begin() const { return sheets.begin(); }
    SheetNameToSheet::const_iterator end() const { return sheets.end(); }

    SheetNameToSheet sheets;
    // Sheet positions count in this list.
    std::vector<std::string> sheetNames;
};

}  // namespace Orv::GoogleSheet
