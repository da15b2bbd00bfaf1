#pragma once
// The one failure of the study content: the file, where in it (module, level and recipe index,
// -1 where it does not apply), the field and what is wrong, so that an author can fix it at once.
//
//   content/modules.json: module 2, level 0, recipe 1: "object2": unknown ingredient kind "potato" ...
#include <stdexcept>
#include <string>

namespace Game::Scripts::V2 {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, int moduleIndex, int levelIndex, int recipeIndex, std::string field,
                 std::string problem);

    const std::string& File() const { return file_; }
    int ModuleIndex() const { return moduleIndex_; }
    int LevelIndex() const { return levelIndex_; }
    int RecipeIndex() const { return recipeIndex_; }
    const std::string& Field() const { return field_; }
    const std::string& Problem() const { return problem_; }

private:
    std::string file_;
    int moduleIndex_;
    int levelIndex_;
    int recipeIndex_;
    std::string field_;
    std::string problem_;
};

}  // namespace Game::Scripts::V2
