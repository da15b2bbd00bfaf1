#pragma once
// The profile's birth year: from the current year - MIN_AGE down to the current year - MAX_AGE of
// the profile panel, behind the empty choice.
#include <cstdint>

#include "accounts/ProfileBirthDropdown.h"

namespace Orv::Authentication {

class ProfileYearDropdown : public ProfileBirthDropdown {
public:
    static constexpr int MIN_AGE = 16;
    static constexpr int MAX_AGE = 100;

    void InitializeOptions() override;
    std::int32_t GetYear() { return GetNumber(); }
};

}  // namespace Orv::Authentication
