#pragma once
// Creating an account failed (declared for callers; nothing in the sign-in service raises it).
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace Orv::Authentication {

class CreateAccountException : public std::runtime_error {
public:
    CreateAccountException() : std::runtime_error("The account could not be created") {}
    explicit CreateAccountException(const std::string& message) : std::runtime_error(message) {}
    CreateAccountException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), innerException(std::move(inner)) {}

    std::exception_ptr innerException;
};

}  // namespace Orv::Authentication
