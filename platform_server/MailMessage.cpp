#include "platform_server/MailMessage.h"

#include <sodium.h>

#include <ctime>
#include <stdexcept>

namespace platform_server {

namespace {

bool PlainAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    // "=?" could be read back as the start of an encoded word.
    return text.find("=?") == std::string_view::npos;
}

void RequireAddress(std::string_view address, const char* header) {
    const bool shaped = !address.empty() && address.find('@') != std::string_view::npos;
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F || c == '<' || c == '>' || c == ',' || c == '"')
            throw std::invalid_argument(std::string("the ") + header +
                                        " address holds a character it may not");
    if (!shaped)
        throw std::invalid_argument(std::string("the ") + header + " address is not an e-mail address");
}

std::string Base64(std::string_view bytes) {
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();  // the terminating NUL
    return out;
}

std::string FromBase64(std::string_view text) {
    std::string out(text.size(), '\0');
    std::size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::string(text);
    out.resize(length);
    return out;
}

// Decodes every "=?UTF-8?B?...?=" word; white space between two encoded words goes (RFC 2047 6.2).
std::string DecodeWords(std::string_view value) {
    std::string out;
    bool lastWasWord = false;
    std::size_t i = 0;
    while (i < value.size()) {
        const auto start = value.find("=?", i);
        std::size_t end = std::string_view::npos;
        std::string_view prefix;
        if (start != std::string_view::npos) {
            const auto q1 = value.find('?', start + 2);
            const auto q2 = q1 == std::string_view::npos ? q1 : value.find('?', q1 + 1);
            end = q2 == std::string_view::npos ? q2 : value.find("?=", q2 + 1);
            if (end != std::string_view::npos) prefix = value.substr(start + 2, q2 - start - 2);
        }
        if (end == std::string_view::npos ||
            (prefix != "UTF-8?B" && prefix != "utf-8?B" && prefix != "UTF-8?b")) {
            out += value.substr(i);
            break;
        }
        const std::string_view between = value.substr(i, start - i);
        const bool onlySpace = between.find_first_not_of(" \t") == std::string_view::npos;
        if (!(lastWasWord && onlySpace)) out += between;
        const auto payloadStart = value.find('?', value.find('?', start + 2) + 1) + 1;
        out += FromBase64(value.substr(payloadStart, end - payloadStart));
        lastWasWord = true;
        i = end + 2;
    }
    return out;
}

// The length of the UTF-8 sequence that starts with `lead` (1 for anything that is not a lead byte).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::string MailMessage::EncodeHeaderText(std::string_view text) {
    if (PlainAscii(text)) return std::string(text);
    // Words of at most 39 bytes of text (52 of base64, 64 with the framing) keep a folded line under
    // 78 characters next to a header name; a character is never split across two words.
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        while (end < text.size()) {
            const std::size_t next = end + SequenceLength(static_cast<unsigned char>(text[end]));
            if (next - i > 39) break;
            end = next;
        }
        if (end == i) end = std::min(text.size(), i + 1);
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + Base64(text.substr(i, end - i)) + "?=";
        i = end;
    }
    return out;
}

std::string MailMessage::DateText(std::chrono::system_clock::time_point date) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday], utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::string MailMessage::Render(std::chrono::system_clock::time_point date,
                                const std::string& messageId) const {
    RequireAddress(fromAddress, "From");
    RequireAddress(toAddress, "To");
    RequireAddress(messageId, "Message-ID");
    std::string out;
    auto header = [&](const char* name, const std::string& value) {
        out += name;
        out += ": ";
        out += value;
        out += "\r\n";
    };
    header("Date", DateText(date));
    header("From", fromName.empty() ? fromAddress : EncodeHeaderText(fromName) + " <" + fromAddress + ">");
    header("To", toAddress);
    header("Subject", EncodeHeaderText(subject));
    header("Message-ID", "<" + messageId + ">");
    header("MIME-Version", "1.0");
    header("Content-Type", "text/plain; charset=utf-8");
    header("Content-Transfer-Encoding", "8bit");
    out += "\r\n";
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\r') {
            if (i + 1 < body.size() && body[i + 1] == '\n') ++i;
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
    return out;
}

std::vector<std::pair<std::string, std::string>> MailMessage::ReadHeaders(std::string_view message) {
    std::vector<std::pair<std::string, std::string>> headers;
    std::size_t i = 0;
    while (i < message.size()) {
        auto end = message.find("\r\n", i);
        if (end == std::string_view::npos) end = message.size();
        const std::string_view line = message.substr(i, end - i);
        i = end + 2;
        if (line.empty()) break;  // the blank line before the body
        if ((line.front() == ' ' || line.front() == '\t') && !headers.empty()) {
            headers.back().second += line;
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    for (auto& [name, value] : headers) value = DecodeWords(value);
    return headers;
}

}  // namespace platform_server
