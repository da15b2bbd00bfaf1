/*
 * Wraps the life of one prepared statement: the constructor compiles it, Bind fills its
 * parameters, Step moves through the rows and the destructor finalizes it. The column getters read
 * the current row, so they belong between a Step that returned true and the next Step or Reset.
 * The database handle is borrowed and must outlive the statement.
 */
#include "platform_server/SqliteStatement.h"

#include <sqlite3.h>

#include <charconv>

namespace platform_server {

// On failure SQLite leaves the statement null, so throwing here leaks nothing although the
// destructor will not run. Only the first statement in the text is compiled.
SqliteStatement::SqliteStatement(sqlite3* db, const std::string& sql) : db(db) {
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
        throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement);
}

// An alternative that is not an integer, string or double is bound as NULL.
SqliteStatement& SqliteStatement::Bind(int index, const CellValue& value) {
    if (std::holds_alternative<std::int64_t>(value)) return Bind(index, std::get<std::int64_t>(value));
    if (std::holds_alternative<std::string>(value)) return Bind(index, std::get<std::string>(value));
    if (std::holds_alternative<double>(value)) return Bind(index, std::get<double>(value));
    return BindNull(index);
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
    sqlite3_bind_double(statement, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may be gone before Step. The
    // explicit length keeps embedded zero bytes.
    sqlite3_bind_text64(statement, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    sqlite3_bind_null(statement, index);
    return *this;
}

bool SqliteStatement::Step() {
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    // Copied before the reset, since later calls may replace the message. The reset leaves the
    // statement ready for another use after the exception.
    const std::string message = sqlite3_errmsg(db);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    throw StoreError("database step failed: " + message);
}

void SqliteStatement::Run() {
    Step();
    Reset();
}

// sqlite3_reset alone would keep the old values, and a parameter left unbound next time would
// silently repeat them.
void SqliteStatement::Reset() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

int SqliteStatement::ColumnCount() const {
    return sqlite3_column_count(statement);
}

std::string SqliteStatement::ColumnName(int index) const {
    const char* name = sqlite3_column_name(statement, index);
    return name ? name : "";
}

bool SqliteStatement::IsNull(int index) const {
    return sqlite3_column_type(statement, index) == SQLITE_NULL;
}

std::int64_t SqliteStatement::Integer(int index) const {
    return sqlite3_column_int64(statement, index);
}

std::string SqliteStatement::Text(int index) const {
    // The text must be fetched before the size, because fetching may convert the value and change
    // its length. NULL becomes an empty string here; AsText keeps the difference.
    const auto* text = sqlite3_column_text(statement, index);
    const int size = sqlite3_column_bytes(statement, index);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
}

std::optional<std::string> SqliteStatement::AsText(int index) const {
    switch (sqlite3_column_type(statement, index)) {
        case SQLITE_NULL:
            return std::nullopt;
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_column_int64(statement, index));
        case SQLITE_FLOAT: {
            char buffer[64];
            // to_chars ignores the locale, so the decimal sign is a point, and 0.1 gives "0.1".
            auto [end, error] =
                std::to_chars(buffer, buffer + sizeof buffer, sqlite3_column_double(statement, index));
            return error == std::errc() ? std::string(buffer, end) : std::string();
        }
        case SQLITE_BLOB: {
            static const char* digits = "0123456789abcdef";
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, index));
            const int size = sqlite3_column_bytes(statement, index);
            std::string hex;
            // Two digits per byte, high half first: 175 gives 10 and 15, so "af".
            for (int i = 0; i < size; ++i) {
                hex += digits[bytes[i] >> 4];
                hex += digits[bytes[i] & 15];
            }
            return hex;
        }
        default:
            return Text(index);
    }
}

}  // namespace platform_server
