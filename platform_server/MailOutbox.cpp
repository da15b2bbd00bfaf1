/*
 * Renders each message once, stores that text as a file, and then passes the same text to SMTP
 * when settings are present, so the folder and the wire carry identical bytes. A mail is first
 * written under a hidden temporary name and renamed when complete, which lets List read the folder
 * while Send works on it. The two also share the file name format: Send puts the time first and
 * List sorts on it.
 */
#include "platform_server/MailOutbox.h"

#include "platform_server/SecureTokens.h"
#include "platform_server/ServerLog.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace platform_server {

namespace {

// The fields are zero-padded to a fixed width, so sorting the names as text also sorts them by
// time. 5 March 2024, 07:08:09.045 UTC becomes "20240305T070809.045Z".
std::string FileStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

std::string DomainOf(const std::string& address) {
    const auto at = address.rfind('@');
    return at == std::string::npos ? "localhost" : address.substr(at + 1);
}

}  // namespace

MailOutbox::MailOutbox(std::filesystem::path folder, std::optional<SmtpSettings> smtp)
    : folder(std::move(folder)), smtp(std::move(smtp)) {}

std::filesystem::path MailOutbox::FolderFor(const std::filesystem::path& database) {
    return database.parent_path() / (database.stem().string() + "-mail");
}

std::filesystem::path MailOutbox::Send(const MailMessage& message) {
    const auto now = std::chrono::system_clock::now();
    const std::string id = SecureTokens::NewInstallId();
    // Rendering comes before any disk work, so a message that cannot be rendered leaves no file
    // behind.
    const std::string text = message.Render(now, id + "@" + DomainOf(message.fromAddress));

    std::error_code error;
    // The error is not examined here: a folder that could not be made shows up as a failed stream
    // below.
    std::filesystem::create_directories(folder, error);
    // Mails carry single-use links: readable by the server's user only.
    ::chmod(folder.c_str(), 0700);
    // The start of the id tells apart mails written in the same millisecond.
    const std::filesystem::path file = folder / (FileStamp(now) + "-" + id.substr(0, 8) + ".eml");
    // The extension is ".partial", so List passes over a mail that is still being written.
    const std::filesystem::path partial = folder / ("." + file.filename().string() + ".partial");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        ::chmod(partial.c_str(), 0600);
        out << text;
        // Pushes buffered text out now, so that a full disk shows in the stream state tested next.
        out.flush();
        if (!out) {
            std::filesystem::remove(partial, error);
            throw std::runtime_error("cannot write a mail into " + folder.string());
        }
    }
    // The inner scope has closed the stream by now. Both names lie in one folder, so the finished
    // mail appears in a single step.
    std::filesystem::rename(partial, file);

    if (smtp) {
        try {
            SmtpSender::Send(*smtp, message.fromAddress, message.toAddress, text);
        } catch (const std::exception& e) {
            // The file is already in place, so an SMTP failure ends here and the caller still gets
            // its path.
            ServerLog::Warning("mail " + file.filename().string() + " was not sent: " + e.what());
        }
    }
    return file;
}

std::vector<MailSummary> MailOutbox::List(const std::filesystem::path& folder) {
    std::vector<MailSummary> mails;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return mails;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".eml") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        MailSummary mail;
        mail.file = entry.path();
        // A header the mail lacks leaves its summary field empty; the mail is listed all the same.
        for (const auto& [name, value] : MailMessage::ReadHeaders(text.str())) {
            if (name == "Date") mail.date = value;
            if (name == "To") mail.to = value;
            if (name == "Subject") mail.subject = value;
        }
        mails.push_back(std::move(mail));
    }
    // File names start with the UTC time they were written.
    std::sort(mails.begin(), mails.end(), [](const MailSummary& a, const MailSummary& b) {
        return a.file.filename() < b.file.filename();
    });
    return mails;
}

}  // namespace platform_server
