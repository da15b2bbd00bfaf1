#pragma once
// The 32 object layers and their names. Layout documents may give a layer by number or by name.
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    // -1 when no layer has this name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void SetName(int layer, std::string name);
};

}  // namespace engine
