/*
 * Fills a ServiceHosts from one address or from a JSON object, and writes one back to JSON. The
 * JSON keys equal the field names. Writer and reader spell the keys out separately, so a key
 * changed in one must change in the other, or a written object no longer reads back in full.
 */
#include "core/ServiceHosts.h"

#include "core/JsonMember.h"

namespace Orv {

ServiceHosts ServiceHosts::AllAt(const std::string& baseUrl) {
    ServiceHosts h;
    // A new host field has to join this list of pointers too, or AllAt leaves it an empty string.
    for (auto* field : {&h.apiProduction, &h.apiStaging, &h.apiDevelopment, &h.websiteProduction,
                        &h.websiteStaging, &h.gameDataProduction, &h.gameDataStaging, &h.gameDataDevelopment,
                        &h.trelisProduction, &h.trelisStaging})
        *field = baseUrl;
    return h;
}

void to_json(nlohmann::json& j, const ServiceHosts& h) {
    j = nlohmann::json{
        {"apiProduction", h.apiProduction},       {"apiStaging", h.apiStaging},
        {"apiDevelopment", h.apiDevelopment},     {"websiteProduction", h.websiteProduction},
        {"websiteStaging", h.websiteStaging},     {"gameDataProduction", h.gameDataProduction},
        {"gameDataStaging", h.gameDataStaging},   {"gameDataDevelopment", h.gameDataDevelopment},
        {"trelisProduction", h.trelisProduction}, {"trelisStaging", h.trelisStaging}};
}

void from_json(const nlohmann::json& j, ServiceHosts& h) {
    ReadJsonMember(j, "apiProduction", h.apiProduction);
    ReadJsonMember(j, "apiStaging", h.apiStaging);
    ReadJsonMember(j, "apiDevelopment", h.apiDevelopment);
    ReadJsonMember(j, "websiteProduction", h.websiteProduction);
    ReadJsonMember(j, "websiteStaging", h.websiteStaging);
    ReadJsonMember(j, "gameDataProduction", h.gameDataProduction);
    ReadJsonMember(j, "gameDataStaging", h.gameDataStaging);
    ReadJsonMember(j, "gameDataDevelopment", h.gameDataDevelopment);
    ReadJsonMember(j, "trelisProduction", h.trelisProduction);
    ReadJsonMember(j, "trelisStaging", h.trelisStaging);
}

}  // namespace Orv
