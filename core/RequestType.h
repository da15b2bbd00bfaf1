#pragma once
// How a form request goes out. Only Post changes anything: a package without a body then still
// goes out as a POST (with an empty form). A package with a body is always a POST.
#include "engine/json/EnumNames.h"

namespace Orv {

enum class RequestType { Auto = 0, Post = 1, Get = 2 };
ENGINE_ENUM_NAMES(RequestType, {RequestType::Auto, "Auto"}, {RequestType::Post, "Post"},
                  {RequestType::Get, "Get"})

}  // namespace Orv
