#pragma once
// A request that got no answer: no connection, a failed name lookup, a time-out, a bad
// certificate. The message is the transport's error text.
#include <exception>
#include <stdexcept>
#include <string>

namespace Orv {

class NetworkException : public std::runtime_error {
public:
    NetworkException();
    explicit NetworkException(const std::string& message);
    NetworkException(const std::string& message, std::exception_ptr innerException);

    // The failure that caused this one, or null.
    std::exception_ptr InnerException() const { return innerException_; }

private:
    std::exception_ptr innerException_;
};

}  // namespace Orv
