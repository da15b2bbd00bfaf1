#pragma once
// The rows of one PostgreSQL statement, as text (libpq's text format).
#include <cstdint>
#include <optional>
#include <string>

struct pg_result;

namespace platform_server {

class PostgresResult {
public:
    explicit PostgresResult(pg_result* result) : result(result) {}
    ~PostgresResult();
    PostgresResult(PostgresResult&& other) noexcept : result(other.result) { other.result = nullptr; }
    PostgresResult& operator=(PostgresResult&&) = delete;
    PostgresResult(const PostgresResult&) = delete;
    PostgresResult& operator=(const PostgresResult&) = delete;

    int Rows() const;
    int Columns() const;
    std::string ColumnName(int column) const;
    bool IsNull(int row, int column) const;
    std::string Text(int row, int column) const;
    std::int64_t Integer(int row, int column) const;
    std::optional<std::string> AsText(int row, int column) const;
    // Rows an INSERT, UPDATE or DELETE touched.
    std::int64_t Affected() const;

private:
    pg_result* result;
};

}  // namespace platform_server
