#include "platform_server/PostgresConnection.h"

#include <libpq-fe.h>

#include <charconv>

namespace platform_server {

PostgresConnection::PostgresConnection(const std::string& url) {
    connection = PQconnectdb(url.c_str());
    if (!connection || PQstatus(connection) != CONNECTION_OK) {
        const std::string message = connection ? PQerrorMessage(connection) : "out of memory";
        if (connection) PQfinish(connection);
        connection = nullptr;
        throw StoreError("cannot connect to " + Redacted(url) + ": " + message);
    }
    // Warnings (an existing table, ...) are no news to the server's log.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
}

PostgresConnection::~PostgresConnection() {
    if (connection) PQfinish(connection);
}

namespace {

PostgresError ErrorOf(pg_result* raw, pg_conn* connection) {
    const char* state = raw ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
    std::string message = raw ? PQresultErrorMessage(raw) : PQerrorMessage(connection);
    if (message.empty()) message = PQerrorMessage(connection);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return PostgresError("PostgreSQL: " + message, state ? state : "");
}

}  // namespace

std::vector<PostgresResult> PostgresConnection::ExecutePipeline(
    const std::vector<PostgresStatement>& statements) {
    std::vector<PostgresResult> results;
    if (statements.empty()) return results;
    if (PQenterPipelineMode(connection) != 1) throw ErrorOf(nullptr, connection);
    std::optional<PostgresError> failure;
    std::size_t sent = 0;
    for (const auto& statement : statements) {
        std::vector<const char*> values;
        values.reserve(statement.params.size());
        for (const auto& param : statement.params) values.push_back(param ? param->c_str() : nullptr);
        if (PQsendQueryParams(connection, statement.sql.c_str(), static_cast<int>(values.size()), nullptr,
                              values.data(), nullptr, nullptr, 0) != 1) {
            failure = ErrorOf(nullptr, connection);
            break;
        }
        ++sent;
    }
    const bool synced = PQpipelineSync(connection) == 1;
    if (!synced && !failure) failure = ErrorOf(nullptr, connection);
    results.reserve(sent);
    for (std::size_t i = 0; i < sent; ++i) {
        pg_result* raw = PQgetResult(connection);
        if (!raw) {
            if (!failure) failure = ErrorOf(nullptr, connection);
            break;
        }
        const ExecStatusType status = PQresultStatus(raw);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            results.emplace_back(raw);
        } else {
            // After the first refusal the rest answer PGRES_PIPELINE_ABORTED: the first one says why.
            if (!failure) failure = ErrorOf(raw, connection);
            PQclear(raw);
        }
        // Each statement's results end with a null one.
        while (pg_result* extra = PQgetResult(connection)) PQclear(extra);
    }
    // Up to the synchronisation point, so that the connection can leave pipeline mode.
    for (int nulls = 0; synced && nulls < 2 && PQstatus(connection) == CONNECTION_OK;) {
        pg_result* raw = PQgetResult(connection);
        if (!raw) {
            ++nulls;
            continue;
        }
        nulls = 0;
        const bool sync = PQresultStatus(raw) == PGRES_PIPELINE_SYNC;
        PQclear(raw);
        if (sync) break;
    }
    if (PQexitPipelineMode(connection) != 1 && !failure) failure = ErrorOf(nullptr, connection);
    if (failure) throw *failure;
    return results;
}

PostgresResult PostgresConnection::Execute(const std::string& sql, const std::vector<PostgresParam>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& param : params) values.push_back(param ? param->c_str() : nullptr);
    PGresult* raw = PQexecParams(connection, sql.c_str(), static_cast<int>(values.size()), nullptr,
                                 values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const char* state = raw ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
        std::string message = raw ? PQresultErrorMessage(raw) : PQerrorMessage(connection);
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        std::string sqlState = state ? state : "";
        if (raw) PQclear(raw);
        throw PostgresError("PostgreSQL: " + message, std::move(sqlState));
    }
    return PostgresResult(raw);
}

bool PostgresConnection::Healthy() const {
    return connection && PQstatus(connection) == CONNECTION_OK;
}

PostgresParam PostgresConnection::Param(double value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("NaN");
}

PostgresParam PostgresConnection::Param(const CellValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return Param(*integer);
    if (const auto* real = std::get_if<double>(&value)) return Param(*real);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::nullopt;
}

std::string PostgresConnection::QuoteIdentifier(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string PostgresConnection::Redacted(const std::string& url) {
    // postgresql://user:password@host/...: keep the user, drop the password.
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const auto at = url.find('@', scheme + 3);
    const auto colon = url.find(':', scheme + 3);
    std::string redacted = url;
    if (at != std::string::npos && colon != std::string::npos && colon < at)
        redacted = url.substr(0, colon) + ":***" + url.substr(at);
    const auto password = redacted.find("password=");
    if (password != std::string::npos) {
        const auto end = redacted.find('&', password);
        redacted = redacted.substr(0, password) + "password=***" +
                   (end == std::string::npos ? "" : redacted.substr(end));
    }
    return redacted;
}

}  // namespace platform_server
