#pragma once
// Upper-casing of translated texts (UTF-8) for the letters of the game's languages: Latin with
// its Western, Central European and Romanian accents, and Greek. "ß" stays as it is, as do
// characters without a single upper-case form; bytes that are not valid UTF-8 pass unchanged.
#include <string>
#include <string_view>

namespace Orv {

class TextCase {
public:
    static std::string ToUpper(std::string_view text);
    // The first character in upper case, the rest unchanged.
    static std::string CapitalizeFirstLetter(std::string_view text);
};

}  // namespace Orv
