#pragma once
// The embedded store: one SQLite file in WAL mode (synchronous=NORMAL), the five standard tables,
// the server's own tables (users, user_sessions, unmapped_rows, idempotency_keys) and one table per
// registered research table. One connection, used by one request at a time.
#include "platform_server/PlatformStore.h"
#include "platform_server/SqliteConnection.h"

#include <filesystem>
#include <memory>
#include <mutex>

namespace platform_server {

class SqlitePlatformStore : public PlatformStore {
public:
    using Mode = SqliteConnection::Mode;

    // ReadWrite creates missing tables and adds columns the schema has gained since the file was
    // made; ReadOnly (export, listing) changes nothing and needs an existing file.
    SqlitePlatformStore(const std::filesystem::path& file, std::shared_ptr<const SchemaRegistry> schema,
                        Mode mode = Mode::ReadWrite);

    std::int64_t OpenSession(const NewSession& session) override;
    std::optional<SessionRecord> FindSession(const std::string& tokenDigest) override;
    SaveResult Save(const SaveRequest& request) override;
    std::int64_t CreateAnonymousUser(const std::string& tokenDigest) override;
    std::optional<std::int64_t> FindUserBySessionToken(const std::string& tokenDigest) override;
    std::vector<TableSummary> ListTables() override;
    void ExportTable(const std::string& name, CsvWriter& out) override;

private:
    void CreateSchema();
    void CreateResearchTable(const TableDefinition& table);
    std::vector<std::string> TableNames();
    std::int64_t InsertSession(const NewSession& session);
    std::int64_t InsertItem(const SaveRequest& request, const SaveItem& item, std::int64_t sessionId,
                            std::optional<std::int64_t> packageId);
    void RequireWritable() const;

    std::shared_ptr<const SchemaRegistry> schema;
    Mode mode;
    std::mutex mutex;
    SqliteConnection connection;
};

}  // namespace platform_server
