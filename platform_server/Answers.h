#pragma once
// The JSON answer shapes the game reads. ServerResponse endpoints answer
// {"success", "code", "message", "data"}; status endpoints answer {"status", ...}, and their
// refusals also carry "success" false and a "message" so either reader sees what went wrong.
#include "platform_server/ServiceRequest.h"

#include <string>

namespace platform_server {

enum class AnswerShape { ServerResponse, Status };

class Answers {
public:
    static ServiceAnswer Success(nlohmann::ordered_json data);
    static ServiceAnswer Status(nlohmann::ordered_json members);  // "status": "success" first
    // A status endpoint's refusal the game reads as an answer: "status" is `status` itself (a sign-in
    // refusal such as "wrong_password" is shown by that name), with "success" false.
    static ServiceAnswer Refusal(int httpStatus, const std::string& status, const std::string& message);
    static ServiceAnswer Failure(AnswerShape shape, int status, const std::string& code,
                                 const std::string& message);
};

}  // namespace platform_server
