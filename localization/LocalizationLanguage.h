#pragma once
// The languages of the game. The order is also the column order of the translation table
// (column 0 is the token, column 1 Danish, ...), and the stored setting holds these numbers.
#include <array>
#include <optional>
#include <string_view>

#include "engine/json/EnumNames.h"

namespace Orv {

enum class LocalizationLanguage : int {
    Danish = 0,
    English = 1,
    Spanish = 2,
    German = 3,
    French = 4,
    Hungarian = 5,
    Norwegian = 6,
    Portugese = 7,
    Romanian = 8,
    Greek = 9,
};
// By name in layout documents ("_languageToChangeTo": "German").
ENGINE_ENUM_NAMES(LocalizationLanguage, {LocalizationLanguage::Danish, "Danish"},
                  {LocalizationLanguage::English, "English"}, {LocalizationLanguage::Spanish, "Spanish"},
                  {LocalizationLanguage::German, "German"}, {LocalizationLanguage::French, "French"},
                  {LocalizationLanguage::Hungarian, "Hungarian"},
                  {LocalizationLanguage::Norwegian, "Norwegian"},
                  {LocalizationLanguage::Portugese, "Portugese"},
                  {LocalizationLanguage::Romanian, "Romanian"}, {LocalizationLanguage::Greek, "Greek"})

inline constexpr std::array<std::string_view, 10> kLocalizationLanguageNames = {
    "Danish",    "English",   "Spanish",   "German",   "French",
    "Hungarian", "Norwegian", "Portugese", "Romanian", "Greek"};

// The name of a language, or "" for a number outside the list.
std::string_view ToString(LocalizationLanguage language);
// A language by its name as written above (letter case ignored).
std::optional<LocalizationLanguage> LocalizationLanguageFromString(std::string_view name);

}  // namespace Orv
