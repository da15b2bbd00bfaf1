/*
 * Converts mixer groups to their text names and back. The lookup by name compares against
 * AudioGroupName for each group in turn, so the names are written in one place only.
 */
#include "engine/audio/AudioGroup.h"

namespace engine {

std::string_view AudioGroupName(AudioGroup group) {
    switch (group) {
        case AudioGroup::SFX:
            return "sfx";
        case AudioGroup::Music:
            return "music";
        case AudioGroup::MenuMusic:
            return "menu_music";
        case AudioGroup::UI:
            return "ui";
    }
    // Reached only by a value outside the enumeration.
    return "sfx";
}

std::optional<AudioGroup> AudioGroupFromName(std::string_view name) {
    for (int i = 0; i < kAudioGroupCount; ++i) {
        auto group = static_cast<AudioGroup>(i);
        if (AudioGroupName(group) == name) return group;
    }
    return std::nullopt;
}

}  // namespace engine
