#pragma once
// The create-account screen's gender: the configured keys (the first, "gender", is the
// placeholder the validation refuses), no empty choice.
#include "accounts/LocalizedDropdown.h"

namespace Orv::Authentication {

class CreateAccountGenderDropdown : public LocalizedDropdown {
public:
    bool HasEmptyValue() override { return false; }
};

}  // namespace Orv::Authentication
