/*
 * Wraps libsodium's password hashing; each path first makes sure the library is initialised, then
 * hashes or checks at the interactive limits.
 */
#include "platform_server/PasswordHasher.h"

#include "platform_server/SecureTokens.h"

#include <sodium.h>

#include <stdexcept>

namespace platform_server {

std::string PasswordHasher::Hash(std::string_view password) {
    SecureTokens::EnsureInitialised();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // libsodium ends the encoded text with a zero byte, so the array converts directly to a
    // string.
    return hash;
}

bool PasswordHasher::Verify(const std::string& hash, std::string_view password) {
    SecureTokens::EnsureInitialised();
    // The salt and limits are read from the encoded hash itself, so hashes made with other limits
    // still verify.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool PasswordHasher::VerifyAgainstDummy(std::string_view password) {
    // A random password nobody knows, hashed with the same limits as every stored hash.
    static const std::string dummy = Hash(SecureTokens::NewSessionToken());
    // Run only for the time it takes; the result is dropped.
    Verify(dummy, password);
    return false;
}

}  // namespace platform_server
