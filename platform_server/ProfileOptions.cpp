/*
 * Builds the set of choices a profile may hold and answers whether a key is among them. Find picks
 * the source, Load reads and checks a JSON file, and the default constructor parses the embedded
 * text; whichever path runs, the result is one ordered object from kind to a map of keys and
 * texts. A file is checked completely while loading, so Allows can look keys up without testing
 * shapes again.
 */
#include "platform_server/ProfileOptions.h"

#include "platform_server/ServerConfig.h"

#include <fstream>
#include <sstream>

namespace platform_server {

namespace {

// A plain default for a European food-safety study; the gender keys are the game's own dropdown keys.
const char* kBuiltIn = R"({
  "genders": {"no-tell": "Do not wish to tell", "female": "Female", "male": "Male", "other": "Other"},
  "education": {"primary": "Primary school", "secondary": "Secondary school", "vocational": "Vocational training",
                "bachelor": "Bachelor's degree", "master": "Master's degree", "doctorate": "Doctorate",
                "no-tell": "Do not wish to tell"},
  "employment": {"student": "Student", "employed": "Employed", "self-employed": "Self-employed",
                 "unemployed": "Unemployed", "retired": "Retired", "other": "Other", "no-tell": "Do not wish to tell"},
  "countries": {"DK": "Denmark", "DE": "Germany", "ES": "Spain", "SE": "Sweden", "NO": "Norway", "FI": "Finland",
                "NL": "Netherlands", "FR": "France", "IT": "Italy", "PT": "Portugal", "PL": "Poland",
                "GB": "United Kingdom", "IE": "Ireland", "US": "United States", "other": "Other"},
  "nationality": {"DK": "Danish", "DE": "German", "ES": "Spanish", "SE": "Swedish", "NO": "Norwegian",
                  "FI": "Finnish", "NL": "Dutch", "FR": "French", "IT": "Italian", "PT": "Portuguese",
                  "PL": "Polish", "GB": "British", "IE": "Irish", "US": "American", "other": "Other"}
})";

}  // namespace

ProfileOptions::ProfileOptions() : options(nlohmann::ordered_json::parse(kBuiltIn)) {}

ProfileOptions ProfileOptions::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ConfigError("cannot read the profile options " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::ordered_json document;
    try {
        document = nlohmann::ordered_json::parse(text.str());
    } catch (const nlohmann::json::exception&) {
        throw ConfigError(file.string() + " is not valid JSON");
    }
    if (!document.is_object()) throw ConfigError(file.string() + " must hold a JSON object");
    // Members are copied in kKinds order into a fresh object, so their order in the file does not
    // matter and names starting with an underscore never reach Json().
    nlohmann::ordered_json options = nlohmann::ordered_json::object();
    for (const char* kind : kKinds) {
        const auto found = document.find(kind);
        if (found == document.end()) throw ConfigError(file.string() + ": \"" + kind + "\" is missing");
        if (!found->is_object() || found->empty())
            throw ConfigError(file.string() + ": \"" + kind + "\" must map keys to the texts shown");
        for (const auto& [key, shown] : found->items())
            if (key.empty() || !shown.is_string())
                throw ConfigError(file.string() + ": \"" + kind + "\" must map keys to the texts shown");
        options[kind] = *found;
    }
    // options holds all of kKinds by now, so any other name is refused unless it starts with an
    // underscore: "_note" is skipped, while an extra "gender" stops the load.
    for (const auto& [name, value] : document.items()) {
        (void)value;
        if (!options.contains(name) && name.rfind("_", 0) != 0)
            throw ConfigError(file.string() + ": unknown member \"" + name + "\"");
    }
    return ProfileOptions(std::move(options));
}

ProfileOptions ProfileOptions::Find(const std::string& file, const std::string& consentDir) {
    if (!file.empty()) return Load(file);
    if (!consentDir.empty()) {
        // A trailing slash would make parent_path strip only the slash. "/srv/data/consent/" has
        // no filename, so it first becomes "/srv/data/consent", and the file looked for is
        // "/srv/data/profile-options.json".
        std::filesystem::path folder = std::filesystem::absolute(consentDir).lexically_normal();
        if (!folder.has_filename()) folder = folder.parent_path();
        const auto beside = folder.parent_path() / "profile-options.json";
        std::error_code error;
        // With the error_code overload a path that cannot be examined counts as absent instead of
        // throwing.
        if (std::filesystem::is_regular_file(beside, error)) return Load(beside);
    }
    return ProfileOptions();
}

bool ProfileOptions::Allows(const std::string& kind, const std::string& key) const {
    if (key.empty()) return true;
    const auto found = options.find(kind);
    return found != options.end() && found->contains(key);
}

}  // namespace platform_server
