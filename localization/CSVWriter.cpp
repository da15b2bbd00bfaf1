/*
 * Joins cells into comma-separated rows, passing each cell through a quoting step first.
 */
#include "localization/CSVWriter.h"

namespace Orv {

std::string CSVWriter::WriteCell(const std::string& cell) {
    // The cell a"b comes out as "a""b", while a cell with none of these three characters is
    // returned unchanged.
    if (cell.find_first_of(",\n\"") == std::string::npos) return cell;
    std::string out = "\"";
    for (char c : cell) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string CSVWriter::Write(const std::vector<Row>& rows) {
    std::string out;
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            if (i > 0) out.push_back(',');
            out += WriteCell(row.cells[i]);
        }
        out.push_back('\n');
    }
    return out;
}

}  // namespace Orv
