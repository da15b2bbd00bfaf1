#pragma once
// The choices the study allows for the profile's enumerated details, each a map from key to
// display text (empty when the platform sends none).
#include <map>
#include <string>

#include "core/ServerResponse.h"
#include "engine/json/Json.h"

namespace Orv::Authentication {

class UserProfileEnumData {
public:
    using Choices = std::map<std::string, std::string>;
    Choices genders;
    Choices education;
    Choices employment;
    Choices countries;
    Choices nationality;
};

inline void from_json(const nlohmann::json& j, UserProfileEnumData& d) {
    detail::ReadEnvelopeMember(j, "genders", d.genders);
    detail::ReadEnvelopeMember(j, "education", d.education);
    detail::ReadEnvelopeMember(j, "employment", d.employment);
    detail::ReadEnvelopeMember(j, "countries", d.countries);
    detail::ReadEnvelopeMember(j, "nationality", d.nationality);
}

}  // namespace Orv::Authentication
