// The headless decoder (the empty video slot) and the player's own behaviour on top of it.
#include <fstream>

#include "engine/ui/RectTransform.h"
#include "engine/video/VideoImage.h"
#include "tests/engine_video/VideoFixture.h"

namespace video_test {
namespace {

using engine::VideoState;

// Prepare only asks for the film. Until a frame has been stepped the player stays in Preparing,
// and its frame count and length read as zero. The 50 frames at 25 a second then give the length
// of 2.0 s.
TEST_F(VideoTest, HeadlessPlayerReadsTheFilmAfterAPreparingFrame) {
    auto* player = Player();
    EXPECT_EQ(player->state(), VideoState::Empty);
    player->Prepare();
    EXPECT_EQ(player->state(), VideoState::Preparing);
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->frameCount(), 0);
    EXPECT_EQ(player->length(), 0.0);
    world.StepFrames(1);
    ASSERT_TRUE(player->isPrepared());
    EXPECT_EQ(player->frameCount(), 50);
    EXPECT_DOUBLE_EQ(player->frameRate(), 25.0);
    EXPECT_NEAR(player->length(), 2.0, 1e-3);
    EXPECT_EQ(player->width(), 64);
    EXPECT_EQ(player->height(), 36);
    // The headless decoder reports a film's facts but delivers no pictures, so the texture stays
    // empty even when prepared.
    EXPECT_FALSE(player->texture());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(VideoTest, PlaysByFrameTimeToTheEndAndNotifiesOnce) {
    auto* player = Player();
    int ends = 0;
    player->loopPointReached.Add([&] { ++ends; });
    // Play on an unprepared player counts as playing at once, so isPlaying is already true while
    // the film is still being opened.
    player->Play();  // prepares first, and starts when ready
    EXPECT_TRUE(player->isPlaying());
    world.StepFrames(1);
    ASSERT_TRUE(player->isPrepared());
    EXPECT_TRUE(player->isPlaying());
    world.StepSeconds(1.0);
    EXPECT_NEAR(player->time(), 1.0, 0.05);
    // The frame is the time multiplied by the rate and cut down to a whole number: 1.01 s gives
    // 25.25, so frame 25.
    EXPECT_EQ(player->frame(), static_cast<std::int64_t>(player->time() * 25.0));

    EXPECT_TRUE(world.StepUntil([&] { return !player->isPlaying(); }, 200));
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(player->time(), 2.0, 1e-3);
    // At the end the time rests at 2.0 s, which would compute as frame 50. The frame stays at 49,
    // the last valid index of 50 frames.
    EXPECT_EQ(player->frame(), 49);
    // Half a second spent standing at the end must not raise the event a second time.
    world.StepSeconds(0.5);
    EXPECT_EQ(ends, 1);

    // Play after the end starts again from the beginning.
    player->Play();
    world.StepFrames(2);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_LT(player->time(), 0.1);
    EXPECT_TRUE(world.StepUntil([&] { return !player->isPlaying(); }, 200));
    // The same listener is still registered, so the second run through the film brings the count
    // to 2.
    EXPECT_EQ(ends, 2);
}

TEST_F(VideoTest, PauseStopAndSeek) {
    auto* player = Player();
    Prepared(*player);
    player->Play();
    world.StepSeconds(0.5);
    player->Pause();
    double paused = player->time();
    world.StepSeconds(0.5);
    // Compared exactly, because a paused film must not move by even one frame's time.
    EXPECT_EQ(player->time(), paused);
    EXPECT_FALSE(player->isPlaying());

    player->SetFrame(30);
    EXPECT_EQ(player->frame(), 30);
    // 30 frames at 25 a second are 1.2 s.
    EXPECT_NEAR(player->time(), 1.2, 1e-9);
    player->SetFrame(500);  // clamped to the last frame
    EXPECT_EQ(player->frame(), 49);
    player->SetFrame(-3);
    EXPECT_EQ(player->frame(), 0);

    // Stop is tried from the middle of the film, so that the return to frame 0 can be seen. Unlike
    // SetUrl, it keeps the film open and prepared.
    player->SetFrame(40);
    player->Play();
    world.StepFrames(3);
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->frame(), 0);
    EXPECT_EQ(player->time(), 0.0);
    EXPECT_TRUE(player->isPrepared());
}

// While the film is being prepared its frame count is still 0, so the wanted frame has to be kept
// and applied once the film is ready, not clamped against that 0.
TEST_F(VideoTest, ASeekBeforeTheFilmIsReadyAppliesWhenItIs) {
    auto* player = Player();
    player->Prepare();
    player->SetFrame(25);
    world.StepFrames(1);
    ASSERT_TRUE(player->isPrepared());
    EXPECT_EQ(player->frame(), 25);
}

TEST_F(VideoTest, AMissingOrCorruptFileFailsWithOneLineNamingIt) {
    auto corrupt = std::filesystem::path(VELMORA_BINARY_DIR) / "test-data/engine_video_tests/Corrupt.mp4";
    std::filesystem::create_directories(corrupt.parent_path());
    {
        // The inner scope closes the stream, so the bytes are on disk before a player opens the
        // file.
        std::ofstream out(corrupt, std::ios::binary);
        out << std::string(4096, '\x17') << "not a film at all";
    }
    // A film cut short after its header: the container no longer holds together.
    auto cut = corrupt.parent_path() / "Cut.mp4";
    // An earlier run may have left its copy behind, and without overwrite_existing copy_file would
    // throw.
    std::filesystem::copy_file(TestFilm(), cut, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(cut, 600);

    // Each round clears the log and makes a new player. The earlier players stay in the world, so
    // they must also keep quiet for the count of one line to hold.
    for (const auto& url : {std::string("Missing.mp4"), corrupt.string(), cut.string()}) {
        log.Clear();
        auto* player = Player(url);
        int ends = 0;
        player->loopPointReached.Add([&] { ++ends; });
        player->Play();
        world.StepFrames(5);
        EXPECT_EQ(player->state(), VideoState::Failed) << url;
        EXPECT_FALSE(player->isPlaying()) << url;
        EXPECT_FALSE(player->isPrepared()) << url;
        EXPECT_EQ(player->frameCount(), 0) << url;
        // Asking a failed player to play again must neither report a second error nor raise the
        // end event. The checks below cover both attempts.
        player->Play();
        world.StepFrames(2);
        EXPECT_EQ(ends, 0) << url;
        // A fatal check, because the message further down reads the first log line.
        ASSERT_EQ(log.Count(engine::LogSeverity::Error), 1) << url;
        EXPECT_EQ(log.lines().size(), 1u) << url;
        EXPECT_TRUE(log.Contains(std::filesystem::path(url).filename().string())) << log.lines()[0].text;
    }
}

// A bare name is joined to the streaming folder, while a full path and a web address are kept as
// they are. The location is known without preparing the film.
TEST_F(VideoTest, AddressesResolveAgainstTheStreamingFolder) {
    auto* player = Player("quadrants.mp4");
    EXPECT_EQ(player->location(), (DataFolder() / "quadrants.mp4").string());
    player->SetUrl(TestFilm().string());
    EXPECT_EQ(player->location(), TestFilm().string());
    player->SetUrl("https://example.org/films/a.mp4");
    EXPECT_EQ(player->location(), "https://example.org/films/a.mp4");

    // An empty path brings back the default folder under the resource root.
    engine::Resources::SetStreamingAssetsPath({});
    EXPECT_EQ(engine::Resources::StreamingAssetsPath(), engine::Resources::Root() / "streaming");
}

// A new address closes the current film and ends playback at once. The new film is not opened by
// this, so Other.mp4 is never looked for here.
TEST_F(VideoTest, SetUrlDropsTheOpenFilm) {
    auto* player = Player();
    Prepared(*player);
    player->Play();
    player->SetUrl("Other.mp4");
    EXPECT_EQ(player->state(), VideoState::Empty);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->frameCount(), 0);
}

TEST_F(VideoTest, VideoImageLetterboxesToTheFilm) {
    auto* player = Player();
    // The picture's proportions come from the film's 64 x 36, so the film has to be read first.
    Prepared(*player);
    auto* image = world.CreateWith<engine::VideoImage>("Screen");
    image->videoPlayer = player;
    auto* rect = image->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    struct Case {
        float width, height;
        engine::RectF expected;  // centred on the pivot (0.5, 0.5)
    };
    // The smaller of the two scales wins. A width of 320 allows a height of 320 * 36 / 64 = 180,
    // and a height of 180 allows a width of 320, so the first two panels give the same picture.
    for (const auto& c : std::vector<Case>{
             {320, 360, {-160, -90, 320, 180}},  // tall panel: bars above and below
             {800, 180, {-160, -90, 320, 180}},  // wide panel: bars left and right
             {640, 360, {-320, -180, 640, 360}},
         }) {
        rect->SetSizeDelta({c.width, c.height});
        auto r = image->drawnRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.width << "x" << c.height;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.width << "x" << c.height;
        EXPECT_NEAR(r.width, c.expected.width, 1e-3) << c.width << "x" << c.height;
        EXPECT_NEAR(r.height, c.expected.height, 1e-3) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace video_test
