#pragma once
// Food that can go on the plate once it is ready.
namespace Game::Scripts::V2 {

class IServeable {
public:
    virtual ~IServeable() = default;

    // Ready to go on the plate.
    bool IsDone = false;
};

}  // namespace Game::Scripts::V2
