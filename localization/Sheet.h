#pragma once
// A named sheet of rows, as exported from one tab of a spreadsheet.
#include <string>
#include <utility>
#include <vector>

#include "localization/Row.h"

namespace Orv::GoogleSheet {

class Sheet {
public:
    Sheet(std::string name, std::vector<Row> rows) : name(std::move(name)), rows(std::move(rows)) {}

    std::string name;
    std::vector<Row> rows;

    bool operator==(const Sheet&) const = default;
};

}  // namespace Orv::GoogleSheet
