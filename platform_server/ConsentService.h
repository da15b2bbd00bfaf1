#pragma once
// "/consent/get", "/consent/hasConsented", "/consent/update": the study's consent forms, and each
// answer to them kept as a consent record.
#include "platform_server/ConsentLibrary.h"
#include "platform_server/HttpRouter.h"
#include "platform_server/PlatformStore.h"

namespace platform_server {

class ConsentService {
public:
    // The game's sign-in service stores an anonymous player's e-mail as the session token followed
    // by this, so an agreement check can still find the player.
    static constexpr const char* kAnonymousEmailSuffix = "@anonymous.velmora.invalid";

    ConsentService(PlatformStore& store, const ConsentLibrary& forms) : store(store), forms(forms) {}

    void Register(HttpRouter& router);
    ServiceAnswer GetConsentForm(const ServiceRequest& request) const;
    ServiceAnswer HasConsented(const ServiceRequest& request) const;
    ServiceAnswer UpdateConsent(const ServiceRequest& request) const;

private:
    PlatformStore& store;
    const ConsentLibrary& forms;
};

}  // namespace platform_server
