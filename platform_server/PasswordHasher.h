#pragma once
// Passwords are kept only as Argon2id hashes (libsodium's crypto_pwhash_str at its interactive
// limits: each hash or check takes about 64 MiB and a few tens of milliseconds).
#include <string>
#include <string_view>

namespace platform_server {

class PasswordHasher {
public:
    // The encoded hash ("$argon2id$..."), salted afresh. Throws std::runtime_error when memory runs out.
    static std::string Hash(std::string_view password);
    static bool Verify(const std::string& hash, std::string_view password);
    // Checks the password against a hash made once for the purpose, so that a login with an
    // unknown e-mail takes as long as one with a wrong password. Always false.
    static bool VerifyAgainstDummy(std::string_view password);
};

}  // namespace platform_server
