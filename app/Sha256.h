#pragma once
// SHA-256 of a byte string, as lower-case hex: the digest of the study content a run played. The
// game has no crypto library in the browser build, and this needs none of its other parts.
#include <string>
#include <string_view>

namespace velmora {

class Sha256 {
public:
    static std::string Hex(std::string_view bytes);
};

}  // namespace velmora
