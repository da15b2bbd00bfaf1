/*
 * Translates tokens through a table and settings read by replaceable hooks, and keeps these, the
 * registered texts and the change event in one shared state. A lookup lowers the token and takes
 * the cell whose column is the current language's number. The translation pass registers the texts
 * it translates, and a language change stores the new value, looks up each registered token again
 * and raises the event last. Replacing the hooks drops the loaded data but keeps the registered
 * texts.
 */
#include "localization/Localization.h"

#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "localization/LocalizationAssetInfo.h"
#include "localization/LocalizationLog.h"
#include "localization/LocalizationTable.h"

namespace Orv {

namespace {

// The pointer keeps the wrapper alive, not the text component; IsValid tells whether that still
// exists.
struct RegistryEntry {
    std::shared_ptr<Localization::TextField> element;
    std::string token;
};

struct State {
    LocalizationHooks hooks = LocalizationHooks::Defaults();
    std::optional<LocalizationTable> table;
    std::optional<LocalizationSettings> settings;
    // Insertion order, so that a language change updates texts in a stable order.
    std::vector<RegistryEntry> registry;
    // Maps an element's identity to its position in the registry. Erasing entries shifts
    // positions, so the index must be rebuilt afterwards.
    std::unordered_map<std::uint64_t, std::size_t> registryIndex;
    std::unordered_set<std::string> loggedMissing;
    LocalizationEvent languageChanged;
};

State& GetState() {
    static State state;
    return state;
}

const LocalizationTable& Table() {
    auto& state = GetState();
    if (!state.table) {
        const LocalizationAssetInfo info;
        std::optional<std::string> csv = state.hooks.readResource(Localization::DOCUMENT_FILE);
        if (!csv) throw std::runtime_error(info.GetResourceLoadErrorMessage());
        // Set only once parsing has succeeded, so after a failed load the next lookup tries again.
        state.table = LocalizationTable::FromCsv(std::move(*csv), info.GetResourceDir());
    }
    return *state.table;
}

// Once per token and language, so that the Debug log lists each missing translation once.
void LogMissing(const std::string& lowerToken, Localization::Language language, bool tokenKnown) {
    auto& state = GetState();
    // The key joins token and language number: "play" in language 1 becomes "play", a newline and
    // "1".
    std::string key = lowerToken;
    key.push_back('\n');
    key += std::to_string(static_cast<int>(language));
    if (!state.loggedMissing.insert(std::move(key)).second) return;
    std::string_view name = ToString(language);
    const std::string languageName =
        name.empty() ? std::to_string(static_cast<int>(language)) : std::string(name);
    LocalizationDebugLog(tokenKnown
                             ? "Localization: no " + languageName + " text for token \"" + lowerToken + "\""
                             : "Localization: token \"" + lowerToken + "\" is not in the table");
}

void RebuildIndex(State& state) {
    state.registryIndex.clear();
    for (std::size_t i = 0; i < state.registry.size(); ++i)
        state.registryIndex[state.registry[i].element->Identity()] = i;
}

}  // namespace

const LocalizationSettings& Localization::settings() {
    auto& state = GetState();
    if (!state.settings) {
        LocalizationSettings probe;
        std::optional<std::string> text = state.hooks.readResource(SETTINGS_FILE);
        if (!text) throw std::runtime_error(probe.GetResourceLoadErrorMessage());
        state.settings = LocalizationSettings::FromJson(*text, probe.GetResourceDir());
    }
    return *state.settings;
}

Localization::Language Localization::defaultLanguage() {
    return settings().defaultLanguage;
}

Localization::Language Localization::language() {
    if (std::optional<int> stored = GetState().hooks.readStoredInt(LANGUAGE_KEY))
        return static_cast<Language>(*stored);
    return defaultLanguage();
}

void Localization::language(Language value) {
    auto& state = GetState();
    // Must come before the loop, because each lookup below reads the current language back through
    // the hooks.
    state.hooks.storeIntAndSave(LANGUAGE_KEY, static_cast<int>(value));

    // Setting a text or raising a listener may register texts or change the language again: work
    // on a copy and drop dead entries by identity afterwards.
    const std::vector<RegistryEntry> snapshot = state.registry;
    // Holds wrapper addresses, not identities: an entry registered again during the loop with a
    // new wrapper is not erased. The snapshot keeps the wrappers alive, so no address can be
    // reused meanwhile.
    std::unordered_set<const TextField*> dead;
    for (const RegistryEntry& entry : snapshot) {
        if (!entry.element->IsValid()) {
            dead.insert(entry.element.get());
            continue;
        }
        // The text now shown is the default, so an element with no translation in the new language
        // keeps it.
        entry.element->SetText(GetLocalizedText(entry.token, entry.element->GetText()));
        entry.element->RaiseListener();
    }
    if (!dead.empty()) {
        std::erase_if(state.registry,
                      [&](const RegistryEntry& e) { return dead.count(e.element.get()) > 0; });
        RebuildIndex(state);
    }
    state.languageChanged.Raise();
}

std::string Localization::LanguageToCode(Language language) {
    switch (language) {
        case Language::Danish:
            return "da-DA";
        case Language::English:
            return "en-US";
        case Language::Spanish:
            return "es-ES";
        case Language::German:
            return "de-DE";
        case Language::French:
            return "fr-FR";
        case Language::Hungarian:
            return "hu-HU";
        case Language::Norwegian:
            return "no-NO";
        case Language::Portugese:
            return "pt-PT";
        case Language::Romanian:
            return "ro-RO";
        case Language::Greek:
            return "gr-GR";
    }
    return "en-US";
}

std::optional<std::string> Localization::GetLocalizedText(std::string_view token) {
    const Language current = language();
    const std::string lower = LocalizationTable::ToLower(token);
    // Tested before the table is touched, so the placeholder needs no table.
    if (lower == EMPTY_PLACEHOLDER) return std::string();
    const std::vector<std::string>* texts = Table().Find(lower);
    const int column = static_cast<int>(current);
    // The stored number may lie outside the row: with three texts, columns 0 to 2 can be read and
    // 3 counts as missing, like an empty cell.
    if (texts && column >= 0 && static_cast<std::size_t>(column) < texts->size() &&
        !(*texts)[static_cast<std::size_t>(column)].empty())
        return (*texts)[static_cast<std::size_t>(column)];
    LogMissing(lower, current, texts != nullptr);
    return std::nullopt;
}

std::string Localization::GetLocalizedText(std::string_view token, std::string_view defaultText) {
    std::optional<std::string> text = GetLocalizedText(token);
    // An empty string returned for the placeholder still counts as a translation, so the default
    // is not used.
    return text ? std::move(*text) : std::string(defaultText);
}

void Localization::Localize(const std::vector<std::shared_ptr<TextField>>& elements) {
    for (const auto& element : elements) {
        const std::string text = element->GetText();
        if (text.empty() || text.front() != '$') continue;
        const std::string token = text.substr(1);
        // For "$Play" the token is "Play", registered as "play". Without a translation the element
        // shows "Play" and is not registered here, so this pass does not make it follow later
        // language changes.
        if (std::optional<std::string> translation = GetLocalizedText(token)) {
            Register(element, token);
            element->SetText(*translation);
        } else {
            element->SetText(token);
        }
    }
    // A separate loop, so that each listener runs after the whole pass has set its texts.
    for (const auto& element : elements) element->RaiseListener();
}

void Localization::Register(std::shared_ptr<TextField> element, std::string_view token) {
    auto& state = GetState();
    const std::uint64_t identity = element->Identity();
    std::string lower = LocalizationTable::ToLower(token);
    if (auto it = state.registryIndex.find(identity); it != state.registryIndex.end()) {
        // Replaces wrapper and token in place, so the element keeps its turn in the update order.
        state.registry[it->second] = {std::move(element), std::move(lower)};
        return;
    }
    // The size before the push is the position the new entry takes.
    state.registryIndex.emplace(identity, state.registry.size());
    state.registry.push_back({std::move(element), std::move(lower)});
}

std::size_t Localization::RegisteredCount() {
    return GetState().registry.size();
}

std::optional<std::string> Localization::RegisteredToken(const TextField& element) {
    auto& state = GetState();
    auto it = state.registryIndex.find(element.Identity());
    if (it == state.registryIndex.end()) return std::nullopt;
    return state.registry[it->second].token;
}

LocalizationEvent& Localization::onLanguageChanged() {
    return GetState().languageChanged;
}

void Localization::SetHooks(LocalizationHooks hooks) {
    auto& state = GetState();
    state.hooks = std::move(hooks);
    state.table.reset();
    state.settings.reset();
    // Lets translations missing from the newly read table be logged again.
    state.loggedMissing.clear();
}

void Localization::Reset() {
    auto& state = GetState();
    // Also drops the loaded table, settings and log record, leaving only the registry and event
    // handlers to clear here.
    SetHooks(LocalizationHooks::Defaults());
    state.registry.clear();
    state.registryIndex.clear();
    state.languageChanged.Clear();
}

}  // namespace Orv
