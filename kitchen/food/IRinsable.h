#pragma once
// Food that can be rinsed under the tap.
namespace Game::Scripts::V2 {

class IRinsable {
public:
    virtual ~IRinsable() = default;

    // Has been rinsed.
    bool IsClean = false;

    virtual void Rinse() = 0;
};

}  // namespace Game::Scripts::V2
