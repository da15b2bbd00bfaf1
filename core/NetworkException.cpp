/*
 * Passes the error text to std::runtime_error; only the constructor taking an inner failure stores
 * one, so otherwise InnerException() answers null.
 */
#include "core/NetworkException.h"

#include <utility>

namespace Orv {

NetworkException::NetworkException() : std::runtime_error("The request got no answer from the network.") {}

NetworkException::NetworkException(const std::string& message) : std::runtime_error(message) {}

NetworkException::NetworkException(const std::string& message, std::exception_ptr innerException)
    : std::runtime_error(message), innerException_(std::move(innerException)) {}

}  // namespace Orv
