#pragma once
// The choices a player's profile may hold (genders, education, employment, countries,
// nationalities): the study's configuration, each a map from the key stored to the text shown. A
// study gives its own in a JSON file of that shape; without one the built-in set serves.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace platform_server {

class ProfileOptions {
public:
    // The five members, in the order the answer lists them.
    static constexpr const char* kKinds[] = {"genders", "education", "employment", "countries",
                                             "nationality"};

    ProfileOptions();  // the built-in set
    // Throws ConfigError naming the file and member for a file of another shape.
    static ProfileOptions Load(const std::filesystem::path& file);
    // `file` when given, else profile-options.json beside `consentDir` if there is one, else the built-in
    // set.
    static ProfileOptions Find(const std::string& file, const std::string& consentDir);

    const nlohmann::ordered_json& Json() const { return options; }
    // Whether `key` is one of the choices of `kind`; "" (not given) always is.
    bool Allows(const std::string& kind, const std::string& key) const;

private:
    explicit ProfileOptions(nlohmann::ordered_json options) : options(std::move(options)) {}
    nlohmann::ordered_json options;
};

}  // namespace platform_server
