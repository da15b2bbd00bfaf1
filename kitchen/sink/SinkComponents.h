#pragma once
// Registers the sink, the drying rack, the washing and wiping tools and the sink's buttons under
// their class names, for layout documents.
namespace Game::Scripts::V2 {

class SinkComponents {
public:
    static void Register();
};

}  // namespace Game::Scripts::V2
