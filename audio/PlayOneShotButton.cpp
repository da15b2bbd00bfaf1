/*
 * Fetches the clip once in Start and attaches its playback to the object's event trigger, adding a
 * trigger if needed.
 */
#include "audio/PlayOneShotButton.h"

#include "audio/AudioOneShotPlayer.h"
#include "engine/audio/AudioClips.h"
#include "engine/scene/FieldVisitor.h"

void PlayOneShotButton::Fields(engine::FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("Interaction", Interaction);
    visitor.Field("clip", clip);
    visitor.Field("button", button);
}

void PlayOneShotButton::Start() {
    if (clip.empty()) return;
    auto* trigger = GetComponent<engine::ui::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<engine::ui::EventTrigger>();
    engine::AudioClipPtr sound = engine::AudioClips::Get(clip);
    // Captures the clip, not this, and asks for the player at each interaction, so one is made if
    // none exists.
    trigger->AddListener(Interaction, [sound] { AudioOneShotPlayer::Instance()->PlayOneShot(sound); });
}
