/*
 * Holds a profile as plain values and fills it from JSON by member name. from_json reads one
 * member after another through ReadEnvelopeMember, and UserProfileResponse nests the result under
 * its own userProfile key. No value is checked or reformatted here, so users of the class see the
 * texts as they were read.
 */
#pragma once
// The personal details the platform keeps for an account, as it sends them. Members missing from
// the reply (or null) keep their defaults. Never logged: every member but ID is personal data.
#include <cstdint>
#include <string>

#include "core/ServerResponse.h"
#include "engine/json/Json.h"

namespace Orv::Authentication {

class UserProfile {
public:
    std::int32_t ID = 0;
    std::string first_name;
    std::string last_name;
    std::string nickname;
    std::string email;
    std::string postcode;
    std::string city;
    std::string country;
    // The birth date is three texts here, while UserData holds the same parts as integers; copying
    // one to the other needs a conversion that copes with empty text.
    std::string birth_year;
    std::string birth_month;
    std::string birth_day;
    std::string gender;
    std::string nationality;
    std::string employment;
    std::string user_login;
    std::string education;
    std::string profile_pic_url;
};

// The JSON library finds this overload through its argument type, so it must stay in UserProfile's
// namespace. It does not reset p first: reading into a used object leaves old values where the
// reply lacks a member.
inline void from_json(const nlohmann::json& j, UserProfile& p) {
    detail::ReadEnvelopeMember(j, "ID", p.ID);
    detail::ReadEnvelopeMember(j, "first_name", p.first_name);
    detail::ReadEnvelopeMember(j, "last_name", p.last_name);
    detail::ReadEnvelopeMember(j, "nickname", p.nickname);
    detail::ReadEnvelopeMember(j, "email", p.email);
    detail::ReadEnvelopeMember(j, "postcode", p.postcode);
    detail::ReadEnvelopeMember(j, "city", p.city);
    detail::ReadEnvelopeMember(j, "country", p.country);
    detail::ReadEnvelopeMember(j, "birth_year", p.birth_year);
    detail::ReadEnvelopeMember(j, "birth_month", p.birth_month);
    detail::ReadEnvelopeMember(j, "birth_day", p.birth_day);
    detail::ReadEnvelopeMember(j, "gender", p.gender);
    detail::ReadEnvelopeMember(j, "nationality", p.nationality);
    detail::ReadEnvelopeMember(j, "employment", p.employment);
    detail::ReadEnvelopeMember(j, "user_login", p.user_login);
    detail::ReadEnvelopeMember(j, "education", p.education);
    detail::ReadEnvelopeMember(j, "profile_pic_url", p.profile_pic_url);
}

}  // namespace Orv::Authentication
