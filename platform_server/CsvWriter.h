#pragma once
// RFC 4180 CSV: CRLF line ends; a field with a comma, quote, CR or LF is quoted, quotes doubled.
// An absent value is an empty field.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace platform_server {

class CsvWriter {
public:
    explicit CsvWriter(std::ostream& out) : out(out) {}

    void WriteRow(const std::vector<std::optional<std::string>>& fields);
    static std::string Quote(std::string_view field);

private:
    std::ostream& out;
};

}  // namespace platform_server
