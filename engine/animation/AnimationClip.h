#pragma once
// AnimationClip: keyframed tracks and events over a length of time, read from a JSON document
// (format: resources/animation/README.md). Clips are immutable once read and shared between
// animators.
//
// Tracks set one property of the animated object or of a child found by path: local position,
// local rotation, local scale (linear between keys), colour and alpha of its graphic (linear), and
// its picture (stepped: each key holds until the next). Before the first key a track holds the
// first key's value, after the last the last key's.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/DocumentNode.h"
#include "engine/scene/Math.h"

namespace engine {

enum class AnimatedProperty { LocalPosition, Rotation, LocalScale, Sprite, Alpha, Color };

class AnimationClip {
public:
    struct Track {
        // A child path from the animated object ("Arm/Cuff"); empty for the object itself.
        std::string path;
        AnimatedProperty property = AnimatedProperty::LocalPosition;
        // Key times, in order; the values sit in the vector of the property's kind.
        std::vector<float> times;
        std::vector<float> numbers;        // Rotation, Alpha
        std::vector<Vector3> vectors;      // LocalPosition, LocalScale
        std::vector<Color> colors;         // Color
        std::vector<std::string> sprites;  // Sprite (resource paths; "" = no picture)
        // Position and scale keys written as [x, y] leave z as it is.
        bool keepZ = false;

        // Index of the key in force at `t` (the last key at or before it; 0 before the first).
        std::size_t KeyAt(float t) const;
        float SampleNumber(float t) const;
        Vector3 SampleVector(float t) const;
        Color SampleColor(float t) const;
    };

    // Throws LayoutError naming `document` (also the clip's name) and the field.
    static AnimationClip Parse(const nlohmann::json& document, std::string name);
    // A clip written inside another document (a controller's state); errors name that document.
    static AnimationClip Parse(const DocumentNode& node, std::string name);

    const std::string& name() const { return name_; }
    // Seconds. A clip of length 0 is a still pose.
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<Track>& tracks() const { return tracks_; }
    // In time order.
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Time within the clip after `stateTime` seconds of playing: wrapped for a looping clip,
    // held at the end otherwise.
    float LocalTime(double stateTime) const;

private:
    std::string name_;
    float length_ = 0.0f;
    bool loop_ = false;
    std::vector<Track> tracks_;
    std::vector<AnimationEvent> events_;
};

const char* ToString(AnimatedProperty property);

}  // namespace engine
