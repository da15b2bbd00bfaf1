#include "kitchen/level/ModuleContent.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/json/Json.h"
#include "engine/platform/Resources.h"

namespace Game::Scripts::V2 {
namespace {

using engine::json;

// Where the reader is: indices of -1 are not reached yet.
struct Place {
    std::string file;
    int module = -1;
    int level = -1;
    int recipe = -1;

    [[noreturn]] void Fail(std::string field, std::string problem) const {
        throw ContentError(file, module, level, recipe, std::move(field), std::move(problem));
    }

    const json& Member(const json& object, const char* name) const {
        auto found = object.find(name);
        if (found == object.end()) Fail(name, "missing required field");
        return *found;
    }

    [[noreturn]] void WrongType(const char* name, const char* expected, const json& value) const {
        Fail(name, std::string("expected ") + expected + ", found " + value.type_name());
    }

    bool Bool(const json& object, const char* name) const {
        const json& v = Member(object, name);
        if (!v.is_boolean()) WrongType(name, "true or false", v);
        return v.get<bool>();
    }

    int Int(const json& object, const char* name) const {
        const json& v = Member(object, name);
        if (v.is_number_unsigned()) {
            if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                Fail(name, "number out of range: " + v.dump());
            return static_cast<int>(v.get<std::uint64_t>());
        }
        if (!v.is_number_integer()) WrongType(name, "a whole number", v);
        auto n = v.get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            Fail(name, "number out of range: " + v.dump());
        return static_cast<int>(n);
    }

    std::string String(const json& object, const char* name) const {
        const json& v = Member(object, name);
        if (!v.is_string()) WrongType(name, "text", v);
        return v.get<std::string>();
    }

    // A list that must hold at least one element.
    const json& List(const json& object, const char* name, const char* what) const {
        const json& v = Member(object, name);
        if (!v.is_array()) WrongType(name, "a list", v);
        if (v.empty()) Fail(name, std::string("holds no ") + what);
        return v;
    }

    // A slot holds the name of an ingredient kind; null (or "none") leaves it empty.
    IngredientKind Slot(const json& object, const char* name) const {
        const json& v = Member(object, name);
        if (v.is_null()) return IngredientKind::None;
        if (!v.is_string()) WrongType(name, "an ingredient kind or null", v);
        auto kind = IngredientKindFromName(v.get_ref<const std::string&>());
        if (!kind) {
            std::string known;
            for (const auto& entry : engine::EnumNames<IngredientKind>()) {
                if (entry.value == IngredientKind::None) continue;
                known += known.empty() ? "" : ", ";
                known += entry.name;
            }
            Fail(name,
                 "unknown ingredient kind \"" + v.get<std::string>() + "\" (known: " + known + ", or null)");
        }
        return *kind;
    }

    void RequireObject(const json& value, const char* what) const {
        if (!value.is_object()) Fail("", std::string("expected ") + what + ", found " + value.type_name());
    }
};

Recipe ReadRecipe(const json& j, const Place& at) {
    at.RequireObject(j, "a recipe object");
    Recipe r;
    r.id = at.Int(j, "id");
    r.object1 = at.Slot(j, "object1");
    r.object2 = at.Slot(j, "object2");
    r.object3 = at.Slot(j, "object3");
    r.timerTime = at.Int(j, "timerTime");
    if (r.timerTime < 0)
        at.Fail("timerTime", "recipe " + std::to_string(r.id) + " has a time limit of " +
                                 std::to_string(r.timerTime) +
                                 " s: it cannot be negative (0 means no clock)");
    r.dropBread = at.Bool(j, "dropBread");
    r.catAppear = at.Bool(j, "catAppear");
    r.pickedUpObject = at.Int(j, "pickedUpObject");
    r.putDownObject = at.Int(j, "putDownObject");
    r.putDownOnObject = at.Int(j, "putDownOnObject");
    return r;
}

LevelDefinition ReadLevel(const json& j, Place at) {
    at.RequireObject(j, "a level object");
    LevelDefinition level;
    level.name = at.String(j, "name");
    level.locked = at.Bool(j, "locked");
    level.feedback = at.Bool(j, "feedback");
    const json& recipes = at.List(j, "RecipesInLevel", "recipe");
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        at.recipe = static_cast<int>(i);
        level.RecipesInLevel.push_back(ReadRecipe(recipes[i], at));
    }
    return level;
}

ModuleDefinition ReadModule(const json& j, Place at) {
    at.RequireObject(j, "a module object");
    ModuleDefinition m;
    m.id = at.Int(j, "id");
    m.ForceOnboarding = at.Bool(j, "ForceOnboarding");
    m.ShowSafeFoodHandlingVideo = at.Bool(j, "ShowSafeFoodHandlingVideo");
    m.ShowVelmoraLogo = at.Bool(j, "ShowVelmoraLogo");
    m.OnboardingVideoAddress = at.String(j, "OnboardingVideoAddress");
    m.QuerritLink = at.String(j, "QuerritLink");
    m.QuerritLinkText = at.String(j, "QuerritLinkText");
    m.ForceScoresVideo = at.Bool(j, "ForceScoresVideo");
    m.lockLevelsOnCompletion = at.Bool(j, "lockLevelsOnCompletion");
    m.showSurveyLink = at.Bool(j, "showSurveyLink");
    const json& levels = at.List(j, "levelsInModule", "level");
    for (std::size_t i = 0; i < levels.size(); ++i) {
        at.level = static_cast<int>(i);
        m.levelsInModule.push_back(ReadLevel(levels[i], at));
    }
    return m;
}

}  // namespace

std::vector<ModuleDefinition> ModuleContent::Parse(std::string_view text, std::string_view file) {
    Place at{std::string(file)};
    json root;
    try {
        root = engine::ParseJson(text, file);
    } catch (const engine::JsonError& e) {
        std::string where = e.Line() > 0 ? "line " + std::to_string(e.Line()) + ", column " +
                                               std::to_string(e.Column()) + ": "
                                         : "";
        at.Fail("", "not valid JSON: " + where + e.Detail());
    }
    at.RequireObject(root, "an object with the member \"modules\"");
    const json& modules = at.List(root, "modules", "module");
    std::vector<ModuleDefinition> out;
    out.reserve(modules.size());
    for (std::size_t i = 0; i < modules.size(); ++i) {
        at.module = static_cast<int>(i);
        out.push_back(ReadModule(modules[i], at));
    }
    return out;
}

std::vector<ModuleDefinition> ModuleContent::Load(std::string_view resourcePath) {
    auto path = engine::Resources::FullPath(resourcePath);
    std::string file = std::string(resourcePath) + (path ? path->extension().string() : ".json");
    if (!path)
        throw ContentError(file, -1, -1, -1, "",
                           "file not found under " + engine::Resources::Root().string());
    auto text = engine::Resources::ReadText(resourcePath);
    if (!text) throw ContentError(file, -1, -1, -1, "", "cannot read the file");
    return Parse(*text, file);
}

}  // namespace Game::Scripts::V2
