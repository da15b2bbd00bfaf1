/*
 * Issues and checks form tokens without storing them: both Issue and Check compute the token
 * afresh with TokenFor from the browser's cookie, the form's name and the site secret. Issue
 * reuses a well-formed cookie, so forms already open in the browser keep working, and makes a new
 * one otherwise. A changed site secret or form name makes earlier tokens fail.
 */
#include "platform_server/FormGuard.h"

#include "platform_server/SecureTokens.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>

namespace platform_server {

namespace {

bool IsTokenText(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](unsigned char c) {
               return std::isdigit(c) || (c >= 'a' && c <= 'f');
           });
}

std::string Trim(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string FormGuard::CookieValue(const ServiceRequest& request, const std::string& name) {
    for (const auto& [header, value] : request.headers) {
        std::string lower = header;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower != "cookie") continue;
        std::size_t start = 0;
        while (start <= value.size()) {
            // The end is clamped to the text's length, so the last pair needs no semicolon; start
            // then passes the length and ends the loop.
            const auto end = std::min(value.find(';', start), value.size());
            const std::string pair = Trim(value.substr(start, end - start));
            const auto equals = pair.find('=');
            if (equals != std::string::npos && pair.substr(0, equals) == name) return pair.substr(equals + 1);
            start = end + 1;
        }
    }
    return "";
}

std::string FormGuard::TokenFor(const std::string& cookie, const std::string& formName) const {
    const std::string secret = store.SiteSecret();
    // IsTokenText has fixed the cookie to 64 hex digits in both callers, so the "|" always falls
    // at the same place and different pairs give different messages.
    const std::string message = cookie + "|" + formName;
    unsigned char mac[32];
    crypto_generichash(mac, sizeof mac, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size(), reinterpret_cast<const unsigned char*>(secret.data()),
                       std::min<std::size_t>(secret.size(), crypto_generichash_KEYBYTES_MAX));
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : mac) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

FormGuard::Issued FormGuard::Issue(const ServiceRequest& request, const std::string& formName) const {
    Issued issued;
    std::string cookie = CookieValue(request, kCookieName);
    if (!IsTokenText(cookie)) {
        cookie = SecureTokens::NewSessionToken();
        issued.setCookie = std::string(kCookieName) + "=" + cookie + "; Path=/; HttpOnly; SameSite=Strict";
    }
    issued.token = TokenFor(cookie, formName);
    return issued;
}

bool FormGuard::Check(const ServiceRequest& request, const std::string& formName,
                      const std::string& token) const {
    const std::string cookie = CookieValue(request, kCookieName);
    // The length test must come first, because the comparison below reads 64 bytes from both
    // texts.
    if (!IsTokenText(cookie) || token.size() != 64) return false;
    const std::string expected = TokenFor(cookie, formName);
    // Takes the same time wherever the texts differ, so timing does not reveal how much of a guess
    // was right.
    return sodium_memcmp(expected.data(), token.data(), expected.size()) == 0;
}

}  // namespace platform_server
