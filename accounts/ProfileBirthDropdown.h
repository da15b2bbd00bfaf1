#pragma once
// One of the profile panel's three birth-date dropdowns (day, month, year). They share one label:
// day/month/year of the three selections, 0 for a part not chosen.
#include <cstdint>
#include <string>

#include "accounts/LocalizedDropdown.h"
#include "engine/scene/Ref.h"

namespace Orv::Authentication {

class ProfileBirthDropdown : public LocalizedDropdown {
public:
    engine::Ref<ProfileBirthDropdown> dayDropdown;
    engine::Ref<ProfileBirthDropdown> monthDropdown;
    engine::Ref<ProfileBirthDropdown> yearDropdown;

    bool NeedsLocalization() override { return false; }
    std::string GetOptionFromValue(const std::string& value) override { return value; }
    std::string GetViewText(int index) override;
    // The selected option as a decimal number; 0 when none is chosen.
    std::int32_t GetNumber();

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Orv::Authentication
