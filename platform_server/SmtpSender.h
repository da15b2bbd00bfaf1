#pragma once
// Hands a rendered message to an SMTP server with libcurl. "smtps://" speaks TLS from the start;
// "smtp://" must upgrade with STARTTLS, except to a loopback relay. The server's certificate and
// name are always verified. Blocks the calling worker until the server answers (30 s at most).
#include <string>

namespace platform_server {

struct SmtpSettings {
    std::string url;  // "smtps://mail.example.org:465" or "smtp://mail.example.org:587"
    std::string username;
    std::string password;  // never logged
};

class SmtpSender {
public:
    // Throws std::runtime_error with libcurl's reason (never the password) when the mail is not accepted.
    static void Send(const SmtpSettings& settings, const std::string& from, const std::string& to,
                     const std::string& message);
};

}  // namespace platform_server
