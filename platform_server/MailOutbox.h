#pragma once
// Where the server's e-mails go: every message is written as one file (NAME.eml, the message exactly
// as it would travel) into the mail folder, and also handed to SMTP when an SMTP URL is set. A mail
// SMTP refuses stays in the folder and the refusal is logged; the request that caused it still
// succeeds.
#include "platform_server/MailMessage.h"
#include "platform_server/SmtpSender.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform_server {

struct MailSummary {
    std::filesystem::path file;
    std::string date;
    std::string to;
    std::string subject;
};

class MailOutbox {
public:
    MailOutbox(std::filesystem::path folder, std::optional<SmtpSettings> smtp);

    // The folder of a database's mails when none is configured: "NAME-mail" beside "NAME.db".
    static std::filesystem::path FolderFor(const std::filesystem::path& database);
    // The mails of a folder, oldest first; none when the folder does not exist.
    static std::vector<MailSummary> List(const std::filesystem::path& folder);

    // Writes the file (and sends it); returns the file. Throws std::invalid_argument for a message
    // that cannot be rendered, std::runtime_error when the file cannot be written.
    std::filesystem::path Send(const MailMessage& message);

    const std::filesystem::path& Folder() const { return folder; }

private:
    std::filesystem::path folder;
    std::optional<SmtpSettings> smtp;
};

}  // namespace platform_server
