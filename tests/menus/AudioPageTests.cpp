/*
 * Plays the audio page with simulated clicks and drags, then checks that one slider value reaches
 * the message bus, the key-value store and the mixer alike. OpenAudioPage must run first, because
 * it opens the menu and creates the recorder that the counts are read from.
 */
#include <cmath>

#include "audio/AudioManagerMenu.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/ui/Slider.h"
#include "tests/menus/StartMenuFixture.h"
#include "tests/support/KitchenBuilding.h"

namespace menus_test {
namespace {

constexpr const char* kAudioPage = "Start Menu/Options/Options Panel/Audio Page";

class AudioPageTest : public StartMenuTest {
protected:
    // The start menu with its options panel open on the audio page.
    void OpenAudioPage() {
        Open();
        // Created after Open, so messages sent while the menu starts are not counted.
        recorder = world.CreateWith<test_support::BusRecorder>("Recorder");
        recorder->Listen<ChangeMusicLevel>();
        recorder->Listen<ChangeSfXLevel>();
        Click("Start Menu/Options/Options Button");
        world.StepSeconds(1.2);
        Click("Start Menu/Options/Options Panel/Main Page/Audio Button");
        ASSERT_TRUE(Shown(kAudioPage));
    }
    // A press on the slider's handle at its value, a drag to `to` (0..1 along the slider) and the release.
    void Drag(const std::string& slider, float to) {
        auto& s = Get<engine::ui::Slider>(Path(kAudioPage, slider));
        auto* area = dynamic_cast<engine::ui::RectTransform*>(
            Object(Path(kAudioPage, slider) + "/Handle Slide Area").transform());
        auto c = area->GetWorldCorners();
        // Maps 0..1 linearly between opposite corners at mid height: with x from 100 to 300,
        // at(0.8) gives x = 260.
        auto at = [&](float f) {
            return engine::Vector2{c[0].x + f * (c[2].x - c[0].x), (c[0].y + c[2].y) / 2.0f};
        };
        engine::Input::SimulatePointerDown(at(s.normalizedValue()));
        world.StepFrames(1);
        // An intermediate move makes this a drag rather than a jump: from 0.5 towards 0.8 it stops
        // at 0.65. The frame stepped after each action lets it be handled before the next.
        engine::Input::SimulatePointerMove(at((s.normalizedValue() + to) / 2.0f));
        world.StepFrames(1);
        engine::Input::SimulatePointerMove(at(to));
        world.StepFrames(1);
        engine::Input::SimulatePointerUp(at(to));
        world.StepFrames(1);
    }

    test_support::BusRecorder* recorder = nullptr;
};

TEST_F(AudioPageTest, TheStartMenuSetsTheSlidersFromTheStoreAndADragIsAResearchRowOnlyPastAHundredth) {
    OpenAudioPage();
    auto& music = Get<engine::ui::Slider>(Path(kAudioPage, "Music Slider"));
    auto& sfx = Get<engine::ui::Slider>(Path(kAudioPage, "SFX Slider"));
    EXPECT_FLOAT_EQ(music.value(), 0.5f);  // the default, written on the first start
    EXPECT_FLOAT_EQ(sfx.value(), 0.5f);
    EXPECT_EQ(engine::AudioEngine::PlayedClipNames().front(), "MenuMusic");

    Drag("Music Slider", 0.8f);
    // One message for the whole drag, although the pointer moved twice.
    ASSERT_EQ(recorder->Count<ChangeMusicLevel>(), 1);
    // The drag lands only near 0.8, so the later checks compare with the value actually reached.
    const float v = music.value();
    EXPECT_NEAR(v, 0.8f, 0.02f);
    EXPECT_FLOAT_EQ(recorder->All<ChangeMusicLevel>()[0].MusicLevel, v);
    EXPECT_FLOAT_EQ(engine::KeyValueStore::Default().GetFloat("MusicLevel"), v);
    float level = 0.0f;
    engine::AudioMixer::Master().GetFloat("MenuMusicLevel", level);
    // The level is logarithmic: 0.8 gives about -2.42, and 1 would give 0.
    EXPECT_NEAR(level, 25.0f * std::log10(v), 1e-4);

    Drag("SFX Slider", sfx.normalizedValue() + 0.004f);  // a nudge
    EXPECT_EQ(recorder->Count<ChangeSfXLevel>(), 0);
    Drag("SFX Slider", 0.2f);
    EXPECT_EQ(recorder->Count<ChangeSfXLevel>(), 1);
    // Still one: dragging the SFX slider sends no music message.
    EXPECT_EQ(recorder->Count<ChangeMusicLevel>(), 1);
}

}  // namespace
}  // namespace menus_test
