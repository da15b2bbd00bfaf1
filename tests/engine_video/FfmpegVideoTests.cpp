// The desktop decoder on the test film: pictures at their times, seeks, the end, failures, and
// the sound in the mixer.
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "engine/video/FfmpegVideoDecoder.h"
#include "engine/video/VideoImage.h"
#include "tests/engine_video/VideoFixture.h"

namespace video_test {
namespace {

using engine::VideoState;

// Mixes every frame's sound into memory, as a device would hear it.
class CapturingOutput : public engine::AudioOutput {
public:
    static constexpr int kRate = 48000;
    std::vector<float> mix;  // interleaved stereo

    std::string_view name() const override { return "capture"; }
    // Turns elapsed time into whole sample frames and carries the fraction over, so the capture
    // does not drift from the clock. A step of 1/70 s is 685.7 frames: 685 are rendered now, and
    // the 0.7 left over makes it 686 next time.
    void Pump(double seconds) override {
        owed_ += seconds * kRate;
        auto frames = static_cast<long>(owed_);
        owed_ -= static_cast<double>(frames);
        // Two floats a frame, starting as silence; Render is given the count of frames, not of
        // floats.
        std::vector<float> part(static_cast<std::size_t>(frames) * 2);
        engine::AudioEngine::Render(part.data(), frames, kRate);
        mix.insert(mix.end(), part.begin(), part.end());
    }

private:
    // Frames due but not yet rendered; below 1 between calls.
    double owed_ = 0.0;
};

class FfmpegVideoTest : public VideoTest {
protected:
    // The decoder is set before a test body runs, so the players made there use the real one.
    FfmpegVideoTest() { engine::VideoEngine::SetDecoder(std::make_shared<engine::FfmpegVideoDecoder>()); }

    // The colour at the middle of a quadrant (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right).
    static Rgb At(const engine::Image& image, int quadrant) {
        // For quadrant 3 of a 64 x 36 picture, x = 32 + 16 = 48 and y = 18 + 9 = 27. Row 0 is the
        // top, and pixels are four bytes each with no padding between rows.
        int x = (quadrant % 2) * image.width / 2 + image.width / 4;
        int y = (quadrant / 2) * image.height / 2 + image.height / 4;
        const auto* p = &image.rgba[static_cast<std::size_t>((y * image.width + x) * 4)];
        return {p[0], p[1], p[2]};
    }
    // True when all four quadrants have the colours of the given second of the test film. A
    // picture that has not arrived yet is just false, so this can be polled. The second indexes
    // kQuadrants unchecked. Each channel may be off by 24, since decoded colours need not match
    // exactly.
    static bool Shows(const engine::VideoPlayer& player, int second) {
        const engine::Image* image = player.pixels();
        if (!image || image->width != 64 || image->height != 36) return false;
        for (int q = 0; q < 4; ++q) {
            Rgb got = At(*image, q),
                want = kQuadrants[static_cast<std::size_t>(second)][static_cast<std::size_t>(q)];
            if (std::abs(got.r - want.r) > 24 || std::abs(got.g - want.g) > 24 ||
                std::abs(got.b - want.b) > 24)
                return false;
        }
        return true;
    }
};

TEST_F(FfmpegVideoTest, PreparesOffTheFrameAndShowsTheFirstPicture) {
    auto* player = Player();
    player->Prepare();
    // Read before any frame is stepped: Prepare has to return while the file is still being
    // opened.
    EXPECT_EQ(player->state(), VideoState::Preparing);
    ASSERT_TRUE(StepUntilReal([&] { return player->isPrepared(); }));
    // 50 frames at 25 a second make the length of 2 seconds below.
    EXPECT_EQ(player->frameCount(), 50);
    EXPECT_DOUBLE_EQ(player->frameRate(), 25.0);
    EXPECT_NEAR(player->length(), 2.0, 1e-3);
    ASSERT_TRUE(StepUntilReal([&] { return Shows(*player, 0); }));
    EXPECT_TRUE(player->texture());
    EXPECT_EQ(player->textureInfo().width, 64);
    // Preparing and showing the first picture must not start the clock.
    EXPECT_EQ(player->time(), 0.0);
}

TEST_F(FfmpegVideoTest, PicturesFollowTheFilmsClockToTheEnd) {
    auto* player = Player();
    int ends = 0;
    player->loopPointReached.Add([&] { ++ends; });
    player->Play();
    // 0.5 and 1.5 lie in the middle of the film's two seconds, well away from the change of
    // colours at 1.0, so a few frames of delay before the pause do not alter which picture is
    // expected.
    ASSERT_TRUE(StepUntilReal([&] { return player->time() >= 0.5; }));
    // Paused, the clock stands and the picture due at it arrives.
    player->Pause();
    EXPECT_TRUE(StepUntilReal([&] { return Shows(*player, 0); }));
    player->Play();
    ASSERT_TRUE(StepUntilReal([&] { return player->time() >= 1.5; }));
    player->Pause();
    EXPECT_TRUE(StepUntilReal([&] { return Shows(*player, 1); }));
    player->Play();
    ASSERT_TRUE(StepUntilReal([&] { return ends > 0; }));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->frame(), 49);
    EXPECT_TRUE(Shows(*player, 1));
    // Further frames at the end must not raise the notice again.
    world.StepFrames(10);
    EXPECT_EQ(ends, 1);

    // Play after the end starts again: the decoder comes back from its end to the first picture.
    player->Play();
    ASSERT_TRUE(StepUntilReal([&] { return player->time() >= 0.3; }));
    player->Pause();
    // The wait above would also succeed at once if the clock had stayed at the end, so this upper
    // bound is what proves that it started again from zero.
    EXPECT_LT(player->time(), 0.5);
    EXPECT_TRUE(StepUntilReal([&] { return Shows(*player, 0); }));
    EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0);
}

TEST_F(FfmpegVideoTest, SeeksShowThePictureOfTheNewTime) {
    auto* player = Player();
    Prepared(*player);
    // Time is frame / 25, so 37 is 1.48 s and 5 is 0.2 s. The order jumps both back and forward,
    // and 24 (0.96 s) and 25 (1.0 s) sit on either side of the colour change, where landing one
    // frame off would show.
    for (auto [frame, second] :
         std::vector<std::pair<int, int>>{{37, 1}, {5, 0}, {49, 1}, {24, 0}, {25, 1}}) {
        player->SetFrame(frame);
        // The new frame number is reported at once, while its picture may still be on the way.
        EXPECT_EQ(player->frame(), frame);
        EXPECT_TRUE(StepUntilReal([&] { return Shows(*player, second); })) << "frame " << frame;
    }
    // A seek while it plays goes on playing from there.
    player->Play();
    player->SetFrame(30);
    world.StepFrames(6);
    EXPECT_TRUE(player->isPlaying());
    // Frame 30 is 1.2 s, and the six steps add 0.1 s.
    EXPECT_NEAR(player->time(), 1.3, 0.02);
}

TEST_F(FfmpegVideoTest, ReleasedPictureComesBackWithPlay) {
    auto* player = Player();
    Prepared(*player);
    ASSERT_TRUE(StepUntilReal([&] { return Shows(*player, 0); }));
    player->Stop();
    player->ReleaseTexture();
    EXPECT_FALSE(player->texture());
    EXPECT_EQ(player->pixels(), nullptr);
    // Stepping alone must not bring the picture back; only the Play below does.
    world.StepFrames(5);
    EXPECT_FALSE(player->texture());
    player->Play();
    EXPECT_TRUE(StepUntilReal([&] { return static_cast<bool>(player->texture()); }));
}

TEST_F(FfmpegVideoTest, AMissingOrCorruptFileFailsWithOneLineNamingIt) {
    auto folder = std::filesystem::path(VELMORA_BINARY_DIR) / "test-data/engine_video_tests";
    std::filesystem::create_directories(folder);
    auto corrupt = folder / "FfmpegCorrupt.mp4";
    {
        // The block closes the stream, so all bytes are written before a player opens the file.
        std::ofstream out(corrupt, std::ios::binary);
        out << std::string(4096, '\x17') << "not a film at all";
    }
    auto cut = folder / "FfmpegCut.mp4";
    std::filesystem::copy_file(TestFilm(), cut, std::filesystem::copy_options::overwrite_existing);
    // Keeps the real beginning of a film and drops the rest, which fails differently from a file
    // that was never a film. The copy above overwrites, because an earlier run may have left its
    // file here.
    std::filesystem::resize_file(cut, 600);

    for (const auto& url : {std::string("Missing.mp4"), corrupt.string(), cut.string()}) {
        // Each file gets an empty log, so the single line counted below belongs to it.
        log.Clear();
        auto* player = Player(url);
        player->Play();
        EXPECT_TRUE(StepUntilReal([&] { return player->state() == VideoState::Failed; })) << url;
        // A player that tried again or reported its failure every frame would add lines here.
        world.StepFrames(3);
        EXPECT_FALSE(player->isPlaying()) << url;
        EXPECT_FALSE(player->texture()) << url;
        // Has to stop the test on a mismatch, because the message below reads the first line.
        ASSERT_EQ(log.lines().size(), 1u) << url;
        EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, std::filesystem::path(url).filename().string()))
            << log.lines()[0].text;
    }
}

TEST_F(FfmpegVideoTest, VideoImageDrawsThePictureLetterboxedOnACanvas) {
    engine::RenderPipeline::Install();
    engine::Device::SetScreen(1000, 1000, 96.0f);
    auto* canvas = world.CreateWith<engine::ui::Canvas>("Canvas");
    canvas->UpdateLayout();
    auto* screen = engine::ui::UIBuilder::CreateStretched("Screen", canvas->transform());
    auto* player = screen->gameObject()->AddComponent<engine::VideoPlayer>();
    player->SetUrl("quadrants.mp4");
    auto* image = screen->gameObject()->AddComponent<engine::VideoImage>();
    image->videoPlayer = player;
    world.StepFrames(2);
    EXPECT_TRUE(engine::RenderPipeline::LastDrawList().empty()) << "nothing before the film has a picture";

    player->Play();
    ASSERT_TRUE(StepUntilReal([&] { return static_cast<bool>(player->texture()); }));
    world.StepFrames(1);
    // Points into the pipeline's own list, so no frame may be stepped until the checks on it are
    // done.
    const engine::DrawCommand* drawn = nullptr;
    for (const auto& c : engine::RenderPipeline::LastDrawList())
        if (c.kind == engine::DrawKind::Sprite) drawn = &c;
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->texture, player->texture());
    // A 16:9 film on a square screen: full width, bars above and below.
    EXPECT_NEAR(drawn->size.x, 1000.0f, 0.5f);
    // The test film is 64 x 36: 1000 * 36 / 64 = 562.5.
    EXPECT_NEAR(drawn->size.y, 562.5f, 0.5f);
    engine::Device::ResetFacts();
}

// Zero crossings per second of the left channel.
double Frequency(const std::vector<float>& mix, std::size_t from, std::size_t frames) {
    int crossings = 0;
    // Starts one frame in, since each sample is compared with the one before it. Index 2 * i is
    // the left sample of frame i, and zero counts as positive.
    for (std::size_t i = from + 1; i < from + frames; ++i)
        if ((mix[2 * (i - 1)] < 0.0f) != (mix[2 * i] < 0.0f)) ++crossings;
    // A tone crosses zero twice a cycle, so 880 crossings in 48000 frames are 440 Hz.
    return crossings / 2.0 / (static_cast<double>(frames) / CapturingOutput::kRate);
}

// Root mean square of the left channel. The range must not be empty: 0 / 0 is NaN, which fails the
// comparisons made with it, so a silence check cannot pass on nothing captured.
double Rms(const std::vector<float>& mix, std::size_t from, std::size_t frames) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + frames; ++i) sum += mix[2 * i] * mix[2 * i];
    return std::sqrt(sum / static_cast<double>(frames));
}

TEST_F(FfmpegVideoTest, TheSoundPlaysInTheMixerAtItsGroupsLevel) {
    auto output = std::make_shared<CapturingOutput>();
    engine::AudioEngine::SetOutput(output);
    auto* player = Player();
    player->audioGroup = "music";
    Prepared(*player);
    // Let the decode thread fill its sound before the clock runs.
    for (int i = 0; i < 100; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The mix is interleaved stereo, so half its size is the position in frames. Each check below
    // notes this position first and measures only what was added after it.
    std::size_t before = output->mix.size() / 2;
    world.StepFrames(10);  // not playing: silence
    EXPECT_EQ(Rms(output->mix, before, output->mix.size() / 2 - before), 0.0);

    player->Play();
    std::size_t start = output->mix.size() / 2;
    ASSERT_TRUE(StepUntilReal([&] { return player->time() >= 1.0; }));
    std::size_t heard = output->mix.size() / 2 - start;
    // One second is about 48000 frames. The lower bound allows for some slack and also keeps the
    // unsigned heard - 4800 below from wrapping round.
    ASSERT_GT(heard, 40000u);
    // The tone's amplitude is 1/8 (RMS 0.088), and the music group's default level is below 0 dB.
    EXPECT_GT(Rms(output->mix, start + 4800, heard - 4800), 0.04);
    EXPECT_NEAR(Frequency(output->mix, start + 4800, heard - 4800), 440.0, 10.0);

    // The music group's level applies to it; the effects group's does not.
    engine::AudioMixer::Master().SetFloat("SFXLevel", engine::AudioMixer::kSilentDb);
    std::size_t louder = output->mix.size() / 2;
    world.StepFrames(10);
    EXPECT_GT(Rms(output->mix, louder, output->mix.size() / 2 - louder), 0.04);
    engine::AudioMixer::Master().SetFloat("MusicLevel", engine::AudioMixer::kSilentDb);
    std::size_t muted = output->mix.size() / 2;
    world.StepFrames(10);
    EXPECT_LT(Rms(output->mix, muted, output->mix.size() / 2 - muted), 0.001);
    engine::AudioEngine::Reset();
}

// A film the game ships, played to its end: its length and frame count as the films' manifest
// lists them, the title card's colour in the first second, sound in the mixer, one end notice.
TEST_F(FfmpegVideoTest, AShippedFilmPlaysToItsEndWithPictureAndSound) {
    const auto streaming = std::filesystem::path(VELMORA_SOURCE_DIR) / "resources/streaming";
    // Parsing throws on a missing or broken manifest, and at() on a missing key, so either one
    // fails the test instead of comparing with defaults.
    const auto manifest = nlohmann::json::parse(std::ifstream(streaming / "manifest.json"));
    const auto& facts = manifest.at("films").at("Reminders1.mp4");
    auto output = std::make_shared<CapturingOutput>();
    engine::AudioEngine::SetOutput(output);
    auto* player = Player((streaming / "Reminders1.mp4").string());
    int ends = 0;
    player->loopPointReached.Add([&] { ++ends; });
    Prepared(*player);
    ASSERT_EQ(player->state(), VideoState::Ready);
    EXPECT_EQ(player->frameCount(), facts.at("frames").get<std::int64_t>());
    EXPECT_NEAR(player->length(), facts.at("seconds").get<double>(), 0.05);
    player->Play();
    // Stops inside the first second, while the title card is due, and the pause keeps it due until
    // its picture arrives.
    ASSERT_TRUE(StepUntilReal([&] { return player->time() >= 0.5; }));
    player->Pause();
    // The title card's light mint (#d0fef6) in the top-left corner.
    ASSERT_TRUE(StepUntilReal([&] {
        // Polled until a picture of the listed width is there. The sample is 20 pixels in from the
        // left and from the top, and the bytes are promoted to int, so the differences can be
        // negative.
        const engine::Image* image = player->pixels();
        if (!image || image->width != facts.at("width").get<int>()) return false;
        const auto* p = &image->rgba[static_cast<std::size_t>((20 * image->width + 20) * 4)];
        return std::abs(p[0] - 0xd0) < 16 && std::abs(p[1] - 0xfe) < 16 && std::abs(p[2] - 0xf6) < 16;
    }));
    const std::size_t start = output->mix.size() / 2;
    player->Play();
    // One wait may give up before a longer film is over, so up to four are made. Their results are
    // not checked here; the count of notices below decides.
    for (int i = 0; i < 4 && ends == 0; ++i) StepUntilReal([&] { return ends > 0; });
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->frame(), player->frameCount() - 1);
    // Averaged over everything after the pause, quiet passages included, hence a much lower bound
    // than for the steady test tone.
    EXPECT_GT(Rms(output->mix, start, output->mix.size() / 2 - start), 0.005) << "music and narration";
    EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0);
    engine::AudioEngine::Reset();
}

}  // namespace
}  // namespace video_test
