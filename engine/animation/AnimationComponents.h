#pragma once
// Gives the animation components their names for layout documents: "Animator". Call once at
// start-up (again is harmless).
namespace engine {

class AnimationComponents {
public:
    static void Register();
};

}  // namespace engine
