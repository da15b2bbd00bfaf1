/*
 * Answers anonymous sign-in by creating a user together with a fresh session token.
 */
#include "platform_server/UserService.h"

#include "platform_server/SecureTokens.h"

namespace platform_server {

void UserService::Register(HttpRouter& router) {
    router.Add("POST", "/user/anonLogin", AnswerShape::Status,
               [this](const ServiceRequest& request) { return AnonLogin(request); });
}

ServiceAnswer UserService::AnonLogin(const ServiceRequest&) {
    // Only the digest goes to the store; the token itself appears just in this answer, so it
    // cannot be read back later.
    const std::string token = SecureTokens::NewSessionToken();
    const std::int64_t userId = store.CreateAnonymousUser(SecureTokens::Digest(token));
    return Answers::Status({{"sessionToken", token}, {"userId", userId}});
}

}  // namespace platform_server
