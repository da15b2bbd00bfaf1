#include "platform_server/PostgresResult.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace platform_server {

PostgresResult::~PostgresResult() {
    if (result) PQclear(result);
}

int PostgresResult::Rows() const {
    return PQntuples(result);
}

int PostgresResult::Columns() const {
    return PQnfields(result);
}

std::string PostgresResult::ColumnName(int column) const {
    return PQfname(result, column);
}

bool PostgresResult::IsNull(int row, int column) const {
    return PQgetisnull(result, row, column) != 0;
}

std::string PostgresResult::Text(int row, int column) const {
    return std::string(PQgetvalue(result, row, column),
                       static_cast<std::size_t>(PQgetlength(result, row, column)));
}

std::int64_t PostgresResult::Integer(int row, int column) const {
    if (IsNull(row, column)) return 0;
    const std::string text = Text(row, column);
    // Booleans come as "t"/"f" in the text format.
    if (text == "t") return 1;
    if (text == "f") return 0;
    return std::strtoll(text.c_str(), nullptr, 10);
}

std::optional<std::string> PostgresResult::AsText(int row, int column) const {
    if (IsNull(row, column)) return std::nullopt;
    return Text(row, column);
}

std::int64_t PostgresResult::Affected() const {
    const char* count = PQcmdTuples(result);
    return count && *count ? std::strtoll(count, nullptr, 10) : 0;
}

}  // namespace platform_server
