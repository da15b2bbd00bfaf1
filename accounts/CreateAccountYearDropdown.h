#pragma once
// The create-account screen's year of birth: a placeholder choice first, then the years from the
// youngest age allowed to sign up down to the oldest, shown as they are.
#include <cstdint>

#include "accounts/LocalizedDropdown.h"

namespace Orv::Authentication {

class CreateAccountYearDropdown : public LocalizedDropdown {
public:
    static constexpr int MIN_AGE = 18;
    static constexpr int MAX_AGE = 100;

    // The calendar year now, local time.
    static int CurrentYear();
    // The selected year; 0 for the placeholder.
    std::int32_t GetYear();
    // Reads an option as a decimal year or day; 0 when it is not a number.
    static std::int32_t ReadNumber(const std::string& option);

    void InitializeOptions() override;
    bool NeedsLocalization() override { return false; }
    bool HasEmptyValue() override { return false; }
};

}  // namespace Orv::Authentication
