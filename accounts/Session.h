#pragma once
// Who is signed in, with which server token: the sign-in service's stored session. Stored as JSON
// under "Auth_Session" with exactly these members, in this order.
#include <string>

#include "engine/json/Json.h"

namespace Orv::Authentication {

class Session {
public:
    Session() = default;
    Session(std::string email, std::string token, bool hasConsented)
        : email(std::move(email)), token(std::move(token)), hasConsented(hasConsented) {}

    std::string email;
    // Empty: nobody is signed in.
    std::string token;
    bool hasConsented = false;
    int userId = -1;
    // "wp" for an account login, "anon" for an anonymous one.
    std::string authType;
};

nlohmann::ordered_json ToOrderedJson(const Session& session);
void from_json(const nlohmann::json& j, Session& session);

}  // namespace Orv::Authentication
