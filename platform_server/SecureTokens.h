#pragma once
// Random tokens and ids from libsodium's CSPRNG, and the digests under which tokens are stored:
// the database never holds a usable session token.
#include <string>
#include <string_view>

namespace platform_server {

class SecureTokens {
public:
    // Calls sodium_init once; throws std::runtime_error if libsodium cannot start.
    static void EnsureInitialised();
    // 32 random bytes as 64 lower-case hex digits.
    static std::string NewSessionToken();
    // 16 random bytes as 32 lower-case hex digits.
    static std::string NewInstallId();
    // BLAKE2b-256 of the token, hex; what the tables store and look up.
    static std::string Digest(std::string_view token);
};

}  // namespace platform_server
