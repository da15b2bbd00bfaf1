/*
 * Makes random hex tokens and token digests with libsodium. Both paths go through
 * EnsureInitialised first, so callers need no set-up call of their own.
 */
#include "platform_server/SecureTokens.h"

#include <sodium.h>

#include <mutex>
#include <stdexcept>
#include <vector>

namespace platform_server {

namespace {

std::string RandomHex(std::size_t bytes) {
    SecureTokens::EnsureInitialised();
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    // sodium_bin2hex also writes a terminating NUL, hence the extra character, which pop_back
    // removes: 32 bytes need 65 characters and leave 64.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
    hex.pop_back();
    sodium_memzero(raw.data(), raw.size());
    return hex;
}

}  // namespace

void SecureTokens::EnsureInitialised() {
    static std::once_flag once;
    static bool ok = false;
    // sodium_init returns 1 if it has already run, so only a negative result is a failure. That
    // failure is remembered, and later calls throw too.
    std::call_once(once, [] { ok = sodium_init() >= 0; });
    if (!ok) throw std::runtime_error("libsodium could not be initialised");
}

std::string SecureTokens::NewSessionToken() {
    return RandomHex(32);
}

std::string SecureTokens::NewInstallId() {
    return RandomHex(16);
}

std::string SecureTokens::Digest(std::string_view token) {
    EnsureInitialised();
    unsigned char digest[crypto_generichash_BYTES];
    // No key is passed, so equal tokens give equal digests and can be looked up by them.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    char hex[crypto_generichash_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

}  // namespace platform_server
