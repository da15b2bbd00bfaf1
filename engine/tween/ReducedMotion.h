#pragma once
// The player's reduced-motion switch. While it is on, every tween marked as motion (moves,
// scales, punches, rotations, fades and other visual tweens of scene objects) keeps its timing:
// its delay, loops and callbacks fire exactly when they would, but what it animates does not
// change along the way. A finite tween shows its end from its first frame on (a slide is simply
// there, a punch stays at rest); an endless one (a pulse) stays at its start.
//
// Value tweens (Tweens::To/Value/Float), delayed calls and audio fades are not motion: they may
// carry the game's own state.
namespace engine {

class ReducedMotion {
public:
    static bool enabled();
    static void Set(bool enabled);
};

}  // namespace engine
