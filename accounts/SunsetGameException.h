#pragma once
// The server reports this game version as retired or blacklisted.
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace Orv::Authentication {

class SunsetGameException : public std::runtime_error {
public:
    SunsetGameException() : std::runtime_error("This game version is no longer supported") {}
    explicit SunsetGameException(const std::string& message) : std::runtime_error(message) {}
    SunsetGameException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), innerException(std::move(inner)) {}

    std::exception_ptr innerException;
};

}  // namespace Orv::Authentication
