#pragma once
// The mixer groups a source plays through. Each has one exposed level in decibels.
#include <optional>
#include <string_view>

namespace engine {

enum class AudioGroup { SFX, Music, MenuMusic, UI };

inline constexpr int kAudioGroupCount = 4;

// "sfx", "music", "menu_music", "ui" (the names the clip manifest and layouts use).
std::string_view AudioGroupName(AudioGroup group);
std::optional<AudioGroup> AudioGroupFromName(std::string_view name);

}  // namespace engine
