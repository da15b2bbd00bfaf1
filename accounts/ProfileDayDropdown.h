#pragma once
// The profile's birth day: 1 to 31 behind the empty choice.
#include <cstdint>

#include "accounts/ProfileBirthDropdown.h"

namespace Orv::Authentication {

class ProfileDayDropdown : public ProfileBirthDropdown {
public:
    void InitializeOptions() override;
    std::int32_t GetDay() { return GetNumber(); }
};

}  // namespace Orv::Authentication
