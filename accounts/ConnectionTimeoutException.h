#pragma once
// A connection timed out (declared for callers; nothing in the sign-in service raises it).
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace Orv::Authentication {

class ConnectionTimeoutException : public std::runtime_error {
public:
    ConnectionTimeoutException() : std::runtime_error("The connection timed out") {}
    explicit ConnectionTimeoutException(const std::string& message) : std::runtime_error(message) {}
    ConnectionTimeoutException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), innerException(std::move(inner)) {}

    std::exception_ptr innerException;
};

}  // namespace Orv::Authentication
