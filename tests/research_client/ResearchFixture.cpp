/*
 * Turns raw test evidence into values that tests can compare: a form body becomes decoded name and
 * value pairs, and the first column of a SQLite query becomes strings. A SQLite open or prepare
 * error is reported as a non-fatal test failure with an empty result, so the calling test goes on.
 */
#include "ResearchFixture.h"

#include <cctype>

namespace velmora_tests {

namespace {

std::string Decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+')
            out += ' ';
        else if (text[i] == '%' && i + 2 < text.size()) {
            // The two characters after the sign are hex, so "%26" gives '&'. A '%' with fewer than
            // two characters after it is copied unchanged.
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            out += text[i];
    }
    return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> FormFields(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    while (start <= body.size() && !body.empty()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        const auto equals = pair.find('=');
        // Splitting comes before decoding, so an encoded '&' or '=' stays inside its value. A
        // field without '=' gets an empty value.
        fields.emplace_back(Decode(pair.substr(0, equals)),
                            equals == std::string::npos ? "" : Decode(pair.substr(equals + 1)));
        start = end + 1;
    }
    return fields;
}

std::vector<std::string> ReadColumn(const std::filesystem::path& database, const std::string& sql) {
    std::vector<std::string> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must still be closed.
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << database;
        return values;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
    } else {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            values.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return values;
}

}  // namespace velmora_tests
