/*
 * Digests the configured keys once under a random key made for this object, then digests each
 * presented key the same way and compares the results. Digests from two verifiers therefore never
 * serve for comparison with each other.
 */
#include "platform_server/ApiKeyVerifier.h"

#include "platform_server/SecureTokens.h"

#include <sodium.h>

namespace platform_server {

ApiKeyVerifier::ApiKeyVerifier(std::string_view generalKey, std::string_view pointsKey) {
    SecureTokens::EnsureInitialised();
    // Must be filled before the first DigestOf, or the stored digests would not match later ones.
    randombytes_buf(digestKey.data(), digestKey.size());
    hasGeneral = !generalKey.empty();
    hasPoints = !pointsKey.empty();
    if (hasGeneral) general = DigestOf(generalKey);
    if (hasPoints) points = DigestOf(pointsKey);
}

ApiKeyVerifier::Digest ApiKeyVerifier::DigestOf(std::string_view key) const {
    Digest digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(key.data()),
                       key.size(), digestKey.data(), digestKey.size());
    return digest;
}

bool ApiKeyVerifier::Accepts(std::string_view path, std::string_view presentedKey) const {
    const bool wantsPoints = path.find("orv_points") != std::string_view::npos;
    const bool configured = wantsPoints ? hasPoints : hasGeneral;
    const Digest presented = DigestOf(presentedKey);
    const Digest& expected = wantsPoints ? points : general;
    const bool same = sodium_memcmp(presented.data(), expected.data(), expected.size()) == 0;
    // Tested only after the digest and compare have run. A missing points key does not fall back
    // to the general one: its paths refuse every caller.
    return configured && !presentedKey.empty() && same;
}

}  // namespace platform_server
