#pragma once
// The profile's birth month: 1 to 12 behind the empty choice.
#include <cstdint>

#include "accounts/ProfileBirthDropdown.h"

namespace Orv::Authentication {

class ProfileMonthDropdown : public ProfileBirthDropdown {
public:
    void InitializeOptions() override;
    std::int32_t GetMonth() { return GetNumber(); }
};

}  // namespace Orv::Authentication
