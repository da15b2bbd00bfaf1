/*
 * Signs researchers in to the study dashboard without storing sessions. LogIn checks the throttle,
 * then the password, and hands out a cookie of the form expiry.nonce.seal; SignedIn recomputes the
 * seal from the first two parts and compares. Both go through Seal, so a change to its message or
 * key ends every open sign-in. LogOutCookie only clears the browser's copy, and a copied cookie
 * stays valid until its expiry.
 */
#include "platform_server/StudyAccess.h"

#include "platform_server/FormGuard.h"
#include "platform_server/PasswordHasher.h"
#include "platform_server/SecureTokens.h"
#include "platform_server/ServerLog.h"
#include "platform_server/UnixClock.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>

namespace platform_server {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Hex(const unsigned char* bytes, std::size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < size; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex;
}

bool AllDigits(const std::string& text) {
    return !text.empty() && text.size() <= 19 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

// Covers the expiry and the nonce, so changing either in the cookie breaks the match. The secret
// is the hash key, cut to the longest key libsodium accepts. The 32 bytes become 64 hex digits,
// the length SignedIn demands.
std::string StudyAccess::Seal(const std::string& expiry, const std::string& nonce) const {
    const std::string secret = store.SiteSecret();
    const std::string message = "study|" + expiry + "|" + nonce + "|" + config.studyPasswordHash;
    unsigned char mac[32];
    crypto_generichash(mac, sizeof mac, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size(), reinterpret_cast<const unsigned char*>(secret.data()),
                       std::min<std::size_t>(secret.size(), crypto_generichash_KEYBYTES_MAX));
    return Hex(mac, sizeof mac);
}

// Used for both setting and clearing the cookie: a browser replaces a cookie only when name and
// path agree.
std::string StudyAccess::CookieAttributes(const ServiceRequest& request) const {
    // Secure wherever the researcher reaches the server over TLS (a proxy in front of it).
    const bool tls = config.publicUrl.rfind("https://", 0) == 0 ||
                     Lower(request.Header("X-Forwarded-Proto").value_or("")) == "https";
    return std::string("; Path=/study; HttpOnly; SameSite=Strict") + (tls ? "; Secure" : "");
}

bool StudyAccess::SignedIn(const ServiceRequest& request) const {
    if (!Enabled()) return false;
    const std::string cookie = FormGuard::CookieValue(request, kCookieName);
    const auto first = cookie.find('.');
    // Searching on from npos + 1 would start again at 0, so a cookie without any dot is caught
    // here first.
    const auto second = first == std::string::npos ? std::string::npos : cookie.find('.', first + 1);
    if (second == std::string::npos) return false;
    const std::string expiry = cookie.substr(0, first);
    const std::string nonce = cookie.substr(first + 1, second - first - 1);
    const std::string mac = cookie.substr(second + 1);
    if (!AllDigits(expiry) || nonce.size() != 64 || mac.size() != 64) return false;
    if (std::stoll(expiry) <= UnixClock::Now()) return false;
    const std::string expected = Seal(expiry, nonce);
    // Compares in constant time, so the duration does not tell how many digits were right. The
    // length check above matters here: expected.size() bytes are read from both strings.
    return sodium_memcmp(expected.data(), mac.data(), expected.size()) == 0;
}

StudyAccess::Login StudyAccess::LogIn(const ServiceRequest& request, const std::string& password) const {
    Login login;
    if (!Enabled()) return login;
    const std::int64_t now = UnixClock::Now();
    // Guesses are counted per address and in all: the researcher password is one account.
    const std::string accountKey = SecureTokens::Digest("study:password");
    const std::string addressKey = SecureTokens::Digest("study-address:" + request.peer);
    // Asked before the password is checked, so a refused login never reaches the hash
    // verification. The window starts at now minus the configured seconds.
    const LoginAttempt attempt = store.BeginLoginAttempt(
        {accountKey, addressKey}, now - config.loginThrottleWindowSeconds, config.loginThrottleFailures, now);
    if (!attempt.allowed) {
        ServerLog::Warning("study dashboard login refused from " + request.peer + ": too many failed logins");
        login.result = Result::TooManyAttempts;
        return login;
    }
    if (!PasswordHasher::Verify(config.studyPasswordHash, password)) {
        ServerLog::Info("failed study dashboard login from " + request.peer);
        return login;
    }
    store.ForgiveLoginAttempt(attempt, accountKey);
    // The expiry is an absolute time inside the seal, while Max-Age only advises the browser. A
    // login at 1700000000 gives 1700000000 + 28800 = 1700028800.
    const std::string expiry = std::to_string(now + kSignInSeconds);
    const std::string nonce = SecureTokens::NewSessionToken();
    login.result = Result::SignedIn;
    login.setCookie = std::string(kCookieName) + "=" + expiry + "." + nonce + "." + Seal(expiry, nonce) +
                      "; Max-Age=" + std::to_string(kSignInSeconds) + CookieAttributes(request);
    ServerLog::Info("study dashboard login from " + request.peer);
    return login;
}

std::string StudyAccess::LogOutCookie(const ServiceRequest& request) const {
    return std::string(kCookieName) + "=; Max-Age=0" + CookieAttributes(request);
}

bool StudyAccess::SameOrigin(const ServiceRequest& request) {
    // A missing header counts as same-origin, since not every client sends it, and "none" marks a
    // request the user started directly.
    const std::string site = Lower(request.Header("Sec-Fetch-Site").value_or("same-origin"));
    if (site != "same-origin" && site != "none") return false;
    const auto origin = request.Header("Origin");
    if (!origin) return true;
    const std::string host = Lower(request.Header("Host").value_or(""));
    const std::string from = Lower(*origin);
    return !host.empty() && (from == "http://" + host || from == "https://" + host);
}

}  // namespace platform_server
