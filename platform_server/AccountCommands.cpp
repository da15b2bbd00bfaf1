#include "platform_server/AccountCommands.h"

#include "platform_server/EmailAddress.h"
#include "platform_server/MailOutbox.h"
#include "platform_server/PasswordHasher.h"
#include "platform_server/SqlitePlatformStore.h"
#include "platform_server/UnixClock.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <ctime>
#include <iomanip>
#include <iostream>
#include <stdexcept>

namespace platform_server {

namespace {

const std::string& Required(const AccountCommands::Options& options, const std::string& name,
                            const char* verb) {
    const auto found = options.find(name);
    if (found == options.end()) throw std::invalid_argument(std::string(verb) + " needs " + name);
    return found->second;
}

std::string WithoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

// One line from the terminal with echo off.
std::string AskTerminal(int tty, const std::string& prompt) {
    [[maybe_unused]] auto written = ::write(tty, prompt.data(), prompt.size());
    termios saved{};
    const bool isTerminal = tcgetattr(tty, &saved) == 0;
    if (isTerminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    std::string line;
    char c = 0;
    while (::read(tty, &c, 1) == 1 && c != '\n') line += c;
    if (isTerminal) tcsetattr(tty, TCSAFLUSH, &saved);
    return WithoutLineEnd(line);
}

std::string ReadPassword(const AccountCommands::Options& options, std::istream& in,
                         const std::string& email) {
    if (options.count("--password-stdin")) {
        std::string line;
        std::getline(in, line);
        return WithoutLineEnd(line);
    }
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (tty < 0)
        throw std::invalid_argument(
            "there is no terminal to ask for the password on; pipe it in with --password-stdin");
    const std::string first = AskTerminal(tty, "Password for " + email + ": ");
    const std::string second = AskTerminal(tty, "The same password again: ");
    ::close(tty);
    if (first != second) throw std::runtime_error("the two passwords differ; nothing was stored");
    return first;
}

std::string TimeText(std::int64_t unix) {
    const std::time_t seconds = unix;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::filesystem::path MailFolder(const AccountCommands::Options& options) {
    if (const auto dir = options.find("--mail-dir"); dir != options.end()) return dir->second;
    return MailOutbox::FolderFor(Required(options, "--db", "mail"));
}

}  // namespace

int AccountCommands::Add(const Options& options, std::istream& in, std::ostream& out) {
    const auto email = EmailAddress::Accept(Required(options, "--email", "user add"));
    if (!email)
        throw std::invalid_argument("--email must be an e-mail address without spaces or control characters");
    SqlitePlatformStore store(Required(options, "--db", "user add"), std::make_shared<SchemaRegistry>());
    if (store.FindAccount(*email)) throw std::runtime_error("there is an account for " + *email + " already");
    const std::string password = ReadPassword(options, in, *email);
    if (password.empty()) throw std::runtime_error("the password is empty; nothing was stored");
    const bool confirmed = options.count("--confirmed") > 0;
    const auto id = store.CreateAccount(*email, PasswordHasher::Hash(password), confirmed, UnixClock::Now());
    if (!id) throw std::runtime_error("there is an account for " + *email + " already");
    out << "made account " << *id << " for " << *email
        << (confirmed ? " (e-mail confirmed)\n" : " (e-mail not confirmed: \"user confirm\" confirms it)\n");
    return 0;
}

int AccountCommands::List(const Options& options, std::ostream& out) {
    SqlitePlatformStore store(Required(options, "--db", "user list"), std::make_shared<SchemaRegistry>(),
                              SqlitePlatformStore::Mode::ReadOnly);
    const auto accounts = store.ListAccounts();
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
    const std::string email = EmailAddress::Normalise(Required(options, "--email", "user confirm"));
    SqlitePlatformStore store(Required(options, "--db", "user confirm"), std::make_shared<SchemaRegistry>());
    if (!store.ConfirmEmail(email, UnixClock::Now()))
        throw std::runtime_error("there is no account for " + email);
    out << "confirmed " << email << '\n';
    return 0;
}

int AccountCommands::Mail(const Options& options, std::ostream& out) {
    const auto folder = MailFolder(options);
    const auto mails = MailOutbox::List(folder);
    out << mails.size() << (mails.size() == 1 ? " mail" : " mails") << " in " << folder.string() << '\n';
    for (const auto& mail : mails)
        out << mail.date << "  " << mail.to << "  " << mail.subject << "\n    " << mail.file.string() << '\n';
    return 0;
}

}  // namespace platform_server
