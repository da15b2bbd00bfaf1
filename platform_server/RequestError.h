#pragma once
// A request the server refuses: the HTTP status, a short machine code and a message for people.
// Handlers throw it; the router turns it into the endpoint's JSON answer.
#include <stdexcept>
#include <string>

namespace platform_server {

class RequestError : public std::runtime_error {
public:
    RequestError(int status, std::string code, const std::string& message)
        : std::runtime_error(message), status(status), code(std::move(code)) {}

    static RequestError BadRequest(const std::string& message) { return {400, "bad_request", message}; }

    int status;
    std::string code;
};

}  // namespace platform_server
