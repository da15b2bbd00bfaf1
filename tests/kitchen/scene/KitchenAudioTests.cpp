/*
 * Plays kitchen actions in the loaded scene and compares the clips the audio engine logged with
 * the expected names and volumes. Taps and holds drive the first test, while the other two mostly
 * raise game events directly, so the sound handling is tested without the hand. The checks share
 * one growing log of played clips and a cursor into it, so each reading covers just what came
 * after the one before. Order therefore matters: a reading left out or added shifts clips into the
 * next expectation.
 */
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "kitchen/audio/AudioManager.h"
#include "kitchen/food/Chicken.h"
#include "kitchen/sink/Sink.h"
#include "kitchen/stations/Fridge.h"
#include "kitchen/stations/Pan.h"
#include "kitchen/stations/Stove.h"
#include "telemetry/QEventManager.h"
#include "tests/kitchen/scene/KitchenSceneFixture.h"

namespace kitchen_scene_test {
namespace {

using namespace Game::Scripts::V2;
using engine::AudioEngine;
using test_support::KitchenDriver;

// A list's clips are named <List>_<n>: the list's name is what a row of the table plays.
std::string Base(const std::string& clip) {
    // With "CutChicken_2" the cut is at 10, the tail "2" is all digits, and "CutChicken" comes
    // back. A name with no underscore, or with a tail such as "_loop", is returned whole.
    auto cut = clip.rfind('_');
    // A trailing underscore needs its own check, because all_of is true for an empty range and
    // would strip it.
    if (cut == std::string::npos || cut + 1 == clip.size()) return clip;
    // The lambda takes unsigned char because isdigit is undefined for negative char values.
    if (!std::all_of(clip.begin() + static_cast<std::ptrdiff_t>(cut) + 1, clip.end(),
                     [](unsigned char c) { return std::isdigit(c); }))
        return clip;
    return clip.substr(0, cut);
}

// Reads the engine's log in two ways: Heard moves the cursor on, while LastVolume searches the
// whole log and leaves the cursor alone.
class KitchenAudioScene : public KitchenScene {
protected:
    // Effects heard since the last call (the music and the loops that run all along left out),
    // with the volume scale each started at.
    std::vector<std::string> Heard() {
        std::vector<std::string> names;
        const auto& played = AudioEngine::Played();
        for (std::size_t i = seen_; i < played.size(); ++i) {
            const auto& p = played[i];
            // These three players are matched by source, not by clip, so their timing cannot
            // disturb the exact lists below.
            if (p.source == "MusicPlayer" || p.source == "KitchenAtmosLoop" || p.source == "FridgeBuzzPlayer")
                continue;
            names.push_back(Base(p.clip));
        }
        // The cursor also passes the skipped entries, so they are not looked at again.
        seen_ = played.size();
        return names;
    }
    // Searches from the newest entry back, so a clip heard several times gives its latest volume.
    // A clip that was not played gives -1, which matches no expected volume.
    float LastVolume(const std::string& clip) {
        const auto& played = AudioEngine::Played();
        for (auto it = played.rbegin(); it != played.rend(); ++it)
            if (Base(it->clip) == clip) return it->volume;
        return -1.0f;
    }
    AudioManager& Manager() { return KitchenDriver::Get<AudioManager>("AudioManager"); }
    bool Frying() { return Manager().FryingLoopPlayer.Get()->isPlaying(); }
    static void Raise(const GameEvent& e) { QEventManager::instance().Raise(e); }

    std::size_t seen_ = 0;
};

using Names = std::vector<std::string>;

TEST_F(KitchenAudioScene, APlayedRecipeSoundsAsTheTableSays) {
    OpenKitchen();
    // Drops whatever sounded while the scene opened.
    Heard();
    kitchen.Tap("Fridge");
    ASSERT_TRUE(KitchenDriver::Get<Fridge>("Fridge").open);
    EXPECT_EQ(Heard(), Names{"FridgeOpen"});
    EXPECT_FLOAT_EQ(Manager().FridgeBuzzPlayer.Get()->volume, 0.4f);
    world.StepSeconds(0.6);
    EXPECT_EQ(Heard(), Names{"MumbleHmm"});

    kitchen.TakeInHand("Chicken");
    EXPECT_EQ(Heard(), Names{"PickUpChicken"});
    kitchen.Tap("CuttingBoard");
    EXPECT_EQ(Heard(), Names{"PutDownChicken"});
    EXPECT_FLOAT_EQ(LastVolume("PutDownChicken"), 0.7f);

    kitchen.TakeInHand("Knife");
    EXPECT_EQ(Heard(), Names{"PickUpKnife"});
    kitchen.Hold("Chicken", 10.3);  // cut through: the chicken's loop, then the done sound
    auto cutting = Heard();
    // At least two cutting clips and the done sound, which shows that the loop repeated.
    ASSERT_GE(cutting.size(), 3u);
    // Together with the check on the last entry, this leaves room for CutChicken alone before
    // CuttingDone.
    EXPECT_EQ(std::count(cutting.begin(), cutting.end(), "CutChicken"),
              static_cast<long>(cutting.size()) - 1);
    EXPECT_EQ(cutting.back(), "CuttingDone");
    world.StepSeconds(3);
    EXPECT_EQ(Heard(), Names{});  // the loop stopped with the cut
    kitchen.Tap("CounterTop 3");
    EXPECT_EQ(Heard(), Names{"PutDownKnife"});

    kitchen.TakeInHand("Chicken");
    kitchen.Tap("Pan");
    EXPECT_EQ(Heard(), (Names{"PickUpChicken", "PutDownChicken"}));
    EXPECT_FALSE(Frying());  // the stove is off
    kitchen.Tap("Stove", {0.0f, -1.5f});
    ASSERT_TRUE(KitchenDriver::Get<Stove>("Stove").turnedOn);
    EXPECT_EQ(Heard(), (Names{"StoveOnOff", "FryingLoop"}));
    EXPECT_FLOAT_EQ(LastVolume("StoveOnOff"), 0.4f);
    EXPECT_TRUE(Frying());
    kitchen.Tap("Stove", {0.0f, -1.5f});
    // Switching off starts no new frying clip; the loop that was running has to stop.
    EXPECT_EQ(Heard(), Names{"StoveOnOff"});
    EXPECT_FALSE(Frying());
}

TEST_F(KitchenAudioScene, SinkThermometerTrashAndDropRows) {
    OpenKitchen();
    auto& sink = KitchenDriver::Get<Sink>("Sink");
    auto& chicken = KitchenDriver::Get<Chicken>("Chicken");
    Heard();

    WaterInSink filled;
    filled.WaterAdded = true;
    Raise(filled);
    Raise(WaterInSink{});
    EXPECT_EQ(Heard(), (Names{"SinkFillWater", "SinkEmptyWater"}));
    EXPECT_FLOAT_EQ(LastVolume("SinkEmptyWater"), 0.5f);

    struct Case {
        bool water;
        Names heard;
    };
    for (const auto& c :
         std::vector<Case>{{false, {"PlaceInSink"}}, {true, {"PlaceInSink", "SinkWaterSplash"}}}) {
        // The flag is set directly, without an event, so no fill or empty clip gets into the list.
        sink.waterFilled = c.water;
        PutDownObjectFromHand intoSink;
        intoSink.putDownObject = &chicken;
        intoSink.newPosition = static_cast<IHasInventory*>(&sink);
        Raise(intoSink);
        EXPECT_EQ(Heard(), c.heard) << "water " << c.water;  // no put-down clip in the sink
        EXPECT_FLOAT_EQ(LastVolume("PlaceInSink"), c.water ? 0.2f : 0.6f);
    }

    ThermometerEvent in;
    in.beingAdded = true;
    Raise(in);
    Raise(ThermometerEvent{});
    // The log is read once after both events, so the combined order of the four clips is what
    // counts.
    EXPECT_EQ(Heard(), (Names{"ThermometerIn", "ThermometerOut", "ThermometerOut", "ThermometerIn"}));

    ObjectThrownOut trash;
    trash.ThrownOutObject = &chicken;
    Raise(trash);
    EXPECT_EQ(Heard(), Names{"Trash"});
    EXPECT_FLOAT_EQ(LastVolume("Trash"), 0.6f);
    world.StepSeconds(0.6);
    EXPECT_EQ(Heard(), Names{"MumbleArgh"});  // half a second later

    ObjectInHandFallsToFloor drop;
    drop.droppedObject = &chicken;
    Raise(drop);
    // Long enough for the delayed clips too; they are counted rather than listed, so their order
    // is left open.
    world.StepSeconds(3);
    auto heard = Heard();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "CuttingWoosh"), 2);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "MumbleArgh"), 1);
}

TEST_F(KitchenAudioScene, APutDownIntoAPanOnAHotStoveStartsTheFryingAndPickingThePanUpStopsIt) {
    OpenKitchen();
    auto& pan = KitchenDriver::Get<Pan>("Pan");
    auto& stove = KitchenDriver::Get<Stove>("Stove");
    ASSERT_TRUE(pan.PanIsOnStove);
    stove.turnedOn = true;
    PutDownObjectFromHand intoPan;
    intoPan.putDownObject = &KitchenDriver::Get<MoveAbleObject>("Knife");  // any object
    intoPan.newPosition = static_cast<IHasInventory*>(&pan);
    Raise(intoPan);
    EXPECT_TRUE(Frying());
    PickUpMoveableObject pickPan;
    pickPan.mo = &pan;
    // Clears the clips of the put-down, so that the next list holds the pick-up alone.
    Heard();
    Raise(pickPan);
    EXPECT_EQ(Heard(), Names{"PickUpPan"});
    // The stove is still turned on here: lifting the pan is enough to end the loop.
    EXPECT_FALSE(Frying());
}

}  // namespace
}  // namespace kitchen_scene_test
