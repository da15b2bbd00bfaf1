#pragma once
// Every text the player reads: looked up by a case-insensitive token in the current language.
//
// The translation table is read once, on first use, from the packaged document "Orv/localization"
// (its first sheet). The player's language is kept in the stored settings under LANGUAGE_KEY; until
// one is stored, the settings' defaultLanguage applies. Texts translated from a "$token" scene text
// are registered and follow every later language change; onLanguageChanged is raised after each
// change. Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localization/LocalizationEvent.h"
#include "localization/LocalizationHooks.h"
#include "localization/LocalizationLanguage.h"
#include "localization/LocalizationSettings.h"

namespace Orv {

class Localization {
public:
    using Language = LocalizationLanguage;

    // A text element on screen (a plain or a rich text component) as the registry sees it. The UI
    // layer implements it over weak handles: it must not keep the component alive.
    class TextField {
    public:
        virtual ~TextField() = default;
        // True while the wrapped text component still exists.
        virtual bool IsValid() const = 0;
        // Equal for two fields that wrap the same component: the registry keeps one token per element.
        virtual std::uint64_t Identity() const = 0;
        virtual std::string GetText() const = 0;
        virtual void SetText(const std::string& text) = 0;
        // Raises the LocalizationListener of the element's scene object, if it has one.
        virtual void RaiseListener() = 0;
    };

    static constexpr const char* LANGUAGE_KEY = "Orv.Localization.Language";
    static constexpr const char* EMPTY_PLACEHOLDER = "emptyplaceholder";
    static constexpr const char* DOCUMENT_FILE = "Orv/localization.csv";
    static constexpr const char* SETTINGS_FILE = "Orv/Localization/settings.json";

    // The settings asset, loaded once; throws its load error when it is not packaged.
    static const LocalizationSettings& settings();
    static Language defaultLanguage();

    // The stored language, or defaultLanguage() when none is stored.
    static Language language();
    // Stores the language (written to disk at once), updates every registered text that still
    // exists (and drops the others), then raises onLanguageChanged.
    static void language(Language value);

    // "da-DA", "en-US", ...; any value outside 0 to 9 gives "en-US".
    static std::string LanguageToCode(Language language);

    // The translation of `token` in the current language, or `defaultText` when the token is not in
    // the table, its row is shorter than the language's column or the cell is empty.
    // "emptyplaceholder" (any letter case) gives "". The first lookup reads the table and throws
    // when the document is missing or malformed.
    static std::string GetLocalizedText(std::string_view token, std::string_view defaultText);
    // The same without a default: nothing when there is no translation.
    static std::optional<std::string> GetLocalizedText(std::string_view token);

    // The translation pass over text elements already collected (plain texts first, then rich
    // ones): a text "$token" with a translation is registered and takes it; one without becomes
    // the token alone; other texts stay. Then every element's listener is raised.
    static void Localize(const std::vector<std::shared_ptr<TextField>>& elements);

    // Registers an element with a token (kept in lower case); an element already registered gets
    // the new token.
    static void Register(std::shared_ptr<TextField> element, std::string_view token);
    static std::size_t RegisteredCount();
    // The lower-case token an element was registered with, if it is registered.
    static std::optional<std::string> RegisteredToken(const TextField& element);

    static LocalizationEvent& onLanguageChanged();

    // Replaces the platform hooks and forgets the table and settings read so far, so that the next
    // use reads them again through the new hooks.
    static void SetHooks(LocalizationHooks hooks);
    // Back to the default hooks with nothing loaded, nothing registered and no event handler.
    static void Reset();
};

}  // namespace Orv
