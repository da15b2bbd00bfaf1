#pragma once
// Storage of the local platform server behind one interface, so that a bigger study can swap the
// SQLite file for another database. Every call that writes is one transaction: it stores all of
// its rows or none.
#include "platform_server/SchemaRegistry.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace platform_server {

class CsvWriter;

// A storage failure the client may retry (busy database, full disk, ...).
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An export or count of a table the database does not have.
class UnknownTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using CellValue = std::variant<std::monostate, std::int64_t, double, std::string>;

struct MetricRecord {
    std::optional<std::string> deviceModel;
    std::optional<std::string> operatingSystem;
    std::optional<bool> touchSupport;
    std::optional<std::int64_t> resolutionWidth;
    std::optional<std::int64_t> resolutionHeight;
    std::optional<double> dpi;
};

struct NewSession {
    std::string tokenDigest;  // never the token itself
    std::int64_t gameId = 0;
    std::string installId;
    std::optional<std::int64_t> userId;
    std::optional<std::string> authType;
    std::optional<std::int64_t> gpVersionId;
    std::optional<MetricRecord> metric;
};

struct SessionRecord {
    std::int64_t id = 0;
    std::string installId;
};

// Rows of one save, already checked against the schema.
struct ResearchRow {
    const TableDefinition* table = nullptr;
    std::vector<CellValue> values;         // one per table->columns, in order
    std::optional<std::string> extraJson;  // members the declaration does not have
};
struct LabelledEventRow {
    std::string label;
    std::string value;
};
struct UnmappedRow {
    std::string className;
    std::string dataJson;
};

struct SaveItem {
    std::variant<ResearchRow, LabelledEventRow, UnmappedRow> row;
    std::int64_t clientTime = 0;
    std::optional<double> gameTime;
};

struct SaveRequest {
    std::optional<std::string> idempotencyKey;
    // What a key is bound to: the session it was sent in ("session:<id>", or "new:<install id>" for
    // a save that opens its session) and a digest of the rows it carries. A key that comes again
    // with another scope or digest is a conflict, never a duplicate.
    std::string idempotencyScope;
    std::string requestDigest;
    std::optional<std::int64_t> sessionId;  // an existing session, or
    std::optional<NewSession> newSession;   // one to open in the same transaction
    std::int64_t gameId = 0;
    std::string installId;
    bool asPackage = false;  // several items sent together: one "packages" row ties them
    std::vector<SaveItem> items;
    std::string receivedAt;  // UTC, ISO 8601 with milliseconds
};

struct SaveResult {
    bool duplicate = false;    // the idempotency key was already stored; nothing new was written
    bool keyConflict = false;  // the key was stored for another save; nothing was written
    std::int64_t insertId = -1;
    std::int64_t sessionId = 0;
    std::string installId;
};

struct TableSummary {
    std::string name;
    std::int64_t rows = 0;
};

class PlatformStore {
public:
    virtual ~PlatformStore() = default;

    virtual std::int64_t OpenSession(const NewSession& session) = 0;
    virtual std::optional<SessionRecord> FindSession(const std::string& tokenDigest) = 0;
    virtual SaveResult Save(const SaveRequest& request) = 0;

    virtual std::int64_t CreateAnonymousUser(const std::string& tokenDigest) = 0;
    virtual std::optional<std::int64_t> FindUserBySessionToken(const std::string& tokenDigest) = 0;

    virtual std::vector<TableSummary> ListTables() = 0;
    // Writes the table with a header row; throws UnknownTableError for a name the database lacks.
    virtual void ExportTable(const std::string& name, CsvWriter& out) = 0;
};

}  // namespace platform_server
