#pragma once
// "/gameVersion/sunset": whether a game version is retired or blacklisted.
#include "platform_server/HttpRouter.h"
#include "platform_server/VersionPolicy.h"

namespace platform_server {

class GameVersionService {
public:
    explicit GameVersionService(const VersionPolicy& versions) : versions(versions) {}

    void Register(HttpRouter& router);
    ServiceAnswer CheckSunset(const ServiceRequest& request) const;

private:
    const VersionPolicy& versions;
};

}  // namespace platform_server
