#pragma once
// Gives the render components their names for layout documents: "SpriteRenderer",
// "SpriteMask", "LineRenderer", "ParticleEffect", "Camera". Call once at start-up (again is harmless).
namespace engine {

class RenderComponents {
public:
    static void Register();
};

}  // namespace engine
