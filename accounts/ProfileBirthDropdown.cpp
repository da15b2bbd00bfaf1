/*
 * Turns a selected option into a number and builds the birth-date label. Each part reads its own
 * dropdown through the references, so the day, month and year dropdowns can show the same text.
 */
#include "accounts/ProfileBirthDropdown.h"

#include "accounts/CreateAccountYearDropdown.h"
#include "engine/scene/FieldVisitor.h"

namespace Orv::Authentication {

void ProfileBirthDropdown::Fields(engine::FieldVisitor& v) {
    LocalizedDropdown::Fields(v);
    v.Field("dayDropdown", dayDropdown);
    v.Field("monthDropdown", monthDropdown);
    v.Field("yearDropdown", yearDropdown);
}

std::int32_t ProfileBirthDropdown::GetNumber() {
    return CreateAccountYearDropdown::ReadNumber(GetSelectedOption());
}

// The index is ignored. Day 5 and month 11 with no year give "5/11/0".
std::string ProfileBirthDropdown::GetViewText(int) {
    auto part = [](const engine::Ref<ProfileBirthDropdown>& d) {
        ProfileBirthDropdown* dropdown = d.Get();
        return std::to_string(dropdown ? dropdown->GetNumber() : 0);
    };
    return part(dayDropdown) + "/" + part(monthDropdown) + "/" + part(yearDropdown);
}

}  // namespace Orv::Authentication
