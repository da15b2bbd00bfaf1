#pragma once
// Storage of the local platform server behind one interface, so that a bigger study can swap the
// SQLite file for another database. Every call that writes is one transaction: it stores all of
// its rows or none.
#include "platform_server/SchemaRegistry.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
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
// One chunk of a game's input trace (a labelled item "velmora.trace"), already checked.
struct TraceChunkRow {
    std::string trace;
    std::int64_t chunk = 0;
    bool last = false;
    std::string crc32;  // eight lower-case hex digits, of `text`
    std::string text;
    // Of the key the game made for the trace: chunks with the same trace and key are filed with
    // the session that delivered the first of them.
    std::string keyDigest;
};
struct UnmappedRow {
    std::string className;
    std::string dataJson;
};

struct SaveItem {
    std::variant<ResearchRow, LabelledEventRow, TraceChunkRow, UnmappedRow> row;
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
    // Who the save's sign-in names, stored with each of its rows: an account, or a panel worker.
    std::optional<std::int64_t> userId;
    std::optional<std::string> workerId;
};

struct SaveResult {
    bool duplicate = false;    // the idempotency key was already stored; nothing new was written
    bool keyConflict = false;  // the key was stored for another save; nothing was written
    std::int64_t insertId = -1;
    std::int64_t sessionId = 0;
    std::string installId;
};

struct AccountRecord {
    std::int64_t id = 0;
    std::string email;         // trimmed and case-folded
    std::string passwordHash;  // Argon2id, encoded; never the password
    bool confirmed = false;
    std::int64_t createdUnix = 0;
};

struct UserSessionRecord {
    std::int64_t userId = 0;
    std::optional<std::int64_t> expiresUnix;  // none for sessions stored before sessions expired
    bool revoked = false;
};

// A login attempt counted before the password is checked, so that parallel guesses count too: each
// key (the digest of "email:..." or "address:...") got a pending failure unless the attempt was refused.
struct LoginAttempt {
    bool allowed = false;
    std::vector<std::int64_t> failureCounts;  // per key, failures in the window before this attempt
    std::vector<std::int64_t> pendingIds;     // the rows to take back when the password is right
};

// One answer to one consent form, kept as evidence: a new answer is a new record, never an edit.
struct ConsentRecord {
    std::optional<std::int64_t> userId;   // an account's answer, or
    std::optional<std::string> workerId;  // a panel worker's
    std::string formType;                 // "account", "game" or "tos"
    std::int64_t gameVersionId = 0;
    std::string language;          // of the form shown (the English one when the game's was missing)
    std::string formDigest;        // SHA-256 of the title, content and checkboxes shown
    std::string boxesJson;         // [{"name", "checked", "required"}] in the form's order
    bool requiredChecked = false;  // every required box was checked
    std::string receivedAt;        // server time, UTC, ISO 8601 with milliseconds
};

// Which game data document: per game version, kind ("user", "mturk_user", "global"), owner (the
// account's "user:<id>", a panel worker's "mturk:<token digest>", "" for the shared document) and
// custom document id ("" for the standard one).
struct GameDocumentKey {
    std::int64_t gameVersionId = 0;
    std::string kind;
    std::string owner;
    std::string customId;
};

struct TableSummary {
    std::string name;
    std::int64_t rows = 0;
};

// The personal details of an account (its profile). Texts are as the player typed them; birth
// parts are 0 when not given.
struct UserProfileRecord {
    std::string firstName, lastName, nickname, userLogin, postcode, city, country, nationality, gender,
        education, employment;
    std::int64_t birthDay = 0, birthMonth = 0, birthYear = 0;
};

// Everything kept about one account, for the player's copy of their data.
struct PersonalData {
    AccountRecord account;
    std::optional<UserProfileRecord> profile;
    std::vector<std::pair<std::int64_t, ConsentRecord>> consents;  // record id, record
    std::int64_t sessionsLive = 0;   // sign-in sessions neither revoked nor expired
    std::int64_t sessionsTotal = 0;  // sign-in sessions ever opened
    std::int64_t researchSessions = 0;
    std::vector<TableSummary> researchRows;  // per table with rows, rows of the account's sessions
};

// Rows of one table as texts (NULL as none), in stored order.
struct TableRows {
    std::vector<std::string> columns;
    std::vector<std::vector<std::optional<std::string>>> rows;
};
struct RowSelection {
    std::optional<std::int64_t> sessionId;  // only the rows of this session (a table without one has none)
    std::int64_t newest = 0;                // only the last this many rows; 0 for all
    std::vector<std::string> columns;       // only these of the table's columns, in this order; none for all
};

class PlatformStore {
public:
    virtual ~PlatformStore() = default;

    virtual std::int64_t OpenSession(const NewSession& session) = 0;
    virtual std::optional<SessionRecord> FindSession(const std::string& tokenDigest) = 0;
    virtual SaveResult Save(const SaveRequest& request) = 0;
    // Several saves in one transaction, each with the result Save would give it alone, in order
    // (a duplicate or reused key writes nothing of its own save; a later save sees the keys of the
    // earlier ones). Throws StoreError and stores none of them when the transaction fails.
    virtual std::vector<SaveResult> SaveAll(const std::vector<SaveRequest>& requests) = 0;
    // How many SaveAll transactions may usefully run at once (one for a store with one writer).
    virtual std::size_t ConcurrentSaveTransactions() const { return 1; }

    // Times are seconds since 1970 (UTC), passed in so that a test can move them.
    virtual std::int64_t CreateAnonymousUser(const std::string& tokenDigest, std::int64_t expiresUnix) = 0;
    // The user of a session that is neither expired nor revoked at `nowUnix`.
    virtual std::optional<std::int64_t> FindUserBySessionToken(const std::string& tokenDigest,
                                                               std::int64_t nowUnix) = 0;
    virtual std::optional<UserSessionRecord> FindUserSession(const std::string& tokenDigest) = 0;
    virtual void OpenUserSession(std::int64_t userId, const std::string& tokenDigest,
                                 std::int64_t expiresUnix) = 0;
    // False when no such session was open.
    virtual bool RevokeUserSession(const std::string& tokenDigest, std::int64_t nowUnix) = 0;

    // Accounts with an e-mail and password ("wp"). None when the e-mail is already taken.
    virtual std::optional<std::int64_t> CreateAccount(const std::string& email,
                                                      const std::string& passwordHash, bool confirmed,
                                                      std::int64_t nowUnix) = 0;
    virtual std::optional<AccountRecord> FindAccount(const std::string& email) = 0;
    virtual std::vector<AccountRecord> ListAccounts() = 0;
    // False when there is no account with this e-mail.
    virtual bool ConfirmEmail(const std::string& email, std::int64_t nowUnix) = 0;

    // Refused when any key has `limit` failures after `sinceUnix`; else one pending failure per key.
    virtual LoginAttempt BeginLoginAttempt(const std::vector<std::string>& keyDigests, std::int64_t sinceUnix,
                                           std::int64_t limit, std::int64_t nowUnix) = 0;
    // After a right password: the pending failures go, and so do the earlier ones of `clearedKey`.
    virtual void ForgiveLoginAttempt(const LoginAttempt& attempt, const std::string& clearedKeyDigest) = 0;

    // Single-use links that confirm an account's e-mail.
    virtual void StoreEmailConfirmation(std::int64_t userId, const std::string& tokenDigest,
                                        std::int64_t nowUnix, std::int64_t expiresUnix) = 0;
    // Confirms the account of an unused, unexpired link and uses the link up; its e-mail, or none.
    virtual std::optional<std::string> UseEmailConfirmation(const std::string& tokenDigest,
                                                            std::int64_t nowUnix) = 0;

    // All records of one consent answer are stored together or not at all.
    virtual void AppendConsentRecords(const std::vector<ConsentRecord>& records) = 0;
    // Whether the latest record of this person for the form with this digest has every required box
    // checked; false when there is none. Exactly one of `userId` and `workerId` is set.
    virtual bool HasConsented(const std::optional<std::int64_t>& userId,
                              const std::optional<std::string>& workerId, const std::string& formType,
                              const std::string& formDigest) = 0;

    // Game data documents: a write replaces the whole document in one transaction.
    virtual std::optional<std::string> ReadGameDocument(const GameDocumentKey& key) = 0;
    virtual void WriteGameDocument(const GameDocumentKey& key, const std::string& json,
                                   const std::string& receivedAt) = 0;
    // Every document of this owner and kind for the game version, custom ones included; how many.
    virtual std::int64_t DeleteGameDocuments(std::int64_t gameVersionId, const std::string& kind,
                                             const std::string& owner) = 0;
    virtual std::optional<AccountRecord> FindAccountById(std::int64_t userId) = 0;
    // Profiles: one per account, written whole.
    virtual std::optional<UserProfileRecord> FindUserProfile(std::int64_t userId) = 0;
    virtual void SaveUserProfile(std::int64_t userId, const UserProfileRecord& profile) = 0;
    // An account made together with its profile: both or neither. None when the e-mail is taken.
    virtual std::optional<std::int64_t> CreateAccountWithProfile(const std::string& email,
                                                                 const std::string& passwordHash,
                                                                 const UserProfileRecord& profile,
                                                                 std::int64_t nowUnix) = 0;

    // Single-use password reset links, kept as digests.
    virtual void StorePasswordReset(std::int64_t userId, const std::string& tokenDigest, std::int64_t nowUnix,
                                    std::int64_t expiresUnix) = 0;
    // Whether the link is unused and unexpired (showing its page does not use it up).
    virtual bool PasswordResetUsable(const std::string& tokenDigest, std::int64_t nowUnix) = 0;
    // In one transaction: uses the link up (and every other open link of the account), stores the
    // new hash and ends every session of the account. The account's id, or none for a dead link.
    virtual std::optional<std::int64_t> UsePasswordReset(const std::string& tokenDigest,
                                                         const std::string& newPasswordHash,
                                                         std::int64_t nowUnix) = 0;

    // A random secret made once per database, shared by every process that serves it (it keys the
    // web pages' form tokens).
    virtual std::string SiteSecret() = 0;

    // The personal data of an account, or none.
    virtual std::optional<PersonalData> ExportPersonalData(const std::string& email,
                                                           std::int64_t nowUnix) = 0;
    // Removes the account's e-mail, password, profile, sessions and links, unlinks its research
    // sessions and maps its id to `tombstoneId` (consent records stay as they were). False when no
    // such account.
    virtual bool DeleteAccount(const std::string& email, const std::string& tombstoneId,
                               const std::string& emailKeyDigest, std::int64_t nowUnix) = 0;

    virtual std::vector<TableSummary> ListTables() = 0;
    // Writes the table with a header row; throws UnknownTableError for a name the database lacks.
    virtual void ExportTable(const std::string& name, CsvWriter& out) = 0;
    // The table's rows as `selection` picks them; throws UnknownTableError for a name the database lacks.
    virtual TableRows ReadRows(const std::string& name, const RowSelection& selection) = 0;
};

}  // namespace platform_server
