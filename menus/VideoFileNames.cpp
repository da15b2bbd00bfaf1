/*
 * Builds film file names by swapping the end of a base name for a language's suffix, and picks the
 * scores film from a launch parameter. LocalizedInfoVideo and LocalizedOnboarding differ just in
 * how much of the base they keep; both leave the joining to Localized, which asks LanguageSuffix
 * for the ending.
 */
#include "menus/VideoFileNames.h"

#include "kitchen/level/PullUrlParameters.h"

using Orv::LocalizationLanguage;

std::string_view VideoFileNames::LanguageSuffix(LocalizationLanguage language) {
    switch (language) {
        case LocalizationLanguage::Danish:
            return "DA.mp4";
        case LocalizationLanguage::Spanish:
            return "ES.mp4";
        case LocalizationLanguage::German:
            return "GER.mp4";
        case LocalizationLanguage::French:
            return "FR.mp4";
        case LocalizationLanguage::Hungarian:
            return "HU.mp4";
        case LocalizationLanguage::Norwegian:
            return "NO.mp4";
        case LocalizationLanguage::Portugese:
            return "POR.mp4";
        case LocalizationLanguage::Romanian:
            return "RO.mp4";
        case LocalizationLanguage::English:
        case LocalizationLanguage::Greek:
            break;
    }
    // Reached for English and Greek; the empty view is what Localized tests to keep the base name.
    return {};
}

std::string VideoFileNames::Localized(std::string_view base, std::size_t keep,
                                      LocalizationLanguage language) {
    const std::string_view suffix = LanguageSuffix(language);
    if (suffix.empty()) return std::string(base);
    return std::string(base.substr(0, keep)) + std::string(suffix);
}

std::string VideoFileNames::LocalizedInfoVideo(std::string_view disgustingVideoName,
                                               LocalizationLanguage language) {
    return Localized(disgustingVideoName, kInfoPrefixLength, language);
}

std::string VideoFileNames::LocalizedOnboarding(std::string_view address, LocalizationLanguage language) {
    const std::string_view base = address.empty() ? kDefaultOnboarding : address;
    // The default name has 14 characters, so 10 are kept and German gives "OnboardingGER.mp4".
    // Under 4 characters keep is 0, since the unsigned subtraction would wrap to a huge number.
    return Localized(base, base.size() >= 4 ? base.size() - 4 : 0, language);
}

std::string VideoFileNames::ScoresVideo(std::string_view r) {
    using Game::Scripts::V2::PullUrlParameters;
    if (r == PullUrlParameters::reminders1Key) return "Reminders1.mp4";
    if (r == PullUrlParameters::reminders2Key) return "Reminders2.mp4";
    return "NormalReminders.mp4";
}
