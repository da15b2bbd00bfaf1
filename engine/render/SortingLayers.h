#pragma once
// The named sorting layers in drawing order (first drawn first). Renderers name their layer;
// the draw list sorts by the layer's position here. An unknown name draws in "Default" and is
// reported once.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    static constexpr std::string_view kDefault = "Default";

    static const std::vector<std::string>& Names();
    // Replaces the layers; "Default" is kept (added first) if the list lacks it; duplicates are dropped.
    static void Set(std::vector<std::string> names);
    // The position of a layer, or -1.
    static int IndexOf(std::string_view name);
    // The position to sort by: unknown names give "Default"'s position (warned once per name).
    static int Resolve(std::string_view name);
    static std::string NameAt(int index);
    // Back to the engine's layers: "Default", "Background", "Kitchen", "Food", "Hand", "UI".
    static void Reset();
    // Changes whenever the layers change (renderers cache their resolved position by it).
    static int generation();
};

}  // namespace engine
