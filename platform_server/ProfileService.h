#pragma once
// The player's profile: the study's choices for it (UserProfileEnumData), reading it (UserProfile)
// and updating it (UpdateUserProfile). A profile is read or changed only with a live session token
// of its own account; no profile value ever reaches the log.
#include "platform_server/HttpRouter.h"
#include "platform_server/PlatformStore.h"
#include "platform_server/ProfileOptions.h"

namespace platform_server {

class ProfileService {
public:
    ProfileService(PlatformStore& store, const ProfileOptions& options);

    void Register(HttpRouter& router);
    ServiceAnswer EnumData(const ServiceRequest& request) const;
    ServiceAnswer Profile(const ServiceRequest& request) const;
    ServiceAnswer Update(const ServiceRequest& request) const;

    // The profile as the game reads it ("userProfile"): texts throughout, "" for a birth part not given.
    static nlohmann::ordered_json ProfileJson(const AccountRecord& account, const UserProfileRecord& profile);
    // Why `text` cannot be a profile text (too long, control characters), or "".
    static std::string TextFault(const std::string& text, std::size_t maxCharacters);

private:
    std::optional<std::int64_t> AccountOfSession(const ServiceRequest& request) const;

    PlatformStore& store;
    const ProfileOptions& options;
};

}  // namespace platform_server
