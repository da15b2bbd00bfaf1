/*
 * Writes rows of optional texts to a stream as CSV, quoting a field only when its content would
 * otherwise be misread.
 */
#include "platform_server/CsvWriter.h"

namespace platform_server {

std::string CsvWriter::Quote(std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
    std::string quoted;
    quoted.reserve(field.size() + 2);
    quoted += '"';
    for (char c : field) {
        // An inner quote goes out twice: a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

void CsvWriter::WriteRow(const std::vector<std::optional<std::string>>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The comma goes before each field but the first, so none trails.
        if (i) out << ',';
        if (fields[i]) out << Quote(*fields[i]);
    }
    // A lone empty field would read back as a blank line.
    if (fields.size() == 1 && (!fields[0] || fields[0]->empty())) out << "\"\"";
    out << "\r\n";
}

}  // namespace platform_server
