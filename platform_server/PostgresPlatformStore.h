#pragma once
// The store for studies that outgrow one file: a PostgreSQL database with the same tables as the
// embedded store, made from the same declarations. Several server processes may share one database:
// everything they must agree on (sessions, idempotency keys, throttles, single-use links, the site
// secret) lives in it, and every writing call is one SERIALIZABLE transaction, run again when
// PostgreSQL reports a conflict with a concurrent one. Each worker thread borrows its own connection
// from a small pool.
#include "platform_server/PlatformStore.h"
#include "platform_server/PostgresConnection.h"
#include "platform_server/SqliteConnection.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>

namespace platform_server {

class PostgresPlatformStore : public PlatformStore {
public:
    using Mode = SqliteConnection::Mode;

    // ReadWrite creates missing tables and columns; ReadOnly changes nothing. `maxConnections`
    // bounds the pool (a caller beyond it waits for a connection to come back).
    PostgresPlatformStore(std::string url, std::shared_ptr<const SchemaRegistry> schema,
                          Mode mode = Mode::ReadWrite, std::size_t maxConnections = 32);
    ~PostgresPlatformStore() override;

    std::int64_t OpenSession(const NewSession& session) override;
    std::optional<SessionRecord> FindSession(const std::string& tokenDigest) override;
    SaveResult Save(const SaveRequest& request) override;
    std::vector<SaveResult> SaveAll(const std::vector<SaveRequest>& requests) override;
    // Concurrent groups are safe here (SERIALIZABLE, run again on a conflict); a few keep the
    // database busy while one group waits for its round trips.
    std::size_t ConcurrentSaveTransactions() const override { return 4; }
    std::int64_t CreateAnonymousUser(const std::string& tokenDigest, std::int64_t expiresUnix) override;
    std::optional<std::int64_t> FindUserBySessionToken(const std::string& tokenDigest,
                                                       std::int64_t nowUnix) override;
    std::optional<UserSessionRecord> FindUserSession(const std::string& tokenDigest) override;
    void OpenUserSession(std::int64_t userId, const std::string& tokenDigest,
                         std::int64_t expiresUnix) override;
    bool RevokeUserSession(const std::string& tokenDigest, std::int64_t nowUnix) override;
    std::optional<std::int64_t> CreateAccount(const std::string& email, const std::string& passwordHash,
                                              bool confirmed, std::int64_t nowUnix) override;
    std::optional<AccountRecord> FindAccount(const std::string& email) override;
    std::vector<AccountRecord> ListAccounts() override;
    bool ConfirmEmail(const std::string& email, std::int64_t nowUnix) override;
    LoginAttempt BeginLoginAttempt(const std::vector<std::string>& keyDigests, std::int64_t sinceUnix,
                                   std::int64_t limit, std::int64_t nowUnix) override;
    void ForgiveLoginAttempt(const LoginAttempt& attempt, const std::string& clearedKeyDigest) override;
    void StoreEmailConfirmation(std::int64_t userId, const std::string& tokenDigest, std::int64_t nowUnix,
                                std::int64_t expiresUnix) override;
    std::optional<std::string> UseEmailConfirmation(const std::string& tokenDigest,
                                                    std::int64_t nowUnix) override;
    void AppendConsentRecords(const std::vector<ConsentRecord>& records) override;
    bool HasConsented(const std::optional<std::int64_t>& userId, const std::optional<std::string>& workerId,
                      const std::string& formType, const std::string& formDigest) override;
    std::optional<std::string> ReadGameDocument(const GameDocumentKey& key) override;
    void WriteGameDocument(const GameDocumentKey& key, const std::string& json,
                           const std::string& receivedAt) override;
    std::int64_t DeleteGameDocuments(std::int64_t gameVersionId, const std::string& kind,
                                     const std::string& owner) override;
    std::optional<AccountRecord> FindAccountById(std::int64_t userId) override;
    std::optional<UserProfileRecord> FindUserProfile(std::int64_t userId) override;
    void SaveUserProfile(std::int64_t userId, const UserProfileRecord& profile) override;
    std::optional<std::int64_t> CreateAccountWithProfile(const std::string& email,
                                                         const std::string& passwordHash,
                                                         const UserProfileRecord& profile,
                                                         std::int64_t nowUnix) override;
    void StorePasswordReset(std::int64_t userId, const std::string& tokenDigest, std::int64_t nowUnix,
                            std::int64_t expiresUnix) override;
    bool PasswordResetUsable(const std::string& tokenDigest, std::int64_t nowUnix) override;
    std::optional<std::int64_t> UsePasswordReset(const std::string& tokenDigest,
                                                 const std::string& newPasswordHash,
                                                 std::int64_t nowUnix) override;
    std::string SiteSecret() override;
    std::optional<PersonalData> ExportPersonalData(const std::string& email, std::int64_t nowUnix) override;
    bool DeleteAccount(const std::string& email, const std::string& tombstoneId,
                       const std::string& emailKeyDigest, std::int64_t nowUnix) override;
    std::vector<TableSummary> ListTables() override;
    void ExportTable(const std::string& name, CsvWriter& out) override;
    TableRows ReadRows(const std::string& name, const RowSelection& selection) override;

    // How often a transaction was run again after a conflict (for tests and the log).
    std::int64_t Retries() const;

private:
    // A pooled connection, given back when the lease ends (dropped if the server went away).
    class Lease {
    public:
        explicit Lease(PostgresPlatformStore& store);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        PostgresConnection& operator*() { return *connection; }

    private:
        PostgresPlatformStore& store;
        std::unique_ptr<PostgresConnection> connection;
    };

    // Runs `work` in one SERIALIZABLE transaction, again (a bounded number of times) after a
    // serialization failure, deadlock or a unique key taken by a concurrent transaction.
    template <typename Work>
    auto Transact(Work&& work);
    // One statement outside an explicit transaction.
    PostgresResult Run(const std::string& sql, const std::vector<PostgresParam>& params = {});

    std::unique_ptr<PostgresConnection> Open();
    void CreateSchema(PostgresConnection& connection);
    void CreateResearchTable(PostgresConnection& connection, const TableDefinition& table);
    std::set<std::string> ColumnsOf(PostgresConnection& connection, const std::string& table);
    std::vector<std::string> TableNames(PostgresConnection& connection);
    std::int64_t InsertSession(PostgresConnection& connection, const NewSession& session);
    SaveResult SaveInTransaction(PostgresConnection& connection, const SaveRequest& request);
    std::int64_t InsertItem(PostgresConnection& connection, const SaveRequest& request, const SaveItem& item,
                            std::int64_t sessionId, std::optional<std::int64_t> packageId);
    static PostgresStatement ItemStatement(const SaveRequest& request, const SaveItem& item,
                                           std::int64_t sessionId, std::optional<std::int64_t> packageId);
    // The saves of a group whose statements need nothing from each other's answers, in two round
    // trips (see SaveAll).
    static bool CanPipeline(const std::vector<SaveRequest>& requests);
    static std::vector<SaveResult> SavePipelined(PostgresConnection& connection,
                                                 const std::vector<SaveRequest>& requests);
    static void WriteUserProfile(PostgresConnection& connection, std::int64_t userId,
                                 const UserProfileRecord& profile);
    void RequireWritable() const;

    std::string url;
    std::shared_ptr<const SchemaRegistry> schema;
    Mode mode;
    std::size_t maxConnections;
    mutable std::mutex poolMutex;
    std::condition_variable returned;
    std::vector<std::unique_ptr<PostgresConnection>> idle;
    std::size_t open = 0;  // leased and idle
    std::int64_t retries = 0;
};

}  // namespace platform_server
