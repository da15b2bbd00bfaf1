#pragma once
// Writes rows as comma-separated text that CSVParser reads back into the same rows.
#include <string>
#include <vector>

#include "localization/Row.h"

namespace Orv {

class CSVWriter {
public:
    // Cells holding a comma, a newline or a double quote are quoted (inner quotes doubled); rows
    // end with "\n", so the text ends with a newline.
    static std::string Write(const std::vector<Row>& rows);
    static std::string WriteCell(const std::string& cell);
};

}  // namespace Orv
