#pragma once
// Translates SDL events into the engine's input events: mouse and touch with positions in output
// pixels (origin bottom left, high-DPI aware), keys by name, typed text. Touches get small ids
// (0, 1, ...) that stay fixed while the finger is down.
#include <map>
#include <optional>
#include <string>

#include "engine/input/InputEvents.h"

union SDL_Event;

namespace engine {

class SdlInput {
public:
    // Window size in window coordinates and the output (drawable) size in pixels.
    void SetSizes(int windowWidth, int windowHeight, int outputWidth, int outputHeight);
    // The engine event for an SDL event (nullopt for events that are not input).
    std::optional<InputEvent> Translate(const SDL_Event& event);
    // "A", "Return", "LeftArrow", ... (empty for keys without a name).
    static std::string KeyName(int sdlKeycode, int sdlScancode);

private:
    Vector2 FromWindow(float x, float y) const;
    int TouchId(long long finger, bool down, bool up);

    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    int outputWidth_ = 1, outputHeight_ = 1;
    int buttons_ = 0;
    std::map<long long, int> touches_;
};

}  // namespace engine
