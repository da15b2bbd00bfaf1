/*
 * Builds the JSON bodies of the service's answers. Success and Status make two forms of a good
 * answer and leave the HTTP status at its default; Refusal and Failure set it and add a code and a
 * message. Members appear in the order they are added here, which ordered_json keeps.
 */
#include "platform_server/Answers.h"

namespace platform_server {

ServiceAnswer Answers::Success(nlohmann::ordered_json data) {
    ServiceAnswer answer;
    answer.body = nlohmann::ordered_json::object();
    answer.body["success"] = true;
    answer.body["code"] = "";
    answer.body["message"] = "";
    answer.body["data"] = std::move(data);
    return answer;
}

ServiceAnswer Answers::Status(nlohmann::ordered_json members) {
    ServiceAnswer answer;
    answer.body = nlohmann::ordered_json::object();
    answer.body["status"] = "success";
    // Copied after "status" is set, so a member of that name would replace "success".
    for (auto& [name, value] : members.items()) answer.body[name] = value;
    return answer;
}

// Serves readers of either form: the same word stands as status and as code.
ServiceAnswer Answers::Refusal(int httpStatus, const std::string& status, const std::string& message) {
    ServiceAnswer answer;
    answer.status = httpStatus;
    answer.body = nlohmann::ordered_json::object();
    answer.body["status"] = status;
    answer.body["success"] = false;
    answer.body["code"] = status;
    answer.body["message"] = message;
    return answer;
}

ServiceAnswer Answers::Failure(AnswerShape shape, int status, const std::string& code,
                               const std::string& message) {
    ServiceAnswer answer;
    answer.status = status;
    answer.body = nlohmann::ordered_json::object();
    // Code "retired" gives status "retired"; another code, say "not_found", gives "error", and the
    // code member still tells which it was. The other shape has no status member.
    if (shape == AnswerShape::Status) {
        // Callers of status endpoints log the status text, so a version refusal is the status itself.
        answer.body["status"] = code == "retired" || code == "blacklisted" ? code : "error";
        answer.body["success"] = false;
        answer.body["code"] = code;
        answer.body["message"] = message;
    } else {
        answer.body["success"] = false;
        answer.body["code"] = code;
        answer.body["message"] = message;
    }
    return answer;
}

}  // namespace platform_server
