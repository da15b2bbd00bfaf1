#pragma once
// The static client of the web platform. This header starts with what the core module owns: the
// environments and the service roots per environment. The request side of the client (packages,
// endpoints, envelopes, the transport) follows in its own section.
#include <string>

#include "engine/json/EnumNames.h"

namespace Orv {

class WebService {
public:
    // ---- Environments and service roots ---------------------------------------------------
    enum class Environment { Staging = 0, Development = 1, Production = 2 };
    ENGINE_ENUM_NAMES_IN_CLASS(Environment, {Environment::Staging, "Staging"},
                               {Environment::Development, "Development"},
                               {Environment::Production, "Production"})

    // The roots are build configuration (see ServiceConfiguration): the API and website roots
    // have no trailing slash.
    static const std::string& API_ROOT_URL_PRODUCTION();
    static const std::string& API_ROOT_URL_STAGING();
    static const std::string& API_ROOT_URL_DEV();
    static const std::string& WEBSITE_URL_PRODUCTION();
    static const std::string& WEBSITE_URL_STAGING();
    static const std::string& WEBSITE_URL_DEV();

    // ---- Requests -------------------------------------------------------------------------
};

}  // namespace Orv
