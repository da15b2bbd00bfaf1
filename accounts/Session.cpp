/*
 * Converts a Session to and from JSON; both functions must use the same member names, or a saved
 * value would not be read back, and the ordered type keeps the members in the sequence written
 * here.
 */
#include "accounts/Session.h"

#include "core/JsonMember.h"

namespace Orv::Authentication {

nlohmann::ordered_json ToOrderedJson(const Session& s) {
    return nlohmann::ordered_json{{"email", s.email},
                                  {"token", s.token},
                                  {"hasConsented", s.hasConsented},
                                  {"userId", s.userId},
                                  {"authType", s.authType}};
}

void from_json(const nlohmann::json& j, Session& s) {
    ReadJsonMember(j, "email", s.email);
    ReadJsonMember(j, "token", s.token);
    ReadJsonMember(j, "hasConsented", s.hasConsented);
    ReadJsonMember(j, "userId", s.userId);
    ReadJsonMember(j, "authType", s.authType);
}

}  // namespace Orv::Authentication
