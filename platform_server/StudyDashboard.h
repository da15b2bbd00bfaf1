#pragma once
// The study dashboard at "/study" of the server's own origin, for the study's researchers:
//   GET  /study                      the overview, or the login form
//   POST /study/login, /study/logout
//   GET  /study/live                 rows per table and the newest rows (reloads itself)
//   GET  /study/participant?session=N  one run: recipes, checks, stars, its rows in order
//   GET  /study/bundle.zip           the export bundle
// Off (every path answers a page saying so) while the configuration has no researcher password.
// Every POST must come from this origin and carry its form's token (FormGuard).
#include "platform_server/FormGuard.h"
#include "platform_server/PlatformStore.h"
#include "platform_server/SchemaRegistry.h"
#include "platform_server/ServerConfig.h"
#include "platform_server/ServiceRequest.h"
#include "platform_server/StudyAccess.h"

#include <string>

namespace platform_server {

class StudyDashboard {
public:
    StudyDashboard(PlatformStore& store, const SchemaRegistry& schema, const ServerConfig& config);

    // Whether `path` (normalised) is one of the dashboard's.
    static bool Serves(const std::string& path);
    ServiceAnswer Answer(const ServiceRequest& request) const;

private:
    ServiceAnswer LoginPage(const ServiceRequest& request, int status, const std::string& error) const;
    ServiceAnswer LogIn(const ServiceRequest& request) const;
    ServiceAnswer LogOut(const ServiceRequest& request) const;
    ServiceAnswer Overview(const ServiceRequest& request) const;
    ServiceAnswer Live(const ServiceRequest& request) const;
    ServiceAnswer Participant(const ServiceRequest& request) const;
    ServiceAnswer Bundle() const;

    PlatformStore& store;
    const SchemaRegistry& schema;
    const ServerConfig& config;
    StudyAccess access;
    FormGuard guard;
};

}  // namespace platform_server
