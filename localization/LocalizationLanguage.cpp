/*
 * Converts languages to names and back through kLocalizationLanguageNames. The array index serves
 * as the enum value in both directions, so the two lists must keep the same order.
 */
#include "localization/LocalizationLanguage.h"

#include <cctype>
#include <cstddef>

namespace Orv {

namespace {
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // std::tolower is undefined for negative values other than EOF, hence the casts for bytes
    // above 127.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

std::string_view ToString(LocalizationLanguage language) {
    const int index = static_cast<int>(language);
    // The enum can hold any int, such as 12 from a cast, so the index is checked before the array
    // is read.
    if (index < 0 || index >= static_cast<int>(kLocalizationLanguageNames.size())) return {};
    return kLocalizationLanguageNames[static_cast<std::size_t>(index)];
}

std::optional<LocalizationLanguage> LocalizationLanguageFromString(std::string_view name) {
    for (std::size_t i = 0; i < kLocalizationLanguageNames.size(); ++i)
        if (EqualsIgnoringCase(name, kLocalizationLanguageNames[i]))
            return static_cast<LocalizationLanguage>(i);
    return std::nullopt;
}

}  // namespace Orv
