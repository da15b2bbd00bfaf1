// The personal side of the embedded store: profiles, password reset links, the player's copy of
// their data and the deletion of an account.
#include "platform_server/SecureTokens.h"
#include "platform_server/SqlitePlatformStore.h"
#include "platform_server/SqliteTransaction.h"

#include <sqlite3.h>

namespace platform_server {

namespace {

// Each statement says IF NOT EXISTS, so running the list on a store that already has the tables
// changes nothing; equally, a column added to this text does not reach a table made earlier.
// password_resets keeps a digest of the token, which UNIQUE ties to at most one row, and used_unix
// stays NULL until the link is spent.
const char* kAccountSchema[] = {
    R"(CREATE TABLE IF NOT EXISTS user_profiles (
        user_id INTEGER PRIMARY KEY REFERENCES users(id),
        first_name TEXT NOT NULL DEFAULT '', last_name TEXT NOT NULL DEFAULT '',
        nickname TEXT NOT NULL DEFAULT '', user_login TEXT NOT NULL DEFAULT '',
        postcode TEXT NOT NULL DEFAULT '', city TEXT NOT NULL DEFAULT '',
        country TEXT NOT NULL DEFAULT '', nationality TEXT NOT NULL DEFAULT '',
        birth_day INTEGER NOT NULL DEFAULT 0, birth_month INTEGER NOT NULL DEFAULT 0,
        birth_year INTEGER NOT NULL DEFAULT 0, gender TEXT NOT NULL DEFAULT '',
        education TEXT NOT NULL DEFAULT '', employment TEXT NOT NULL DEFAULT ''))",
    R"(CREATE TABLE IF NOT EXISTS password_resets (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        user_id INTEGER NOT NULL REFERENCES users(id),
        token_digest TEXT NOT NULL UNIQUE,
        created_unix INTEGER NOT NULL, expires_unix INTEGER NOT NULL, used_unix INTEGER))",
    // A deleted account keeps its users row as a husk (no e-mail, password or dates), so that the
    // append-only consent records still point at something; this table names it by a random id.
    R"(CREATE TABLE IF NOT EXISTS user_tombstones (
        user_id INTEGER PRIMARY KEY REFERENCES users(id),
        tombstone_id TEXT NOT NULL UNIQUE, deleted_unix INTEGER NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS site_secrets (name TEXT PRIMARY KEY, value TEXT NOT NULL))",
};

// The order here is a contract: ReadProfile reads these columns by position, 0 to 13, and
// WriteUserProfile binds them at 2 to 15, after user_id. A column added, removed or moved must
// change in both, along with the number of placeholders. For example, birth_day is ninth, so it is
// read at index 8 and bound at 10.
const char* kProfileColumns =
    "first_name, last_name, nickname, user_login, postcode, city, country, nationality, birth_day, "
    "birth_month, birth_year, gender, education, employment";

// Call it only after Step returned true, on a SELECT whose list starts with kProfileColumns. The
// values are copied into the record, so it stays valid after the statement is reset.
UserProfileRecord ReadProfile(const SqliteStatement& row) {
    UserProfileRecord p;
    p.firstName = row.Text(0);
    p.lastName = row.Text(1);
    p.nickname = row.Text(2);
    p.userLogin = row.Text(3);
    p.postcode = row.Text(4);
    p.city = row.Text(5);
    p.country = row.Text(6);
    p.nationality = row.Text(7);
    p.birthDay = row.Integer(8);
    p.birthMonth = row.Integer(9);
    p.birthYear = row.Integer(10);
    p.gender = row.Text(11);
    p.education = row.Text(12);
    p.employment = row.Text(13);
    return p;
}

// Takes no lock itself: both callers hold the store's mutex already. Only rows of auth_type 'wp'
// match, so an address on another kind of row gives an empty result, and so does an account that
// DeleteAccount has emptied.
std::optional<std::int64_t> AccountId(SqliteConnection& connection, const std::string& email) {
    auto& find =
        connection.Cached("account_id_of_email", "SELECT id FROM users WHERE email = ? AND auth_type = 'wp'");
    find.Bind(1, email);
    std::optional<std::int64_t> id;
    if (find.Step()) id = find.Integer(0);
    // The id is copied out before this, since a reset statement has no current row. Without the
    // reset the cached statement would stay in mid-read and hold its read lock on the database.
    find.Reset();
    return id;
}

// The SQL must take the user id as its first placeholder and, when `now` is passed, the time as
// its second. A second placeholder left unbound would be NULL, and a comparison with NULL is never
// true.
std::int64_t CountOf(SqliteConnection& connection, const std::string& sql, std::int64_t userId,
                     std::optional<std::int64_t> now = std::nullopt) {
    SqliteStatement count(connection.Handle(), sql);
    count.Bind(1, userId);
    if (now) count.Bind(2, *now);
    // A plain count(*) gives exactly one row even when nothing matches, so the result of Step
    // needs no check.
    count.Step();
    return count.Integer(0);
}

}  // namespace

void SqlitePlatformStore::CreateAccountSchema() {
    for (const char* sql : kAccountSchema) connection.Execute(sql);
}

std::optional<AccountRecord> SqlitePlatformStore::FindAccountById(std::int64_t userId) {
    std::lock_guard lock(mutex);
    auto& find = connection.Cached("find_account_by_id",
                                   "SELECT id, email, password_hash, email_confirmed_unix IS NOT NULL, "
                                   "coalesce(created_unix, 0) FROM users WHERE id = ? AND auth_type = 'wp'");
    find.Bind(1, userId);
    std::optional<AccountRecord> account;
    if (find.Step()) {
        account.emplace();
        account->id = find.Integer(0);
        account->email = find.Text(1);
        account->passwordHash = find.IsNull(2) ? "" : find.Text(2);
        account->confirmed = find.Integer(3) != 0;
        account->createdUnix = find.Integer(4);
    }
    find.Reset();
    return account;
}

// An empty result means that no profile row exists, which differs from a stored profile whose
// fields are all blank.
std::optional<UserProfileRecord> SqlitePlatformStore::FindUserProfile(std::int64_t userId) {
    std::lock_guard lock(mutex);
    auto& find = connection.Cached("find_user_profile", std::string("SELECT ") + kProfileColumns +
                                                            " FROM user_profiles WHERE user_id = ?");
    find.Bind(1, userId);
    std::optional<UserProfileRecord> profile;
    if (find.Step()) profile = ReadProfile(find);
    find.Reset();
    return profile;
}

// Shared by SaveUserProfile and CreateAccountWithProfile, which hold the mutex and an open
// transaction; it takes neither. REPLACE drops the old row and inserts a new one, so a column
// missing from the list would fall back to its default instead of keeping its value.
void SqlitePlatformStore::WriteUserProfile(std::int64_t userId, const UserProfileRecord& p) {
    auto& write = connection.Cached(
        "write_user_profile", std::string("INSERT OR REPLACE INTO user_profiles (user_id, ") +
                                  kProfileColumns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    write.Bind(1, userId)
        .Bind(2, p.firstName)
        .Bind(3, p.lastName)
        .Bind(4, p.nickname)
        .Bind(5, p.userLogin)
        .Bind(6, p.postcode)
        .Bind(7, p.city)
        .Bind(8, p.country)
        .Bind(9, p.nationality)
        .Bind(10, p.birthDay)
        .Bind(11, p.birthMonth)
        .Bind(12, p.birthYear)
        .Bind(13, p.gender)
        .Bind(14, p.education)
        .Bind(15, p.employment);
    write.Run();
}

// Replaces the whole profile: a field left blank in `profile` blanks the stored one, so a caller
// changing one field must pass the others too.
void SqlitePlatformStore::SaveUserProfile(std::int64_t userId, const UserProfileRecord& profile) {
    std::lock_guard lock(mutex);
    RequireWritable();
    SqliteTransaction transaction(connection);
    WriteUserProfile(userId, profile);
    transaction.Commit();
}

// The account and its profile are stored together or not at all. email_confirmed_unix is not set,
// so the new account starts unconfirmed. An empty result means the address was taken.
std::optional<std::int64_t> SqlitePlatformStore::CreateAccountWithProfile(const std::string& email,
                                                                          const std::string& passwordHash,
                                                                          const UserProfileRecord& profile,
                                                                          std::int64_t nowUnix) {
    std::lock_guard lock(mutex);
    RequireWritable();
    SqliteTransaction transaction(connection);
    // Unlike AccountId, this looks at every auth_type, so an address held by any kind of row
    // counts as taken. The transaction has already begun with BEGIN IMMEDIATE, so no other process
    // can insert the same address between this check and the insert.
    auto& find = connection.Cached("find_account_id", "SELECT id FROM users WHERE email = ?");
    find.Bind(1, email);
    const bool taken = find.Step();
    find.Reset();
    // Leaving here without Commit lets the transaction's destructor roll back; the lock was
    // declared earlier, so it is released only after that.
    if (taken) return std::nullopt;
    auto& insert = connection.Cached(
        "insert_unconfirmed_account",
        "INSERT INTO users (auth_type, email, password_hash, created_unix) VALUES ('wp', ?, ?, ?)");
    insert.Bind(1, email).Bind(2, passwordHash).Bind(3, nowUnix);
    insert.Run();
    const std::int64_t id = connection.LastInsertId();
    WriteUserProfile(id, profile);
    transaction.Commit();
    return id;
}

// Earlier links of the same user are left alone, so several can be open at once until one of them
// is used. A single insert is atomic by itself and needs no explicit transaction.
void SqlitePlatformStore::StorePasswordReset(std::int64_t userId, const std::string& tokenDigest,
                                             std::int64_t nowUnix, std::int64_t expiresUnix) {
    std::lock_guard lock(mutex);
    RequireWritable();
    auto& insert = connection.Cached("insert_password_reset",
                                     "INSERT INTO password_resets (user_id, token_digest, created_unix, "
                                     "expires_unix) VALUES (?, ?, ?, ?)");
    insert.Bind(1, userId).Bind(2, tokenDigest).Bind(3, nowUnix).Bind(4, expiresUnix);
    insert.Run();
}

// Only looks and spends nothing, so a link usable now may be gone a moment later; UsePasswordReset
// therefore tests the same conditions again. The expiry is exclusive: with expires_unix 1000 the
// link works at 999 and no longer at 1000.
bool SqlitePlatformStore::PasswordResetUsable(const std::string& tokenDigest, std::int64_t nowUnix) {
    std::lock_guard lock(mutex);
    auto& find =
        connection.Cached("find_password_reset",
                          "SELECT 1 FROM password_resets WHERE token_digest = ? AND used_unix IS NULL "
                          "AND expires_unix > ?");
    find.Bind(1, tokenDigest).Bind(2, nowUnix);
    const bool usable = find.Step();
    find.Reset();
    return usable;
}

std::optional<std::int64_t> SqlitePlatformStore::UsePasswordReset(const std::string& tokenDigest,
                                                                  const std::string& newPasswordHash,
                                                                  std::int64_t nowUnix) {
    std::lock_guard lock(mutex);
    RequireWritable();
    SqliteTransaction transaction(connection);
    // Testing and spending the link are one UPDATE, so two requests with the same token cannot
    // both succeed: the second finds used_unix set and gets no row. RETURNING tells whose link it
    // was without a second query.
    auto& use = connection.Cached("use_password_reset",
                                  "UPDATE password_resets SET used_unix = ? WHERE token_digest = ? AND "
                                  "used_unix IS NULL AND expires_unix > ? RETURNING user_id");
    use.Bind(1, nowUnix).Bind(2, tokenDigest).Bind(3, nowUnix);
    std::optional<std::int64_t> userId;
    if (use.Step()) userId = use.Integer(0);
    // The UPDATE has to be finished before COMMIT, which SQLite refuses while a writing statement
    // is still in progress.
    use.Reset();
    if (!userId) return std::nullopt;
    connection.Cached("set_password", "UPDATE users SET password_hash = ? WHERE id = ? AND auth_type = 'wp'")
        .Bind(1, newPasswordHash)
        .Bind(2, *userId)
        .Run();
    // Whoever held the old password, and any other link mailed before, is shut out.
    connection
        .Cached("end_user_sessions",
                "UPDATE user_sessions SET revoked_unix = ? WHERE user_id = ? AND revoked_unix IS NULL")
        .Bind(1, nowUnix)
        .Bind(2, *userId)
        .Run();
    // The link just used already has its used_unix, so this reaches only the rest. With links A
    // and B open, using A marks A in the first UPDATE and B here.
    connection
        .Cached("use_other_resets",
                "UPDATE password_resets SET used_unix = ? WHERE user_id = ? AND used_unix IS NULL")
        .Bind(1, nowUnix)
        .Bind(2, *userId)
        .Run();
    transaction.Commit();
    return userId;
}

// Makes the secret on first use and returns the stored one from then on. StudyAccess keys its
// cookie seals with it, so replacing the stored value ends those sign-ins.
std::string SqlitePlatformStore::SiteSecret() {
    std::lock_guard lock(mutex);
    auto& find = connection.Cached("find_site_secret", "SELECT value FROM site_secrets WHERE name = 'forms'");
    std::string secret;
    if (find.Step()) secret = find.Text(0);
    find.Reset();
    // A store not opened for writing cannot create the secret, so it returns whatever was found,
    // which is empty if none has been stored yet.
    if (!secret.empty() || mode != Mode::ReadWrite) return secret;
    // Another process may make it at the same moment: the first one stored wins for both.
    connection
        .Cached("insert_site_secret", "INSERT OR IGNORE INTO site_secrets (name, value) VALUES ('forms', ?)")
        .Bind(1, SecureTokens::NewSessionToken())
        .Run();
    // Reads the row back instead of returning the token just made. If processes A and B both found
    // nothing and A stored first, B's insert was ignored, and only this read gives B the value of
    // A. The query has no parameters, so it can be stepped again without binding.
    find.Step();
    secret = find.Text(0);
    find.Reset();
    return secret;
}

// Gathers what the store holds on one person: account, profile and consents in full, sign-in and
// research sessions as counts. An unknown address gives an empty result.
std::optional<PersonalData> SqlitePlatformStore::ExportPersonalData(const std::string& email,
                                                                    std::int64_t nowUnix) {
    std::lock_guard lock(mutex);
    const auto id = AccountId(connection, email);
    if (!id) return std::nullopt;
    PersonalData data;
    {
        // The empty literal fills the place of password_hash, so the hash stays out of the export
        // while the other columns keep the positions they have in FindAccountById.
        SqliteStatement account(
            connection.Handle(),
            "SELECT id, email, '', email_confirmed_unix IS NOT NULL, coalesce(created_unix, 0) "
            "FROM users WHERE id = ?");
        account.Bind(1, *id);
        account.Step();
        data.account.id = account.Integer(0);
        data.account.email = account.Text(1);
        data.account.confirmed = account.Integer(3) != 0;
        data.account.createdUnix = account.Integer(4);
    }
    {
        SqliteStatement profile(connection.Handle(), std::string("SELECT ") + kProfileColumns +
                                                         " FROM user_profiles WHERE user_id = ?");
        profile.Bind(1, *id);
        // Without a profile row data.profile keeps its initial state and the export goes on.
        if (profile.Step()) data.profile = ReadProfile(profile);
    }
    {
        SqliteStatement consents(
            connection.Handle(),
            "SELECT id, form_type, game_version_id, language, form_digest, boxes, "
            "required_checked, received_at FROM consent_records WHERE user_id = ? ORDER BY id");
        consents.Bind(1, *id);
        while (consents.Step()) {
            ConsentRecord record;
            record.userId = *id;
            record.formType = consents.Text(1);
            record.gameVersionId = consents.Integer(2);
            record.language = consents.Text(3);
            record.formDigest = consents.Text(4);
            record.boxesJson = consents.Text(5);
            record.requiredChecked = consents.Integer(6) != 0;
            record.receivedAt = consents.Text(7);
            data.consents.emplace_back(consents.Integer(0), record);
        }
    }
    data.sessionsTotal = CountOf(connection, "SELECT count(*) FROM user_sessions WHERE user_id = ?", *id);
    // Live means neither revoked nor expired at nowUnix, and a NULL expiry never runs out. With
    // nowUnix 1000 and three unrevoked sessions expiring at NULL, 1001 and 1000, two are live.
    data.sessionsLive =
        CountOf(connection,
                "SELECT count(*) FROM user_sessions WHERE user_id = ? AND revoked_unix IS NULL "
                "AND (expires_unix IS NULL OR expires_unix > ?)",
                *id, nowUnix);
    data.researchSessions = CountOf(connection, "SELECT count(*) FROM sessions WHERE user_id = ?", *id);
    // Every table of rows tied to a research session, whatever this build's schema knows of.
    for (const auto& table : TableNames()) {
        if (table == "sessions") continue;
        SqliteStatement columns(connection.Handle(),
                                "SELECT count(*) FROM pragma_table_info(?) WHERE name = 'session_id'");
        columns.Bind(1, table);
        if (!columns.Step() || columns.Integer(0) == 0) continue;
        // A table name cannot be bound as a value, so it is quoted as an identifier and joined
        // into the SQL; the user id is still bound.
        const std::int64_t rows =
            CountOf(connection,
                    "SELECT count(*) FROM " + SqliteConnection::QuoteIdentifier(table) +
                        " WHERE session_id IN (SELECT id FROM sessions WHERE user_id = ?)",
                    *id);
        if (rows > 0) data.researchRows.push_back({table, rows});
    }
    return data;
}

// Everything happens in one transaction, so a failure at any step leaves the account as it was.
// Returns false when no 'wp' account has the address, which is also the answer to a second
// deletion.
bool SqlitePlatformStore::DeleteAccount(const std::string& email, const std::string& tombstoneId,
                                        const std::string& emailKeyDigest, std::int64_t nowUnix) {
    std::lock_guard lock(mutex);
    RequireWritable();
    SqliteTransaction transaction(connection);
    const auto id = AccountId(connection, email);
    if (!id) return false;
    // Each statement takes the user id as its only parameter. The id was looked up first because
    // the last statement clears the e-mail; after that the address no longer leads to this row,
    // and CreateAccountWithProfile does not see it as taken by it.
    for (const char* sql :
         {"DELETE FROM user_profiles WHERE user_id = ?", "DELETE FROM user_sessions WHERE user_id = ?",
          "DELETE FROM email_confirmations WHERE user_id = ?",
          "DELETE FROM password_resets WHERE user_id = ?",
          // Research rows stay for the study, no longer tied to the person.
          "UPDATE sessions SET user_id = NULL WHERE user_id = ?",
          "UPDATE users SET auth_type = 'deleted', email = NULL, password_hash = NULL, "
          "email_confirmed_unix = NULL, created_unix = NULL, created_at = '' WHERE id = ?"}) {
        SqliteStatement step(connection.Handle(), sql);
        step.Bind(1, *id);
        step.Run();
    }
    // The registry's tables carry a user_id of their own, so clearing it in sessions alone would
    // leave their rows linked to the person. Each table listed there must have that column, or the
    // UPDATE is invalid.
    for (const auto& table : schema->Tables()) {
        SqliteStatement unlink(connection.Handle(), "UPDATE " +
                                                        SqliteConnection::QuoteIdentifier(table.tableName) +
                                                        " SET user_id = NULL WHERE user_id = ?");
        unlink.Bind(1, *id);
        unlink.Run();
    }
    // These rows are keyed by a digest and not by user id, so the caller has to supply the one
    // that belongs to this address.
    SqliteStatement failures(connection.Handle(), "DELETE FROM login_failures WHERE key_digest = ?");
    failures.Bind(1, emailKeyDigest);
    failures.Run();
    SqliteStatement tombstone(
        connection.Handle(),
        "INSERT INTO user_tombstones (user_id, tombstone_id, deleted_unix) VALUES (?, ?, ?)");
    tombstone.Bind(1, *id).Bind(2, tombstoneId).Bind(3, nowUnix);
    tombstone.Run();
    transaction.Commit();
    return true;
}

}  // namespace platform_server
