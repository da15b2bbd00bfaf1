/*
 * Carries out account commands against the platform's database, mail folder and config file. Each
 * verb takes its settings from the options map, does its work through the store or the files, and
 * writes its result to the given stream. Failures leave as exceptions: std::invalid_argument for a
 * missing or malformed option, std::runtime_error for work that could not be done. A verb that
 * comes to its end returns 0. The helpers in the unnamed namespace read options and passwords and
 * format times for the verbs.
 */
#include "platform_server/AccountCommands.h"

#include "platform_server/EmailAddress.h"
#include "platform_server/KnownTables.h"
#include "platform_server/MailOutbox.h"
#include "platform_server/PasswordHasher.h"
#include "platform_server/PlatformStores.h"
#include "platform_server/SecureTokens.h"
#include "platform_server/UnixClock.h"
#include "platform_server/UserService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <ctime>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace platform_server {

namespace {

// Gives back a reference into the options map, so it holds only as long as the map does. The verb
// goes into the message, as in "user add needs --email".
const std::string& Required(const AccountCommands::Options& options, const std::string& name,
                            const char* verb) {
    const auto found = options.find(name);
    if (found == options.end()) throw std::invalid_argument(std::string(verb) + " needs " + name);
    return found->second;
}

// Takes off a whole run of trailing line ends, so text piped in with "\r\n" gives the same
// password as with "\n". Spaces stay, as they may belong to the password.
std::string WithoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

// One line from the terminal with echo off.
std::string AskTerminal(int tty, const std::string& prompt) {
    // The prompt goes to the terminal itself and not to the command's output, so it is still seen
    // when that output is redirected.
    [[maybe_unused]] auto written = ::write(tty, prompt.data(), prompt.size());
    // Fails when the descriptor is no terminal; the line is then read without touching any
    // settings.
    termios saved{};
    const bool isTerminal = tcgetattr(tty, &saved) == 0;
    if (isTerminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // Echoes the final newline although the typed characters stay hidden, so that the next
        // prompt starts on a line of its own.
        quiet.c_lflag |= ECHONL;
        // TCSAFLUSH also drops input typed before the change, so keys pressed ahead of the prompt
        // do not become part of the password.
        tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    std::string line;
    // Read byte by byte, so nothing beyond this line is taken from the terminal. End of input or a
    // read error ends the line as well, with whatever had come by then.
    char c = 0;
    while (::read(tty, &c, 1) == 1 && c != '\n') line += c;
    // Puts back the settings found at the start; without this the shell would go on without echo
    // after the command.
    if (isTerminal) tcsetattr(tty, TCSAFLUSH, &saved);
    return WithoutLineEnd(line);
}

std::string ReadPassword(const AccountCommands::Options& options, std::istream& in, const std::string& who) {
    // Only the first line of the input counts, and it is not asked for twice. No input gives an
    // empty string, which the callers turn down by their own checks on length.
    if (options.count("--password-stdin")) {
        std::string line;
        std::getline(in, line);
        return WithoutLineEnd(line);
    }
    // Opened by name, so the prompt works even when standard input is a pipe or a file.
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (tty < 0)
        throw std::invalid_argument(
            "there is no terminal to ask for the password on; pipe it in with --password-stdin");
    const std::string first = AskTerminal(tty, "Password for " + who + ": ");
    const std::string second = AskTerminal(tty, "The same password again: ");
    ::close(tty);
    // Both callers ask before they write, so a mistyped repeat leaves the store or the config file
    // as it was.
    if (first != second) throw std::runtime_error("the two passwords differ; nothing was stored");
    return first;
}

// Always UTC, whatever the machine's time zone: 0 gives "1970-01-01T00:00:00Z". Such a text has 20
// characters for a four-digit year and fits the buffer with its end mark.
std::string TimeText(std::int64_t unix) {
    const std::time_t seconds = unix;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// A given --mail-dir wins, and --db is then not required; without it the folder is worked out from
// the database path.
std::filesystem::path MailFolder(const AccountCommands::Options& options) {
    if (const auto dir = options.find("--mail-dir"); dir != options.end()) return dir->second;
    return DefaultMailFolder(Required(options, "--db", "mail"));
}

}  // namespace

int AccountCommands::Add(const Options& options, std::istream& in, std::ostream& out) {
    const auto email = EmailAddress::Accept(Required(options, "--email", "user add"));
    if (!email)
        throw std::invalid_argument("--email must be an e-mail address without spaces or control characters");
    const auto store =
        OpenPlatformStore(Required(options, "--db", "user add"), std::make_shared<SchemaRegistry>());
    // Asked before the password, so nobody types one twice for an address that is taken.
    if (store->FindAccount(*email))
        throw std::runtime_error("there is an account for " + *email + " already");
    const std::string password = ReadPassword(options, in, *email);
    if (password.empty()) throw std::runtime_error("the password is empty; nothing was stored");
    // Only the option's presence counts; its value is not looked at.
    const bool confirmed = options.count("--confirmed") > 0;
    const auto id = store->CreateAccount(*email, PasswordHasher::Hash(password), confirmed, UnixClock::Now());
    // The account may have been made by someone else while the prompt was waiting, so the result
    // of the creation is checked too.
    if (!id) throw std::runtime_error("there is an account for " + *email + " already");
    out << "made account " << *id << " for " << *email
        << (confirmed ? " (e-mail confirmed)\n" : " (e-mail not confirmed: \"user confirm\" confirms it)\n");
    return 0;
}

int AccountCommands::StudyPassword(const Options& options, std::istream& in, std::ostream& out) {
    const std::filesystem::path file = Required(options, "--config", "study-password");
    nlohmann::ordered_json config = nlohmann::ordered_json::object();
    // A file that does not exist yet is no error: the settings start as an empty object and the
    // file is made below.
    if (std::filesystem::exists(file)) {
        std::ifstream existing(file, std::ios::binary);
        std::stringstream text;
        text << existing.rdbuf();
        // With false as its last argument parse does not throw on bad text but gives a discarded
        // value, which is no object. An array or a bare number is turned down by the same test, so
        // a wrongly named file is not overwritten.
        config = nlohmann::ordered_json::parse(text.str(), nullptr, false);
        if (!existing || !config.is_object())
            throw std::runtime_error(file.string() + " is not a JSON object; nothing was changed");
    }
    const std::string password = ReadPassword(options, in, "the study dashboard");
    if (password.size() < UserService::kMinPasswordCharacters)
        throw std::runtime_error("the researcher password needs at least " +
                                 std::to_string(UserService::kMinPasswordCharacters) +
                                 " characters; nothing was changed");
    // Replaces an earlier hash or adds the member; ordered_json keeps the other settings in the
    // order they had.
    config["study_password_hash"] = PasswordHasher::Hash(password);
    // Written beside the file, readable by its owner only, and renamed over it: the file also holds keys.
    const std::filesystem::path partial = file.string() + ".partial";
    {
        const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0) throw std::runtime_error("cannot write " + partial.string());
        const std::string text = config.dump(2) + "\n";
        // A short write counts as a failure. The fsync comes before the rename, so that the new
        // name does not reach the disk ahead of the contents.
        const bool written =
            ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
        ::close(fd);
        if (!written) {
            std::filesystem::remove(partial);
            throw std::runtime_error("cannot write " + partial.string());
        }
    }
    // Both paths lie in one folder, so this replaces the file in a single step: a reader finds the
    // old settings or the new ones, not half of them.
    std::filesystem::rename(partial, file);
    out << "stored the researcher password's hash in " << file.string()
        << "; the study dashboard is at /study once the server is started with --config " << file.string()
        << "\n";
    return 0;
}

int AccountCommands::List(const Options& options, std::ostream& out) {
    // Opened read-only, as listing changes nothing.
    const auto store =
        OpenPlatformStore(Required(options, "--db", "user list"), std::make_shared<SchemaRegistry>(),
                          SqliteConnection::Mode::ReadOnly);
    const auto accounts = store->ListAccounts();
    // Starts at the length of the heading "email" and grows to the longest address. Two more are
    // added as a gap: a longest address of 20 characters makes a column of 22.
    std::size_t width = 5;
    for (const auto& account : accounts) width = std::max(width, account.email.size());
    out << std::left << std::setw(6) << "id" << std::setw(static_cast<int>(width) + 2) << "email"
        << std::setw(11) << "confirmed"
        << "created\n";
    for (const auto& account : accounts)
        out << std::left << std::setw(6) << account.id << std::setw(static_cast<int>(width) + 2)
            << account.email << std::setw(11) << (account.confirmed ? "yes" : "no")
            << TimeText(account.createdUnix) << '\n';
    return 0;
}

int AccountCommands::Confirm(const Options& options, std::ostream& out) {
    // Unlike Accept in Add, Normalise gives no refusal to test here; an address that matches no
    // account ends in the error below.
    const std::string email = EmailAddress::Normalise(Required(options, "--email", "user confirm"));
    const auto store =
        OpenPlatformStore(Required(options, "--db", "user confirm"), std::make_shared<SchemaRegistry>());
    if (!store->ConfirmEmail(email, UnixClock::Now()))
        throw std::runtime_error("there is no account for " + email);
    out << "confirmed " << email << '\n';
    return 0;
}

int AccountCommands::Mail(const Options& options, std::ostream& out) {
    // The database is not opened for this verb; its path serves at most to find the folder.
    const auto folder = MailFolder(options);
    const auto mails = MailOutbox::List(folder);
    out << mails.size() << (mails.size() == 1 ? " mail" : " mails") << " in " << folder.string() << '\n';
    for (const auto& mail : mails)
        out << mail.date << "  " << mail.to << "  " << mail.subject << "\n    " << mail.file.string() << '\n';
    return 0;
}

int AccountCommands::Export(const Options& options, std::ostream& out) {
    const std::string email = EmailAddress::Normalise(Required(options, "--email", "user export"));
    const auto store =
        OpenPlatformStore(Required(options, "--db", "user export"), std::make_shared<SchemaRegistry>(),
                          SqliteConnection::Mode::ReadOnly);
    // Read once, so that the export and its "exported_at" speak of the same moment.
    const std::int64_t now = UnixClock::Now();
    const auto data = store->ExportPersonalData(email, now);
    if (!data) throw std::runtime_error("there is no account for " + email);
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["exported_at"] = TimeText(now);
    document["account"] = {{"id", data->account.id},
                           {"email", data->account.email},
                           {"email_confirmed", data->account.confirmed},
                           {"created", TimeText(data->account.createdUnix)},
                           {"password", "stored only as an Argon2id hash, not exported"}};
    if (data->profile) {
        const UserProfileRecord& p = *data->profile;
        document["profile"] = {
            {"first_name", p.firstName},   {"last_name", p.lastName},      {"nickname", p.nickname},
            {"user_login", p.userLogin},   {"postcode", p.postcode},       {"city", p.city},
            {"country", p.country},        {"nationality", p.nationality}, {"birth_day", p.birthDay},
            {"birth_month", p.birthMonth}, {"birth_year", p.birthYear},    {"gender", p.gender},
            {"education", p.education},    {"employment", p.employment}};
    } else {
        // The member stays, as null, so a reader can tell that there is no profile.
        document["profile"] = nullptr;
    }
    document["consent_records"] = nlohmann::ordered_json::array();
    for (const auto& [id, record] : data->consents) {
        // The boxes are stored as JSON text and parsed so that they nest in the document. Text
        // that does not parse is put in as a plain string, so the record is still exported whole.
        nlohmann::ordered_json boxes = nlohmann::ordered_json::parse(record.boxesJson, nullptr, false);
        if (boxes.is_discarded()) boxes = record.boxesJson;
        document["consent_records"].push_back({{"id", id},
                                               {"form_type", record.formType},
                                               {"game_version_id", record.gameVersionId},
                                               {"language", record.language},
                                               {"form_digest", record.formDigest},
                                               {"boxes", boxes},
                                               {"required_checked", record.requiredChecked},
                                               {"received_at", record.receivedAt}});
    }
    document["sign_in_sessions"] = {{"total", data->sessionsTotal}, {"live", data->sessionsLive}};
    nlohmann::ordered_json rows = nlohmann::ordered_json::object();
    // These are numbers of rows under each table's name, not the rows themselves; Delete adds up
    // the same numbers.
    for (const auto& table : data->researchRows) rows[table.name] = table.rows;
    document["research"] = {{"sessions", data->researchSessions}, {"rows", rows}};
    const std::string text = document.dump(2) + "\n";
    // With --out the stream gets one line of confirmation; without it the stream gets the JSON and
    // nothing else, so it can be piped on.
    if (const auto file = options.find("--out"); file != options.end()) {
        // Personal data: the file is its owner's alone from the start.
        const int fd = ::open(file->second.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) throw std::runtime_error("cannot write " + file->second);
        const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        if (!written) throw std::runtime_error("cannot write " + file->second);
        out << "wrote the data of account " << data->account.id << " to " << file->second << '\n';
    } else {
        out << text;
    }
    return 0;
}

int AccountCommands::Delete(const Options& options, std::ostream& out) {
    const std::string email = EmailAddress::Normalise(Required(options, "--email", "user delete"));
    // With the research tables declared, so that their rows can be unlinked from the player.
    auto schema = std::make_shared<SchemaRegistry>();
    RegisterKnownTables(*schema);
    const auto store = OpenPlatformStore(Required(options, "--db", "user delete"), schema);
    // Read before the deletion, because the closing message needs the account's id and counts,
    // which are gone or unlinked afterwards.
    const auto data = store->ExportPersonalData(email, UnixClock::Now());
    if (!data) throw std::runtime_error("there is no account for " + email);
    // Made from a new id and not from the address, so the tombstone itself does not tell whose
    // account it was.
    const std::string tombstone = "deleted-" + SecureTokens::NewInstallId();
    // The store also gets a digest of the address with "email:" in front. A false result means the
    // account was not found, for instance because it went after the read above.
    if (!store->DeleteAccount(email, tombstone, SecureTokens::Digest("email:" + email), UnixClock::Now()))
        throw std::runtime_error("there is no account for " + email);
    std::int64_t rows = 0;
    for (const auto& table : data->researchRows) rows += table.rows;
    out << "deleted account " << data->account.id << ": e-mail, password, profile and " << data->sessionsTotal
        << " sign-in sessions removed; " << data->researchSessions << " research sessions (" << rows
        << " rows) kept without the account; " << data->consents.size()
        << " consent records kept under tombstone " << tombstone << '\n';
    return 0;
}

}  // namespace platform_server
