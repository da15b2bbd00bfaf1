/*
 * Lets callers tell a declined consent form from other failures by type, optionally carrying the
 * exception behind it.
 */
#pragma once
// The player declined a consent form.
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace Orv::Authentication {

class ConsentFormDeclinedException : public std::runtime_error {
public:
    ConsentFormDeclinedException() : std::runtime_error("A consent form was declined") {}
    explicit ConsentFormDeclinedException(const std::string& message) : std::runtime_error(message) {}
    ConsentFormDeclinedException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), innerException(std::move(inner)) {}

    // Stays null unless the two-argument constructor was used, so test it before rethrowing.
    std::exception_ptr innerException;
};

}  // namespace Orv::Authentication
