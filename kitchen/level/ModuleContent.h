#pragma once
// The study content: the ordered module list with its levels and recipes, read from the packaged
// resource "content/modules" (resources/content/modules.json; its format is described in
// resources/content/README.md).
//
// Every field of every record is required. Anything wrong (a syntax error, a missing field, a
// value of the wrong type, an unknown ingredient kind, a list that must not be empty) is a
// ContentError naming the file, the module, level and recipe index and the field.
#include <string_view>
#include <vector>

#include "kitchen/level/ContentError.h"
#include "kitchen/level/ModuleDefinition.h"

namespace Game::Scripts::V2 {

class ModuleContent {
public:
    static constexpr std::string_view kResourcePath = "content/modules";

    // `file` names the text in errors.
    static std::vector<ModuleDefinition> Parse(std::string_view text, std::string_view file);
    // A missing or unreadable resource is a ContentError as well.
    static std::vector<ModuleDefinition> Load(std::string_view resourcePath = kResourcePath);
};

}  // namespace Game::Scripts::V2
