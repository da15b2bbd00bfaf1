#pragma once
// One answer to one checkbox, as sent to the platform. The member order is the wire order;
// `required` is always sent as false (the platform knows which boxes are required).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace Orv::Authentication {

class ResponseCheckmark {
public:
    std::string name;
    bool status = false;
    bool required = false;
    std::int32_t gameVersionId = 0;
    std::string type;

    // The "consents" text of a request: a JSON array without white space.
    static std::string ToConsentsText(const std::vector<ResponseCheckmark>& answers) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& a : answers) {
            nlohmann::ordered_json o;
            o["name"] = a.name;
            o["status"] = a.status;
            o["required"] = false;
            o["gameVersionId"] = a.gameVersionId;
            o["type"] = a.type;
            list.push_back(std::move(o));
        }
        return list.dump();
    }
};

}  // namespace Orv::Authentication
