#pragma once
// The syntax check of an e-mail address (after RFC 5321 and RFC 5322), letter case ignored:
//
//   - shorter than 255 characters in all, the part before "@" shorter than 65 (an escaped pair
//     inside a quoted word counts as one);
//   - the local part is dot-separated words: runs of letters and digits of any script and
//     ! # $ % & ' * + - / = ? ^ _ ` { | } ~, or quoted strings ("..." holding printable ASCII
//     other than space, quote and backslash, letters and digits of any script, or a backslash
//     followed by any ASCII character);
//   - after one "@": a host name of at least two labels of at most 63 characters (inner labels
//     a-z, 0-9 and hyphens between them, optionally "xn--" first; the last label starting with a
//     letter, or "xn--", then letters and digits in hyphen-joined groups), or an address literal
//     in brackets: "IPv6:" with eight groups (or "::" and at most six), or a dotted IPv4 address
//     without leading zeros, optionally after "IPv6:" and six groups (or "::" and at most four)
//     ending in a colon.
//
// A hand-written scanner rather than a regular expression: every character is looked at a fixed
// number of times, so a long hostile input costs no more than its length.
#include <string_view>

namespace Orv::Authentication {

class EmailAddressCheck {
public:
    static bool IsValid(std::string_view address);
};

}  // namespace Orv::Authentication
