#pragma once
// A login failed (declared for callers; nothing in the sign-in service raises it).
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace Orv::Authentication {

class LoginException : public std::runtime_error {
public:
    LoginException() : std::runtime_error("The login failed") {}
    explicit LoginException(const std::string& message) : std::runtime_error(message) {}
    LoginException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), innerException(std::move(inner)) {}

    std::exception_ptr innerException;
};

}  // namespace Orv::Authentication
