#pragma once
// Makes the radio pulse with the music: each step it reads the music source's last 512 output
// samples (first channel), sums their squares (s) and moves the radio's scale 30% of the way
// towards (0.7 + 0.1 s, 0.7 + 0.1 s, 0). Without a radio set it finds the scene's; without a
// music source set it takes the kitchen audio manager's.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

namespace Game::Scripts::V2 {

class Radio;

class VolumeFollowRadio : public engine::Component {
public:
    static constexpr int kSamples = 512;

    engine::Ref<engine::AudioSource> musicPlayer;
    engine::Ref<Radio> radioObject;
    std::vector<float> samples = std::vector<float>(kSamples);
    engine::Vector3 oldScale;
    engine::Vector3 newScale;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace Game::Scripts::V2
