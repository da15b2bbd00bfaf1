#pragma once
// One plain-text e-mail as an RFC 5322 message: Date, From, To, Subject, Message-ID, MIME-Version and
// a text/plain UTF-8 body, every line ended by CRLF. Header texts that are not ASCII travel as
// RFC 2047 encoded words. Nothing a user typed can start a header of its own: an address with a
// control character or white space is refused, and display texts are always encoded when they hold
// anything but printable ASCII.
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform_server {

struct MailMessage {
    std::string fromName;  // may be empty
    std::string fromAddress;
    std::string toAddress;
    std::string subject;
    std::string body;  // UTF-8; line ends of any kind become CRLF

    // The whole message. Throws std::invalid_argument for an address that cannot be a header value.
    std::string Render(std::chrono::system_clock::time_point date, const std::string& messageId) const;

    // "=?UTF-8?B?...?=" words (folded onto continuation lines) when the text is not plain printable
    // ASCII, else the text itself.
    static std::string EncodeHeaderText(std::string_view text);
    // The headers of a rendered message, unfolded, encoded words decoded, in order.
    static std::vector<std::pair<std::string, std::string>> ReadHeaders(std::string_view message);
    // "Sat, 02 Jan 2027 09:05:38 +0000"
    static std::string DateText(std::chrono::system_clock::time_point date);
};

}  // namespace platform_server
