#pragma once
// Per-user switches of one module. No switch persists in the running game: Read always answers
// the default and Write stores nothing, so a module behaves the same for every player.
#include <string>
#include <string_view>
#include <utility>

namespace Orv {

class ModuleUserSettings {
public:
    ModuleUserSettings() = default;
    explicit ModuleUserSettings(std::string name) : moduleName(std::move(name)) {}

    template <class T>
    T Read(std::string_view /*key*/, T defaultValue) const {
        return defaultValue;
    }

    template <class T>
    void Write(std::string_view /*key*/, const T& /*value*/) {}

    std::string moduleName;
};

}  // namespace Orv
