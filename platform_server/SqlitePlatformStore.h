/*
 * Declares the SQLite-backed implementation of PlatformStore, which puts sessions, saves,
 * accounts, consent, game documents and table export behind one object. Callers use the public
 * overrides, and the private helpers cover schema creation and row writing. They share one
 * connection, one mutex, the open mode and a read-only view of the registered schema. Session,
 * confirmation and reset tokens come in as digests, and the calls that depend on the current time
 * receive it as nowUnix, so callers must use one clock in Unix time throughout. The mutex member
 * makes the store neither copyable nor movable, so it has to be shared by reference or pointer.
 */
#pragma once
// The embedded store: one SQLite file in WAL mode (synchronous=NORMAL), the five standard tables,
// the server's own tables (users, user_sessions, login_failures, email_confirmations,
// unmapped_rows, idempotency_keys, game_documents) and one table per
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
    std::vector<SaveResult> SaveAll(const std::vector<SaveRequest>& requests) override;
    std::int64_t CreateAnonymousUser(const std::string& tokenDigest, std::int64_t expiresUnix) override;
    // An empty optional is the only negative answer, so the caller can't learn from it why a token
    // was not accepted.
    std::optional<std::int64_t> FindUserBySessionToken(const std::string& tokenDigest,
                                                       std::int64_t nowUnix) override;
    // No time is passed in, so unlike FindUserBySessionToken the result is not judged against the
    // caller's clock. Don't take a returned record as proof that the session is still live.
    std::optional<UserSessionRecord> FindUserSession(const std::string& tokenDigest) override;
    void OpenUserSession(std::int64_t userId, const std::string& tokenDigest,
                         std::int64_t expiresUnix) override;
    bool RevokeUserSession(const std::string& tokenDigest, std::int64_t nowUnix) override;
    std::optional<std::int64_t> CreateAccount(const std::string& email, const std::string& passwordHash,
                                              bool confirmed, std::int64_t nowUnix) override;
    std::optional<AccountRecord> FindAccount(const std::string& email) override;
    std::vector<AccountRecord> ListAccounts() override;
    bool ConfirmEmail(const std::string& email, std::int64_t nowUnix) override;
    // The window is given by its start, not its length: to look back 900 seconds from nowUnix
    // 10000, pass sinceUnix 9100. Keep the returned LoginAttempt, because ForgiveLoginAttempt
    // needs it.
    LoginAttempt BeginLoginAttempt(const std::vector<std::string>& keyDigests, std::int64_t sinceUnix,
                                   std::int64_t limit, std::int64_t nowUnix) override;
    void ForgiveLoginAttempt(const LoginAttempt& attempt, const std::string& clearedKeyDigest) override;
    void StoreEmailConfirmation(std::int64_t userId, const std::string& tokenDigest, std::int64_t nowUnix,
                                std::int64_t expiresUnix) override;
    void AppendConsentRecords(const std::vector<ConsentRecord>& records) override;
    bool HasConsented(const std::optional<std::int64_t>& userId, const std::optional<std::string>& workerId,
                      const std::string& formType, const std::string& formDigest) override;
    std::optional<std::string> UseEmailConfirmation(const std::string& tokenDigest,
                                                    std::int64_t nowUnix) override;
    // An empty optional is distinct from a document whose stored text is empty, so test the
    // optional and not the string.
    std::optional<std::string> ReadGameDocument(const GameDocumentKey& key) override;
    void WriteGameDocument(const GameDocumentKey& key, const std::string& json,
                           const std::string& receivedAt) override;
    std::int64_t DeleteGameDocuments(std::int64_t gameVersionId, const std::string& kind,
                                     const std::string& owner) override;
    std::optional<AccountRecord> FindAccountById(std::int64_t userId) override;
    std::optional<UserProfileRecord> FindUserProfile(std::int64_t userId) override;
    void SaveUserProfile(std::int64_t userId, const UserProfileRecord& profile) override;
    // Takes account and profile in one call. With CreateAccount followed by SaveUserProfile, a
    // failure between the two would leave an account without its profile.
    std::optional<std::int64_t> CreateAccountWithProfile(const std::string& email,
                                                         const std::string& passwordHash,
                                                         const UserProfileRecord& profile,
                                                         std::int64_t nowUnix) override;
    void StorePasswordReset(std::int64_t userId, const std::string& tokenDigest, std::int64_t nowUnix,
                            std::int64_t expiresUnix) override;
    // The answer can be out of date by the time UsePasswordReset runs, since these are separate
    // calls. The optional returned there decides whether the reset happened.
    bool PasswordResetUsable(const std::string& tokenDigest, std::int64_t nowUnix) override;
    std::optional<std::int64_t> UsePasswordReset(const std::string& tokenDigest,
                                                 const std::string& newPasswordHash,
                                                 std::int64_t nowUnix) override;
    std::string SiteSecret() override;
    std::optional<PersonalData> ExportPersonalData(const std::string& email, std::int64_t nowUnix) override;
    bool DeleteAccount(const std::string& email, const std::string& tombstoneId,
                       const std::string& emailKeyDigest, std::int64_t nowUnix) override;
    std::vector<TableSummary> ListTables() override;
    // Writes to the caller's CsvWriter, whereas ReadRows hands its selection back as a value.
    void ExportTable(const std::string& name, CsvWriter& out) override;
    TableRows ReadRows(const std::string& name, const RowSelection& selection) override;

private:
    void CreateSchema();
    // Profiles, reset links, tombstones and the site secret (SqlitePlatformStoreAccounts.cpp).
    void CreateAccountSchema();
    void WriteUserProfile(std::int64_t userId, const UserProfileRecord& profile);
    void CreateResearchTable(const TableDefinition& table);
    // SQLite's ADD COLUMN has no IF NOT EXISTS form and fails on a column that is already there,
    // so the existing columns must be known first. A column added as NOT NULL also needs a
    // non-null default.
    void AddMissingColumns(const std::string& table,
                           const std::vector<std::pair<std::string, std::string>>& columns);
    void InsertUserSession(std::int64_t userId, const std::string& tokenDigest, std::int64_t expiresUnix);
    std::vector<std::string> TableNames();
    std::int64_t InsertSession(const NewSession& session);
    // SQLite does not nest BEGIN, so code running inside an open transaction must not start
    // another.
    SaveResult SaveInTransaction(const SaveRequest& request);
    // The session id is required, so the session must be settled before its items are written,
    // while an item may have no package.
    std::int64_t InsertItem(const SaveRequest& request, const SaveItem& item, std::int64_t sessionId,
                            std::optional<std::int64_t> packageId);
    // Returns nothing, so a refusal can reach the caller only as an exception.
    void RequireWritable() const;

    // Shared ownership keeps the registry alive as long as the store, and the const stops changes
    // through this pointer.
    std::shared_ptr<const SchemaRegistry> schema;
    Mode mode;
    // Not recursive: code that holds it must not call a method that locks it again.
    std::mutex mutex;
    // Declared last, so it is destroyed first, while the mutex and schema still exist.
    SqliteConnection connection;
};

}  // namespace platform_server
