#include "accounts/InternalErrorException.h"

#include "accounts/AuthText.h"
#include "engine/async/Task.h"

namespace Orv {

InternalErrorException::InternalErrorException(int errorCode, std::exception_ptr innerException)
    : std::runtime_error(Authentication::AuthText::Get("InternalError") + std::to_string(errorCode) + "."),
      errorCode_(errorCode),
      innerException_(std::move(innerException)) {}

std::string InternalErrorException::InnerMessage() const {
    return innerException_ ? engine::TaskFailures::Describe(innerException_) : std::string();
}

}  // namespace Orv
