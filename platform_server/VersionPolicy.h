#pragma once
// Which game versions the platform no longer serves. A blacklisted version is refused as
// "blacklisted" even when it is retired too.
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace platform_server {

class VersionPolicy {
public:
    VersionPolicy(std::set<std::int64_t> retired, std::set<std::int64_t> blacklisted)
        : retired(std::move(retired)), blacklisted(std::move(blacklisted)) {}

    bool IsRetired(std::int64_t version) const { return retired.count(version) > 0; }
    bool IsBlacklisted(std::int64_t version) const { return blacklisted.count(version) > 0; }
    // "blacklisted", "retired" or none.
    std::optional<std::string> Refusal(std::int64_t version) const;

private:
    std::set<std::int64_t> retired;
    std::set<std::int64_t> blacklisted;
};

}  // namespace platform_server
