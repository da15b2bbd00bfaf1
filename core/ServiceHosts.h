#pragma once
// The base addresses (scheme, host and port, no path) of the services the game talks to, per
// environment, as the settings asset gives them. The roots the clients use are built from them
// (see ServiceConfiguration). The development website and research-data services are the
// staging ones, so they have no entry of their own.
#include <string>

#include "engine/json/Json.h"

namespace Orv {

struct ServiceHosts {
    std::string apiProduction;
    std::string apiStaging;
    std::string apiDevelopment;
    std::string websiteProduction;
    std::string websiteStaging;
    std::string gameDataProduction;
    std::string gameDataStaging;
    std::string gameDataDevelopment;
    std::string trelisProduction;
    std::string trelisStaging;

    // Every service at one address (a local platform server).
    static ServiceHosts AllAt(const std::string& baseUrl);
};

void to_json(nlohmann::json& j, const ServiceHosts& hosts);
void from_json(const nlohmann::json& j, ServiceHosts& hosts);

}  // namespace Orv
