/*
 * Gives the reason a version is refused, or none if neither set holds it.
 */
#include "platform_server/VersionPolicy.h"

namespace platform_server {

std::optional<std::string> VersionPolicy::Refusal(std::int64_t version) const {
    if (IsBlacklisted(version)) return "blacklisted";
    if (IsRetired(version)) return "retired";
    return std::nullopt;
}

}  // namespace platform_server
