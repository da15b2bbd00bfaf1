#pragma once
// A CSV text read back into rows (RFC 4180: quoted fields, doubled quotes, line breaks inside
// quotes, CRLF or LF row ends), with its columns found by header name.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform_server {

class CsvTable {
public:
    // Throws std::runtime_error for an unterminated quote or a quote inside an unquoted field.
    static CsvTable Parse(std::string_view text);

    const std::vector<std::string>& Header() const { return header; }
    const std::vector<std::vector<std::string>>& Rows() const { return rows; }
    // The index of the column with this header name, or none.
    std::optional<std::size_t> Column(std::string_view name) const;
    // The field of `row` under the column `name`; "" when the table has no such column.
    const std::string& Field(const std::vector<std::string>& row, std::string_view name) const;

private:
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

}  // namespace platform_server
