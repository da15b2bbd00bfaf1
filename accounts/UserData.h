#pragma once
// The editable profile details as the game sends them in an update, written as JSON in exactly
// this member order.
#include <cstdint>
#include <string>

#include "engine/json/Json.h"

namespace Orv::Authentication {

class UserData {
public:
    std::string first_name;
    std::string last_name;
    std::string nickname;
    std::string postcode;
    std::string city;
    std::string country;
    std::string nationality;
    std::int32_t birth_day = 0;
    std::int32_t birth_month = 0;
    std::int32_t birth_year = 0;
    std::string gender;
    std::string education;
    std::string employment;

    nlohmann::ordered_json ToJson() const {
        return {{"first_name", first_name},   {"last_name", last_name}, {"nickname", nickname},
                {"postcode", postcode},       {"city", city},           {"country", country},
                {"nationality", nationality}, {"birth_day", birth_day}, {"birth_month", birth_month},
                {"birth_year", birth_year},   {"gender", gender},       {"education", education},
                {"employment", employment}};
    }
};

}  // namespace Orv::Authentication
