/*
 * Rebuilds the year choices newest first, both ends included: with 2024 as the current year, 2008
 * down to 1924.
 */
#include "accounts/ProfileYearDropdown.h"

#include <string>

#include "accounts/CreateAccountYearDropdown.h"

namespace Orv::Authentication {

void ProfileYearDropdown::InitializeOptions() {
    options.clear();
    const int year = CreateAccountYearDropdown::CurrentYear();
    for (int y = year - MIN_AGE; y >= year - MAX_AGE; --y) options.push_back(std::to_string(y));
}

}  // namespace Orv::Authentication
