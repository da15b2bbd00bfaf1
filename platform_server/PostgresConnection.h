#pragma once
// One open libpq connection. Values reach SQL only as parameters ($1, $2, ...), sent apart from
// the statement's text.
#include "platform_server/PlatformStore.h"
#include "platform_server/PostgresResult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;

namespace platform_server {

// A statement PostgreSQL refused, with its SQLSTATE ("40001" for a serialization failure).
class PostgresError : public StoreError {
public:
    PostgresError(const std::string& message, std::string sqlState)
        : StoreError(message), state(std::move(sqlState)) {}
    const std::string& SqlState() const { return state; }
    // A conflict with a concurrent transaction: running the whole transaction again may succeed.
    bool Retryable() const { return state == "40001" || state == "40P01" || state == "23505"; }

private:
    std::string state;
};

using PostgresParam = std::optional<std::string>;

struct PostgresStatement {
    std::string sql;
    std::vector<PostgresParam> params;
};

class PostgresConnection {
public:
    // `url` is a libpq connection URL ("postgresql://user@host:port/database?...").
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    PostgresResult Execute(const std::string& sql, const std::vector<PostgresParam>& params = {});
    // The statements sent together (libpq's pipeline mode) and answered in one round trip, in
    // order. The first one refused throws as Execute would; those after it do not run. Inside a
    // transaction block it stays open (no commit happens here).
    std::vector<PostgresResult> ExecutePipeline(const std::vector<PostgresStatement>& statements);
    // Whether the server is still there (a pooled connection may have been dropped).
    bool Healthy() const;

    static PostgresParam Param(std::int64_t value) { return std::to_string(value); }
    static PostgresParam Param(const std::string& value) { return value; }
    static PostgresParam Param(const char* value) { return std::string(value); }
    static PostgresParam Param(double value);
    static PostgresParam Param(const CellValue& value);
    template <typename T>
    static PostgresParam Param(const std::optional<T>& value) {
        return value ? Param(*value) : std::nullopt;
    }
    // "name" with embedded quotes doubled; used only for names that come from the schema.
    static std::string QuoteIdentifier(const std::string& name);
    // A URL with its password left out, for messages.
    static std::string Redacted(const std::string& url);

private:
    pg_conn* connection = nullptr;
};

}  // namespace platform_server
