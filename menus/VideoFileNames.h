#pragma once
// Which film file plays: the localized forms of the authored names and the scores film by the
// launch parameter "r".
//
// A localized name is the base with its language part cut off, followed by the language's suffix
// ("GER.mp4" for German, ...); English and Greek play the base name unchanged. The information
// film keeps the first 24 characters of its name, the onboarding film drops its last 4 (".mp4"):
// the authored names must be at least that long.
#include <optional>
#include <string>
#include <string_view>

#include "localization/LocalizationLanguage.h"

class VideoFileNames {
public:
    static constexpr std::size_t kInfoPrefixLength = 24;
    static constexpr std::string_view kDefaultOnboarding = "Onboarding.mp4";

    // "DA.mp4", "ES.mp4", "GER.mp4", ...; empty for English and Greek.
    static std::string_view LanguageSuffix(Orv::LocalizationLanguage language);
    // The base itself where the language has no suffix; otherwise its first `keep` characters and
    // the suffix.
    static std::string Localized(std::string_view base, std::size_t keep, Orv::LocalizationLanguage language);
    static std::string LocalizedInfoVideo(std::string_view disgustingVideoName,
                                          Orv::LocalizationLanguage language);
    // An empty address is the default onboarding film.
    static std::string LocalizedOnboarding(std::string_view address, Orv::LocalizationLanguage language);
    // "110" "Reminders1.mp4", "202" "Reminders2.mp4", anything else "NormalReminders.mp4".
    static std::string ScoresVideo(std::string_view r);
};
