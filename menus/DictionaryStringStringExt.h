#pragma once
// Reading numbers out of a text-to-text map (the launch parameters), in the invariant culture:
// "." is the decimal point whatever the player's locale.
#include <map>
#include <string>
#include <string_view>

class DictionaryStringStringExt {
public:
    using Dictionary = std::map<std::string, std::string>;

    // The value under `aKey` read as a floating-point number (surrounding spaces allowed), or
    // `aDefault` when the key is missing or its text is not a number.
    static double GetDouble(const Dictionary& aDict, const std::string& aKey, double aDefault);
    // The same for a whole number that fits an int.
    static int GetInt(const Dictionary& aDict, const std::string& aKey, int aDefault);
};
