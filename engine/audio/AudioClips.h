#pragma once
// The clip library: packaged clips by name, from resources/audio/manifest.json:
//
//   {"version": 1, "clips": {"FridgeOpen": {"files": ["FridgeOpen.ogg"], "loop": false,
//                                           "group": "sfx", "seconds": [0.8]}, ...}}
//
// A name with several files is a list ("CatClips" -> CatClips_1.ogg, ...). Files are decoded by
// the installed output when first asked for; an output that does not decode (headless) gets
// silent clips of the manifest's lengths. A missing manifest, name or file never stops the game:
// it is logged once and the clip plays a second of silence.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClips {
public:
    static constexpr double kMissingSeconds = 1.0;

    static AudioClipPtr Get(std::string_view name);
    // Every clip of a list; a single clip's name gives that one clip.
    static std::vector<AudioClipPtr> List(std::string_view name);
    // Whether the manifest names it (or it was registered).
    static bool Has(std::string_view name);

    // Clips made in code (tests, generated sounds) take the place of the manifest's.
    static void Register(std::string name, std::vector<AudioClipPtr> clips);
    // Forgets everything loaded and registered; the manifest is read again when next needed.
    static void Reset();
};

}  // namespace engine
