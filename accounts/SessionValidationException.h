#pragma once
// The server no longer reports the stored session as signed in.
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace Orv::Authentication {

class SessionValidationException : public std::runtime_error {
public:
    SessionValidationException() : std::runtime_error("The session is no longer valid") {}
    explicit SessionValidationException(const std::string& message) : std::runtime_error(message) {}
    SessionValidationException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), innerException(std::move(inner)) {}

    std::exception_ptr innerException;
};

}  // namespace Orv::Authentication
