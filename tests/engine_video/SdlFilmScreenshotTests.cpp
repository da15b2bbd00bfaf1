// The desktop backend showing a film: FFmpeg's pictures as SDL textures, drawn by a VideoImage
// on an overlay canvas, read back from the screenshot.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/async/FrameLoop.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/render/Picture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "engine/video/VideoImage.h"
#include "tests/engine_video/VideoFixture.h"

namespace video_test {
namespace {

SDL_Color PixelAt(SDL_Surface* rgba, int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(SdlFilm, TheFilmsPictureIsDrawnLetterboxedInTheFrame) {
    engine::Application::ResetFacts();
    engine::Picture::ResetForTests();
    engine::VideoEngine::Reset();
    engine::Resources::SetStreamingAssetsPath(DataFolder());
    test_support::TestWorld world;
    auto dir = std::filesystem::path(VELMORA_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(dir);
    std::string file = (dir / "film_offscreen.png").string();
    std::filesystem::remove(file);

    engine::BackendOptions options;
    options.screenshot = file;
    options.frames = 240;
    options.width = 640;
    options.height = 480;
    options.offscreen = true;
    int rc = engine::SdlBackend::Run(options, [] {
        auto* canvasObject = engine::SceneObject::Create("Canvas");
        auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
        canvas->UpdateLayout();
        auto* screen = engine::ui::UIBuilder::CreateStretched("Screen", canvasObject->transform());
        auto* player = screen->gameObject()->AddComponent<engine::VideoPlayer>();
        player->SetUrl("quadrants.mp4");
        player->Prepare();  // not playing: the first picture stays
        screen->gameObject()->AddComponent<engine::VideoImage>()->videoPlayer = player;
        // On a loaded machine the decode thread may need longer than the frames take to draw:
        // until the first picture is there, each frame waits a little (at most ~5 s in all).
        engine::FrameLoop::Add(engine::FramePhase::Cleanup, [player] {
            if (!player->texture()) SDL_Delay(20);
        });
    });
    engine::Resources::SetStreamingAssetsPath({});
    engine::VideoEngine::Reset();
    engine::Device::ResetFacts();
    if (rc == engine::SdlBackend::kCannotStart) GTEST_SKIP() << "SDL cannot start here";
    ASSERT_EQ(rc, engine::SdlBackend::kOk);

    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << file;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    ASSERT_EQ(rgba->w, 640);
    // A 16:9 film in a 4:3 frame: 640 x 360 in the middle, bars of 60 pixels above and below.
    struct Probe {
        const char* what;
        int x, y;
        Rgb colour;
    };
    for (const Probe& p : std::vector<Probe>{
             {"top-left quadrant", 160, 60 + 90, kQuadrants[0][0]},
             {"top-right quadrant", 480, 60 + 90, kQuadrants[0][1]},
             {"bottom-left quadrant", 160, 60 + 270, kQuadrants[0][2]},
             {"bottom-right quadrant", 480, 60 + 270, kQuadrants[0][3]},
         }) {
        SDL_Color c = PixelAt(rgba, p.x, p.y);
        EXPECT_NEAR(c.r, p.colour.r, 24) << p.what;
        EXPECT_NEAR(c.g, p.colour.g, 24) << p.what;
        EXPECT_NEAR(c.b, p.colour.b, 24) << p.what;
    }
    // The bars show what is behind the film (the cleared frame), not the film.
    SDL_Color bar = PixelAt(rgba, 320, 20), white = {255, 255, 255, 255};
    EXPECT_FALSE(bar.r == white.r && bar.g == white.g && bar.b == white.b);
    SDL_Color red = PixelAt(rgba, 160, 20);
    EXPECT_FALSE(red.r > 200 && red.g < 60 && red.b < 60) << "the film spills into the bar";
    SDL_FreeSurface(rgba);
}

}  // namespace
}  // namespace video_test
