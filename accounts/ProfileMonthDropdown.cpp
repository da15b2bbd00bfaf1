/*
 * Rebuilds the month options as unpadded numbers, not names, clearing earlier entries first.
 */
#include "accounts/ProfileMonthDropdown.h"

#include <string>

namespace Orv::Authentication {

void ProfileMonthDropdown::InitializeOptions() {
    options.clear();
    for (int month = 1; month <= 12; ++month) options.push_back(std::to_string(month));
}

}  // namespace Orv::Authentication
