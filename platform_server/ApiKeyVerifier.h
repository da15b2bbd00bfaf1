#pragma once
// Checks the "api-key" header in constant time. Keys are kept only as keyed digests, so the compare
// takes the same time whatever the presented key's length or content.
#include <array>
#include <string>
#include <string_view>

namespace platform_server {

class ApiKeyVerifier {
public:
    ApiKeyVerifier(std::string_view generalKey, std::string_view pointsKey);

    // The points key guards paths that contain "orv_points", the general key every other path,
    // mirroring how the game picks its key by URL.
    bool Accepts(std::string_view path, std::string_view presentedKey) const;

private:
    using Digest = std::array<unsigned char, 32>;
    Digest DigestOf(std::string_view key) const;

    std::array<unsigned char, 32> digestKey{};
    Digest general{};
    Digest points{};
    bool hasGeneral = false;
    bool hasPoints = false;
};

}  // namespace platform_server
