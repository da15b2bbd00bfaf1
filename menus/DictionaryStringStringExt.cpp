/*
 * Both readers look the key up, trim the text and hand back the caller's default as soon as a step
 * fails. A number counts only when the whole trimmed text was consumed, so "12px" gives the
 * default and not 12.
 */
#include "menus/DictionaryStringStringExt.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

namespace {

std::string_view Trimmed(std::string_view text) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

double DictionaryStringStringExt::GetDouble(const Dictionary& aDict, const std::string& aKey,
                                            double aDefault) {
    auto found = aDict.find(aKey);
    if (found == aDict.end()) return aDefault;
    std::string_view text = Trimmed(found->second);
    if (text.empty()) return aDefault;
    // A stream with the classic locale: the browser's libc++ has no floating-point from_chars.
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    // Reading must stop at the end of the text, which is why trailing spaces were cut first: "1.5"
    // passes, while "1,5" stops at the comma and gives the default.
    if (in.fail() || !in.eof() || !std::isfinite(value)) return aDefault;
    return value;
}

int DictionaryStringStringExt::GetInt(const Dictionary& aDict, const std::string& aKey, int aDefault) {
    auto found = aDict.find(aKey);
    if (found == aDict.end()) return aDefault;
    std::string_view text = Trimmed(found->second);
    // from_chars accepts a minus sign but no plus, so "+5" is read as "5".
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return aDefault;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return aDefault;
    return value;
}
