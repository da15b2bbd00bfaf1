#pragma once
// Gives the collider components their names for layout documents: "BoxCollider2D",
// "CircleCollider2D". Call once at start-up (again is harmless).
namespace engine {

class Physics2DComponents {
public:
    static void Register();
};

}  // namespace engine
