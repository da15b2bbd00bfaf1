#pragma once
// The sign-in endpoints. For now "/user/anonLogin": a new anonymous player and its session token.
#include "platform_server/HttpRouter.h"
#include "platform_server/PlatformStore.h"

namespace platform_server {

class UserService {
public:
    explicit UserService(PlatformStore& store) : store(store) {}

    void Register(HttpRouter& router);
    ServiceAnswer AnonLogin(const ServiceRequest& request);

private:
    PlatformStore& store;
};

}  // namespace platform_server
