#pragma once
// The player-facing texts of the sign-in panel, by localization key. A key without a translation
// (or a translation table that cannot be read) shows as the key itself, so that a missing row is
// seen on screen instead of an empty message box; the failure to read the table is logged.
#include <string>
#include <string_view>

namespace Orv::Authentication {

class AuthText {
public:
    static std::string Get(std::string_view key);
};

}  // namespace Orv::Authentication
