/*
 * Turns a folder of JSON form files into a map keyed by type and language, and refuses the folder
 * at the first fault found. Load takes type and language from the file name and hands the file to
 * Parse, which checks members through Text, Flag and RefuseUnknown and finishes with a digest of
 * the wording. Find and Languages then only look things up, relying on the checks made while
 * loading.
 */
#include "platform_server/ConsentLibrary.h"

#include <sodium.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace platform_server {

namespace {

// An absent member and one of the wrong type get the same message. An empty text passes, so
// callers that need content test for it themselves.
std::string Text(const nlohmann::json& object, const std::string& member, const std::string& where) {
    const auto found = object.find(member);
    if (found == object.end() || !found->is_string())
        throw ConsentFolderError(where + ": \"" + member + "\" must be a text");
    return found->get<std::string>();
}

// The fallback stands in only for an absent member; a null or the text "true" is refused.
bool Flag(const nlohmann::json& object, const std::string& member, const std::string& where, bool fallback) {
    const auto found = object.find(member);
    if (found == object.end()) return fallback;
    if (!found->is_boolean()) throw ConsentFolderError(where + ": \"" + member + "\" must be true or false");
    return found->get<bool>();
}

// Catches misspelled optional members: "requird" would otherwise leave a box silently optional.
void RefuseUnknown(const nlohmann::json& object, const std::set<std::string>& known,
                   const std::string& where) {
    for (const auto& [name, value] : object.items())
        if (!known.count(name)) throw ConsentFolderError(where + ": unknown member \"" + name + "\"");
}

ConsentFormText Parse(const std::filesystem::path& file, const std::string& type,
                      const std::string& language) {
    const std::string where = file.string();
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A failed open shows here. An empty file gets past this test and is refused by the parser as
    // not JSON.
    if (!in) throw ConsentFolderError(where + ": cannot be read");
    nlohmann::json object;
    try {
        object = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw ConsentFolderError(where + ": not JSON (" + e.what() + ")");
    }
    if (!object.is_object()) throw ConsentFolderError(where + ": must be a JSON object");
    RefuseUnknown(object, {"title", "content", "showToUser", "checkboxes"}, where);

    ConsentFormText form;
    form.type = type;
    form.language = language;
    form.title = Text(object, "title", where);
    if (form.title.empty()) throw ConsentFolderError(where + ": \"title\" is empty");
    form.content = Text(object, "content", where);
    form.showToUser = Flag(object, "showToUser", where, true);
    const auto boxes = object.find("checkboxes");
    if (boxes != object.end()) {
        if (!boxes->is_array()) throw ConsentFolderError(where + ": \"checkboxes\" must be a list");
        std::set<std::string> names;
        for (std::size_t i = 0; i < boxes->size(); ++i) {
            const std::string at = where + ": checkboxes[" + std::to_string(i) + "]";
            const nlohmann::json& box = (*boxes)[i];
            if (!box.is_object()) throw ConsentFolderError(at + " must be an object");
            RefuseUnknown(box, {"name", "label", "required"}, at);
            ConsentCheckbox checkbox{Text(box, "name", at), Text(box, "label", at),
                                     Flag(box, "required", at, false)};
            if (checkbox.name.empty()) throw ConsentFolderError(at + ": \"name\" is empty");
            // Names must be unique within a form because ConsentService matches answers to boxes
            // by name; two boxes sharing one would share an answer.
            if (!names.insert(checkbox.name).second)
                throw ConsentFolderError(at + ": \"name\" \"" + checkbox.name + "\" is used twice");
            form.checkboxes.push_back(std::move(checkbox));
        }
    }
    // Must come after the boxes are filled in. showToUser is left out, so changing it keeps the
    // digest.
    form.digest = ConsentLibrary::Digest(form.title, form.content, form.checkboxes);
    return form;
}

// Accepts "en" and "pt-br" but not "EN", "e" or "da.old". The unsigned char parameter keeps
// islower defined for bytes above 127.
bool IsLanguageCode(const std::string& code) {
    return code.size() >= 2 && code.size() <= 8 &&
           std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::islower(c) || c == '-'; });
}

}  // namespace

// The order matters: ConsentService numbers forms by position here, so inserting a type in the
// middle changes the IDs of those after it.
const std::vector<std::string>& ConsentLibrary::Types() {
    static const std::vector<std::string> types{"account", "game", "tos"};
    return types;
}

ConsentLibrary ConsentLibrary::Load(const std::filesystem::path& folder) {
    std::error_code error;
    // The error_code overload returns false instead of throwing, so a bad path ends in the
    // ConsentFolderError below.
    if (!std::filesystem::is_directory(folder, error))
        throw ConsentFolderError(folder.string() + ": consent folder not found");
    ConsentLibrary library;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // the same first error on every start
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        if (name.empty() || name[0] == '.' || file.extension() != ".json") continue;
        const std::string stem = file.stem().string();
        // "tos.da.json" has the stem "tos.da", giving type "tos" and language "da". "tos.json" has
        // no second dot, so its language is empty and fails the length check.
        const auto dot = stem.find('.');
        const std::string type = stem.substr(0, dot);
        const std::string language = dot == std::string::npos ? "" : stem.substr(dot + 1);
        if (std::find(Types().begin(), Types().end(), type) == Types().end() || !IsLanguageCode(language))
            throw ConsentFolderError(file.string() +
                                     ": name must be TYPE.LANGUAGE.json with TYPE account, game or tos and "
                                     "LANGUAGE a lower-case code such as en");
        library.forms.emplace(std::make_pair(type, language), Parse(file, type, language));
    }
    if (library.forms.empty()) throw ConsentFolderError(folder.string() + ": no consent forms in the folder");
    // A type may be absent altogether, but one with any file needs English: a folder with just
    // tos.da.json fails, naming tos.en.json. Find's fallback depends on this.
    for (const auto& [key, form] : library.forms)
        if (!library.forms.count({key.first, kFallbackLanguage}))
            throw ConsentFolderError((folder / (key.first + ".en.json")).string() +
                                     ": missing; every form type needs its English form");
    return library;
}

// Matches the whole code, so "pt-br" falls back to English without trying "pt". The pointer refers
// into the map and must not outlive the library.
const ConsentFormText* ConsentLibrary::Find(const std::string& type, const std::string& language) const {
    if (auto found = forms.find({type, language}); found != forms.end()) return &found->second;
    if (auto found = forms.find({type, kFallbackLanguage}); found != forms.end()) return &found->second;
    return nullptr;
}

std::vector<std::string> ConsentLibrary::Languages() const {
    std::set<std::string> languages;
    for (const auto& [key, form] : forms) languages.insert(key.second);
    return {languages.begin(), languages.end()};
}

// The order of the boxes and their required flags count too, so reordering boxes changes the
// digest. One box gives a text such as ["T","C",["age","Over 18",true]].
std::string ConsentLibrary::Digest(const std::string& title, const std::string& content,
                                   const std::vector<ConsentCheckbox>& checkboxes) {
    // A JSON array leaves no doubt where one text ends and the next begins.
    nlohmann::ordered_json shown = nlohmann::ordered_json::array({title, content});
    for (const auto& box : checkboxes) shown.push_back({box.name, box.label, box.required});
    const std::string text = shown.dump();
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    // Two hex digits per byte plus the closing zero, 65 in all, which lets the array be returned
    // as a C string.
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

}  // namespace platform_server
