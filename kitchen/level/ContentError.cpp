/*
 * Builds the readable message of a content failure and keeps its parts for separate access. Parts
 * that do not apply are left out of the text.
 */
#include "kitchen/level/ContentError.h"

namespace Game::Scripts::V2 {
namespace {

std::string Describe(const std::string& file, int module, int level, int recipe, const std::string& field,
                     const std::string& problem) {
    std::string where;
    auto add = [&](const char* what, int index) {
        if (index < 0) return;
        where += where.empty() ? "" : ", ";
        where += what + std::to_string(index);
    };
    add("module ", module);
    add("level ", level);
    add("recipe ", recipe);
    // File "a.json", module 2, level 0, recipe -1 and field "name" give: a.json: module 2, level
    // 0: "name": and then the problem.
    std::string out = file + ": ";
    if (!where.empty()) out += where + ": ";
    if (!field.empty()) out += "\"" + field + "\": ";
    return out + problem;
}

}  // namespace

// The base class is initialized before the members, so Describe reads the strings before they are
// moved from.
ContentError::ContentError(std::string file, int moduleIndex, int levelIndex, int recipeIndex,
                           std::string field, std::string problem)
    : std::runtime_error(Describe(file, moduleIndex, levelIndex, recipeIndex, field, problem)),
      file_(std::move(file)),
      moduleIndex_(moduleIndex),
      levelIndex_(levelIndex),
      recipeIndex_(recipeIndex),
      field_(std::move(field)),
      problem_(std::move(problem)) {}

}  // namespace Game::Scripts::V2
