#pragma once
// A server call or a start-up step of the sign-in panel failed. The message is what the player
// reads: the localized "InternalError" text followed at once by the code and "." (the code tells
// support which step failed; the causing failure is kept for the log).
#include <exception>
#include <stdexcept>
#include <string>

namespace Orv {

class InternalErrorException : public std::runtime_error {
public:
    InternalErrorException(int errorCode, std::exception_ptr innerException);

    int errorCode() const { return errorCode_; }
    std::exception_ptr InnerException() const { return innerException_; }
    // The causing failure's text ("" when there is none).
    std::string InnerMessage() const;

private:
    int errorCode_;
    std::exception_ptr innerException_;
};

}  // namespace Orv
