/*
 * Rebuilds the day options as unpadded decimal strings; clearing first prevents duplicates on
 * repeated calls.
 */
#include "accounts/ProfileDayDropdown.h"

#include <string>

namespace Orv::Authentication {

void ProfileDayDropdown::InitializeOptions() {
    options.clear();
    for (int day = 1; day <= 31; ++day) options.push_back(std::to_string(day));
}

}  // namespace Orv::Authentication
