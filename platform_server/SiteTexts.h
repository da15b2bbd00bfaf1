#pragma once
// The texts of the platform's web pages in the game's four languages. A page is shown in the
// language the game asks for (its "language" key), English for any other.
#include <string>
#include <string_view>

namespace platform_server {

class SiteTexts {
public:
    static constexpr const char* kLanguages[] = {"en", "da", "es", "de"};

    // "en", "da", "es" or "de" (also with a region: "da-DA"; "dk" for Danish); anything else is "en".
    static std::string Language(std::string_view requested);
    // The text of `key` in `language`; the key itself when there is none (a missing text shows).
    static std::string Get(std::string_view language, std::string_view key);
    // The language's own name, for the language links.
    static std::string NameOf(std::string_view language);
};

}  // namespace platform_server
