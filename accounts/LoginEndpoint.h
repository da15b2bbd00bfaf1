#pragma once
// The web site's pages that the sign-in panel opens in the browser.
#include "engine/json/EnumNames.h"

namespace Orv::Authentication {

enum class LoginEndpoint { Signup = 0, ForgotPassword = 1 };
ENGINE_ENUM_NAMES(LoginEndpoint, {LoginEndpoint::Signup, "Signup"},
                  {LoginEndpoint::ForgotPassword, "ForgotPassword"})

}  // namespace Orv::Authentication
