#pragma once
// The study's consent forms, read once at start from a folder of JSON files named TYPE.LANGUAGE.json
// ("account.en.json", "tos.da.json"). Every form type has an English file: a language the folder
// lacks is answered with it.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform_server {

// A folder or file that cannot be used; the message names the file and the member.
class ConsentFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ConsentCheckbox {
    std::string name;
    std::string label;
    bool required = false;
};

struct ConsentFormText {
    std::string type;
    std::string language;
    std::string title;
    std::string content;
    bool showToUser = true;
    std::vector<ConsentCheckbox> checkboxes;
    std::string digest;  // SHA-256 (hex) of title, content and checkboxes exactly as shown
};

class ConsentLibrary {
public:
    static constexpr const char* kFallbackLanguage = "en";
    static const std::vector<std::string>& Types();  // "account", "game", "tos"

    ConsentLibrary() = default;  // no forms: every form request is refused
    static ConsentLibrary Load(const std::filesystem::path& folder);

    bool Empty() const { return forms.empty(); }
    // The form of `type` in `language`, else its English form; none for a type the folder lacks.
    const ConsentFormText* Find(const std::string& type, const std::string& language) const;
    // Every language with at least one file, sorted.
    std::vector<std::string> Languages() const;

    static std::string Digest(const std::string& title, const std::string& content,
                              const std::vector<ConsentCheckbox>& checkboxes);

private:
    std::map<std::pair<std::string, std::string>, ConsentFormText> forms;  // (type, language)
};

}  // namespace platform_server
