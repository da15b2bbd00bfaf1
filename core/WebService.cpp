#include "core/WebService.h"

#include "core/ServiceConfiguration.h"

namespace Orv {

// ---- Environments and service roots -------------------------------------------------------

const std::string& WebService::API_ROOT_URL_PRODUCTION() {
    return ServiceConfiguration::RootsFor(Environment::Production).apiRoot;
}
const std::string& WebService::API_ROOT_URL_STAGING() {
    return ServiceConfiguration::RootsFor(Environment::Staging).apiRoot;
}
const std::string& WebService::API_ROOT_URL_DEV() {
    return ServiceConfiguration::RootsFor(Environment::Development).apiRoot;
}
const std::string& WebService::WEBSITE_URL_PRODUCTION() {
    return ServiceConfiguration::RootsFor(Environment::Production).websiteRoot;
}
const std::string& WebService::WEBSITE_URL_STAGING() {
    return ServiceConfiguration::RootsFor(Environment::Staging).websiteRoot;
}
const std::string& WebService::WEBSITE_URL_DEV() {
    return ServiceConfiguration::RootsFor(Environment::Development).websiteRoot;
}

// ---- Requests -----------------------------------------------------------------------------

}  // namespace Orv
