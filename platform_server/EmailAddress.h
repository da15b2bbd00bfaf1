#pragma once
// The form in which accounts keep their e-mail address: trimmed of white space and case-folded
// (ASCII letters; other scripts are kept as typed), so that " Ann@Example.org" signs in as
// "ann@example.org".
#include <optional>
#include <string>
#include <string_view>

namespace platform_server {

class EmailAddress {
public:
    static std::string Normalise(std::string_view text);
    // The normalised address if it can be an account's: one "@" with text on both sides, at most
    // 254 bytes, and no white space or control characters (a CR or LF could never reach a mail
    // header from here). Otherwise none.
    static std::optional<std::string> Accept(std::string_view text);
};

}  // namespace platform_server
