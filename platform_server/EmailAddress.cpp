/*
 * Brings a typed e-mail address into one comparable form and decides whether it is acceptable.
 * Accept tests the result of Normalise, so surrounding white space neither counts towards the
 * length nor causes a refusal.
 */
#include "platform_server/EmailAddress.h"

namespace platform_server {

namespace {

bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

std::string EmailAddress::Normalise(std::string_view text) {
    while (!text.empty() && IsSpace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && IsSpace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

std::optional<std::string> EmailAddress::Accept(std::string_view text) {
    std::string address = Normalise(text);
    if (address.empty() || address.size() > 254) return std::nullopt;
    const auto at = address.rfind('@');
    // Refuses a missing "@" as well as one at either end, such as "@example.org" or "ann@".
    if (at == std::string::npos || at == 0 || at + 1 == address.size()) return std::nullopt;
    // Read as unsigned, so UTF-8 bytes from 0x80 up pass instead of comparing as negative.
    for (unsigned char c : address)
        if (c < 0x21 || c == 0x7F) return std::nullopt;
    return address;
}

}  // namespace platform_server
