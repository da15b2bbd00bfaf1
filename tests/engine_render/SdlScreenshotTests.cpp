/*
 * The tests run the SDL backend for a few frames, have it save a screenshot and read the PNG back
 * to compare pixels with positions and colours worked out from the scene. Shoot takes a function
 * that builds the scene and runs it offscreen or in a hidden window, as the test parameter says.
 * Its return code must be looked at before the file, since a machine without a display or a
 * working SDL leads to a skip. The kitchen sheet is mainly for the eye and checks just the log and
 * the width.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/input/InputEvents.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/PngHeader.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Text as the UI will hand it over: screen-space runs after every camera.
class TextOverlay : public DrawSource {
public:
    struct Run {
        std::string text;
        Vector2 baseline;
        float size;
        Color color;
        bool bold;
    };
    std::vector<Run> runs;
    std::vector<DrawCommand> commands;
    // The members are copied into the list, not moved, because the same overlay is collected again
    // for later frames. The commands go in before the text, so text added by the same overlay
    // comes after its meshes.
    void CollectOverlay(Vector2, DrawList& out) override {
        for (auto& c : commands) out.Add(c);
        for (auto& r : runs) {
            DrawCommand c;
            c.kind = DrawKind::Text;
            c.text = r.text;
            c.font = "fonts/DejaVuSans";
            c.fontSize = r.size;
            c.bold = r.bold;
            c.color = r.color;
            // The command has no separate field for the baseline here: the position travels as a
            // translation, in pixels from the bottom left of the screen.
            c.transform = Affine2D::Translate(r.baseline);
            out.Add(std::move(c));
        }
    }
};

std::string OutputPath(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(VELMORA_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Rows are stored top first, four bytes a pixel, with no padding between them. A picture that
// could not be read has width 0 and no bytes.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // (x, y) in engine screen space: origin bottom left.
    SDL_Color At(int x, int y) const {
        // Flips y, because the stored rows start at the top: in a 360-high picture y = 5 is row
        // 354. The caller must keep x and y inside the picture, so the tests assert its width
        // first.
        int row = height - 1 - y;
        const std::uint8_t* p = &rgba[static_cast<std::size_t>((row * width + x) * 4)];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Returns an empty picture when the file can't be loaded or converted; callers notice by the
// width.
Pixels ReadPng(const std::string& file) {
    Pixels px;
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return px;
    // RGBA32 means the bytes lie in memory as red, green, blue, alpha on either byte order, which
    // is what At reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return px;
    px.width = rgba->w;
    px.height = rgba->h;
    px.rgba.resize(static_cast<std::size_t>(rgba->w * rgba->h * 4));
    // Copied row by row because a surface's pitch may be larger than width * 4; one single copy
    // would then shear the picture.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&px.rgba[static_cast<std::size_t>(y * rgba->w * 4)],
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w * 4));
    SDL_FreeSurface(rgba);
    return px;
}

// Compares each channel by itself and ignores alpha. With the default tolerance a red of 230
// accepts 220 to 240.
bool Near(SDL_Color c, int r, int g, int b, int tolerance = 10) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

std::string Show(SDL_Color c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The white picture is one unit wide, so the scale is also the side length in units: size 4
// reaches 2 units each way from `at`.
SpriteRenderer* Square(const char* name, Vector2 at, float size, Color color, MaskInteraction mask) {
    auto* s = SceneObject::Create(name)->AddComponent<SpriteRenderer>();
    s->sprite = Picture::White();
    s->color = color;
    s->maskInteraction = mask;
    s->transform()->SetPosition({at.x, at.y, 0});
    s->transform()->SetLocalScale({size, size, 1});
    return s;
}

void MaskAt(const char* name, Vector2 at, float size) {
    auto* m = SceneObject::Create(name)->AddComponent<SpriteMask>();
    m->sprite = Picture::White();
    m->transform()->SetPosition({at.x, at.y, 0});
    m->transform()->SetLocalScale({size, size, 1});
}

// The parameter is true for the offscreen mode and false for the hidden window.
class SdlScreenshot : public ::testing::TestWithParam<bool> {
protected:
    SdlScreenshot() {
        RenderComponents::Register();
        Application::ResetFacts();
        Picture::ResetForTests();
    }
    ~SdlScreenshot() override { Device::ResetFacts(); }

    // Runs the backend for `frames` with `build` as the start; skips when SDL cannot start here.
    int Shoot(const std::string& file, int frames, const char* size, const std::function<void()>& build) {
        bool offscreen = GetParam();
        // Only the window mode needs a display, given by either the X11 or the Wayland variable.
        // The -1 returned here is this fixture's own code, which callers test apart from the
        // backend's kCannotStart.
        if (!offscreen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return -1;
        BackendOptions options;
        options.screenshot = file;
        options.frames = frames;
        // "640x360" is read as width 640 and height 360; the count of 2 confirms that both numbers
        // were found.
        EXPECT_EQ(std::sscanf(size, "%dx%d", &options.width, &options.height), 2) << size;
        if (offscreen)
            options.offscreen = true;
        else
            options.hidden = true;
        // Removes the picture of an earlier run, so that a run which writes none can't pass on the
        // old file.
        std::filesystem::remove(file);
        return SdlBackend::Run(options, build);
    }

    test_support::TestWorld world;
    // The pipeline is given this object's address, so a test that adds it as a source must remove
    // it before the fixture goes away.
    TextOverlay overlay;
};

}  // namespace

TEST_P(SdlScreenshot, FrameHasTheSizeAndShowsSpritesMasksLinesAndText) {
    // The two modes write to different names, so neither replaces the other's picture.
    std::string file = OutputPath(GetParam() ? "render_probe_offscreen.png" : "render_probe_window.png");
    int sourceId = 0;
    int rc = Shoot(file, 3, "640x360", [&] {
        // 36 pixels a unit; the centre of the screen is (320, 180).
        auto* cam = SceneObject::Create("Main Camera")->AddComponent<Camera>();
        cam->gameObject()->SetTag("MainCamera");
        // The view is 2 * 5 = 10 units high, and 360 / 10 gives the 36 pixels a unit used by the
        // probes below.
        cam->orthographicSize = 5;
        cam->backgroundColor = Color::FromBytes(10, 20, 30);
        Square("Plain", {-6, 0}, 2, Color::FromBytes(230, 40, 40), MaskInteraction::None);
        // The masks reach 1 unit, or 36 pixels, from their centres, and the sprites over them 2
        // units, or 72 pixels. A probe 54 pixels from the centre therefore lies on the sprite but
        // beyond its mask, and one at the centre lies on both.
        MaskAt("MaskA", {0, 0}, 2);
        Square("Inside", {0, 0}, 4, Color::FromBytes(40, 200, 60), MaskInteraction::VisibleInsideMask);
        MaskAt("MaskB", {6, 0}, 2);
        Square("Outside", {6, 0}, 4, Color::FromBytes(50, 90, 230), MaskInteraction::VisibleOutsideMask);
        auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
        // At y = -4 the line's middle is 4 * 36 = 144 pixels below the centre, at pixel row 36.
        // Its width of 0.5 units covers 18 pixels, so the probe has 9 pixels to spare on either
        // side.
        line->SetPositions({{-8, -4, 0}, {8, -4, 0}});
        line->SetWidth(0.5f);
        line->SetColor(Color::FromBytes(250, 220, 30));
        overlay.runs.push_back({"Velmora", {20, 320}, 28, Color::white(), true});
        DrawCommand triangle;
        triangle.kind = DrawKind::Mesh;
        Color cyan = Color::FromBytes(0, 230, 230);
        // The corners are screen pixels, not world units. The slanted edge follows y = x - 540:
        // the probe (600, 30) lies below it and inside, while (565, 75) lies above it and must
        // show the background.
        triangle.mesh = {{{560, 20}, {}, cyan}, {{620, 20}, {}, cyan}, {{620, 80}, {}, cyan}};
        overlay.commands.push_back(triangle);
        sourceId = RenderPipeline::AddSource(&overlay);
    });
    // Comes before the skips and asserts because those return from the test, which would leave the
    // pipeline with a pointer to a destroyed overlay.
    RenderPipeline::RemoveSource(sourceId);
    if (rc == -1) GTEST_SKIP() << "no display for a window";
    if (rc == SdlBackend::kCannotStart) GTEST_SKIP() << "SDL cannot start here";
    ASSERT_EQ(rc, SdlBackend::kOk);

    auto size = PngHeader::ReadSize(file);
    ASSERT_TRUE(size.has_value()) << file;
    EXPECT_EQ(size->width, 640);
    EXPECT_EQ(size->height, 360);
    Pixels px = ReadPng(file);
    ASSERT_EQ(px.width, 640);

    std::set<std::uint32_t> colours;
    // Packs red, green and blue into one number and leaves alpha out, so pixels that differ in
    // alpha alone count as one colour.
    for (std::size_t i = 0; i < px.rgba.size(); i += 4)
        colours.insert(std::uint32_t{px.rgba[i]} << 16 | std::uint32_t{px.rgba[i + 1]} << 8 | px.rgba[i + 2]);
    // The scene names seven flat colours: the background, three sprites, the line, the mesh and
    // the white text. Passing 8 also takes in-between shades, such as those at the edges of
    // letters.
    EXPECT_GT(colours.size(), 8u) << "the frame is (nearly) uniform";

    struct Probe {
        const char* what;
        int x, y, r, g, b;
    };
    // The x and y offsets are world units times 36: 216 is 6 units and 270 is 7.5, which is 1.5
    // units past the centre of the mask at 6.
    for (const Probe& p : std::vector<Probe>{
             {"background", 5, 5, 10, 20, 30},
             {"plain sprite", 320 - 216, 180, 230, 40, 40},
             {"inside its mask", 320, 180, 40, 200, 60},
             {"inside sprite beyond the mask", 320 + 54, 180, 10, 20, 30},
             {"outside sprite under its mask", 320 + 216, 180, 10, 20, 30},
             {"outside sprite beyond the mask", 320 + 270, 180, 50, 90, 230},
             {"line", 320, 180 - 144, 250, 220, 30},
             {"mesh", 600, 30, 0, 230, 230},
             {"beside the mesh", 565, 75, 10, 20, 30},
         }) {
        SDL_Color c = px.At(p.x, p.y);
        EXPECT_TRUE(Near(c, p.r, p.g, p.b)) << p.what << ": " << Show(c);
    }
    // Searches a box of 120 x 25 pixels just above the text's baseline at (20, 320). The
    // background has red 10 and green 20, so it can't be counted; nothing else in the scene
    // reaches this box.
    int bright = 0;
    for (int y = 320; y < 345; ++y)
        for (int x = 20; x < 140; ++x)
            if (px.At(x, y).r > 200 && px.At(x, y).g > 200) ++bright;
    EXPECT_GT(bright, 100) << "no text drawn";
}

// A picture in four coloured quadrants, turned and mirrored: each quadrant must land where the
// sprite's transform puts it. (A renderer that blits a turned quad as an upright rectangle draws
// a squashed, unturned picture into the turned footprint.)
TEST_P(SdlScreenshot, TurnedSpritesKeepTheirShape) {
    std::string file = OutputPath(GetParam() ? "render_turned_offscreen.png" : "render_turned_window.png");
    struct Case {
        float degrees;
        bool flipX;
        Vector2 at;
    };
    // The picture is 4 x 2 units, so its corners are about 2.24 units from its centre. Centres 5
    // or 6 units apart keep the turned pictures from touching, and all of them stay inside the
    // view. The mirrored case at 90 degrees shows whether the flip comes before the turn, and 30
    // degrees gives a turn that no upright rectangle can imitate.
    const std::vector<Case> cases{
        {0, false, {-6, 2.5f}},    {90, false, {0, 2.5f}}, {180, false, {6, 2.5f}},
        {270, false, {-6, -2.5f}}, {90, true, {0, -2.5f}}, {30, false, {6, -2.5f}},
    };
    // Quadrants of the 40 x 20 picture (10 pixels a unit: 4 x 2 units), by their centres in the
    // sprite's local units.
    struct Quadrant {
        Vector2 centre;
        int r, g, b;
    };
    // The order matters: the pixel loop below picks an entry by its index, 0 and 1 for the top
    // half, 2 and 3 for the bottom.
    const std::vector<Quadrant> quadrants{
        {{-1.0f, 0.5f}, 230, 40, 40},   // top left: red
        {{1.0f, 0.5f}, 40, 200, 60},    // top right: green
        {{-1.0f, -0.5f}, 50, 90, 230},  // bottom left: blue
        {{1.0f, -0.5f}, 250, 220, 30},  // bottom right: yellow
    };
    int rc = Shoot(file, 2, "640x360", [&] {
        auto* cam = SceneObject::Create("Main Camera")->AddComponent<Camera>();
        cam->gameObject()->SetTag("MainCamera");
        cam->orthographicSize = 5;  // 36 pixels a unit
        cam->backgroundColor = Color::FromBytes(10, 20, 30);
        Image image;
        image.width = 40;
        image.height = 20;
        image.rgba.resize(40 * 20 * 4);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                // Image rows count down from the top, so y below 10 is the upper half. For example
                // x = 25, y = 12 gives 2 + 1 = 3, the yellow quadrant at the bottom right.
                const Quadrant& q = quadrants[static_cast<std::size_t>((y < 10 ? 0 : 2) + (x < 20 ? 0 : 1))];
                std::uint8_t* p = &image.rgba[static_cast<std::size_t>((y * 40 + x) * 4)];
                p[0] = static_cast<std::uint8_t>(q.r);
                p[1] = static_cast<std::uint8_t>(q.g);
                p[2] = static_cast<std::uint8_t>(q.b);
                p[3] = 255;
            }
        // The texture is made inside the build function because it comes from the backend of this
        // run. The middle pivot makes the picture turn about its position, and 10 pixels a unit
        // turns 40 x 20 pixels into 4 x 2 units.
        Picture picture = Picture::FromTexture(RenderPipeline::Backend().Textures().CreateTexture(image),
                                               "quadrants", {0.5f, 0.5f}, 10.0f);
        for (const Case& c : cases) {
            auto* s = SceneObject::Create("Turned")->AddComponent<SpriteRenderer>();
            s->sprite = picture;
            s->flipX = c.flipX;
            s->transform()->SetPosition({c.at.x, c.at.y, 0});
            s->transform()->SetRotation(c.degrees);
        }
    });
    if (rc == -1) GTEST_SKIP() << "no display for a window";
    if (rc == SdlBackend::kCannotStart) GTEST_SKIP() << "SDL cannot start here";
    ASSERT_EQ(rc, SdlBackend::kOk);
    Pixels px = ReadPng(file);
    // Must hold before any pixel is sampled, because a failed read leaves no bytes to index.
    ASSERT_EQ(px.width, 640);
    for (const Case& c : cases) {
        float a = c.degrees * 3.14159265f / 180.0f;
        for (const Quadrant& q : quadrants) {
            // The mirror is applied in the sprite's own space, before the turn. Doing it after
            // would move the quadrants elsewhere at 90 degrees.
            Vector2 local{c.flipX ? -q.centre.x : q.centre.x, q.centre.y};
            // A counterclockwise turn about the sprite's position. For the unmirrored 90 degree
            // case at (0, 2.5), red at (-1, 0.5) goes to (-0.5, 1.5), which is pixel (302, 234).
            // With the mirror, at (0, -2.5), it starts from (1, 0.5) and goes to (-0.5, -1.5),
            // pixel (302, 126).
            float wx = c.at.x + local.x * std::cos(a) - local.y * std::sin(a);
            float wy = c.at.y + local.x * std::sin(a) + local.y * std::cos(a);
            int x = static_cast<int>(std::lround(320.0f + wx * 36.0f));
            int y = static_cast<int>(std::lround(180.0f + wy * 36.0f));
            SDL_Color got = px.At(x, y);
            // The sample lies half a unit, 18 pixels, from the nearest edge of its quadrant, so
            // blending along the edges doesn't reach it. The tolerance is 24 here, wider than the
            // default 10.
            EXPECT_TRUE(Near(got, q.r, q.g, q.b, 24))
                << c.degrees << " degrees" << (c.flipX ? ", mirrored" : "") << ": quadrant (" << q.centre.x
                << ", " << q.centre.y << ") at pixel (" << x << ", " << y << ") is " << Show(got);
        }
    }
}

// The art in a kitchen row, for people to look at (test-output/render_kitchen_*.png).
TEST_P(SdlScreenshot, KitchenArtSheet) {
    std::string file = OutputPath(GetParam() ? "render_kitchen_offscreen.png" : "render_kitchen_window.png");
    // Must exist before the run, since the pictures are loaded and their errors logged while the
    // scene is built and drawn.
    test_support::LogRecorder log;
    int sourceId = 0;
    int rc = Shoot(file, 4, "1280x720", [&] {
        auto* cam = SceneObject::Create("Main Camera")->AddComponent<Camera>();
        cam->gameObject()->SetTag("MainCamera");
        // Gives a view 22.48 units high, about 32 pixels a unit at 720 rows, and nearly 20 units
        // to either side. The floor at -9 is then 2.24 units above the lower edge.
        cam->orthographicSize = 11.24f;
        cam->backgroundColor = Color::FromHex("eef7f5").value();
        const float floor = -9.0f;
        // Places a picture by its lower edge, so art of different heights stands on the same line.
        // The sprite must be set first, because its height is needed to find the centre: a picture
        // 6 units high with its bottom at -9 is centred at -6.
        auto put = [&](const char* path, float x, float bottom, const char* layer = "Kitchen",
                       int order = 0) {
            auto* s = SceneObject::Create(path)->AddComponent<SpriteRenderer>();
            s->SetSprite(path);
            s->sortingLayerName = layer;
            s->sortingOrder = order;
            s->transform()->SetPosition({x, bottom + s->sprite.size().y * 0.5f, 0});
            return s;
        };
        auto* wall = put("art/kitchen/counter_top", 0, floor - 50, "Background");  // off screen: culled
        (void)wall;
        put("art/kitchen/fridge_open", -16.5f, floor);
        auto* mask = SceneObject::Create("FridgeMask")->AddComponent<SpriteMask>();
        // The mask uses the fridge's own picture, so the food below shows only within the shape of
        // the open fridge. Its position is set as a centre, not as a lower edge like those given
        // to `put`.
        mask->SetSprite("art/kitchen/fridge_open");
        mask->transform()->SetPosition({-16.5f, floor + 4.4f, 0});
        for (auto [path, x, y] : std::vector<std::tuple<const char*, float, float>>{
                 {"art/food/chicken_raw", -16.5f, floor + 4.75f},
                 {"art/food/lettuce", -17.9f, floor + 2.55f},
                 {"art/food/tomato", -15.0f, floor + 2.55f}}) {
            auto* s = put(path, x, y, "Food");
            s->maskInteraction = MaskInteraction::VisibleInsideMask;
        }
        put("art/kitchen/counter_top", -9.8f, floor);
        // Shares the Kitchen layer with the counter at order 0, so order 1 is what puts the board
        // on top.
        put("art/kitchen/cutting_board", -10.6f, floor + 3.9f, "Kitchen", 1);
        put("art/kitchen/knife", -9.6f, floor + 5.1f, "Food", 1);
        put("art/food/bread", -7.9f, floor + 3.9f, "Food");
        put("art/food/bread_cut", -12.0f, floor + 4.0f, "Food");
        put("art/kitchen/sink", -3.4f, floor);
        put("art/kitchen/stove", 3.0f, floor);
        put("art/kitchen/pan", 2.6f, floor + 3.85f, "Kitchen", 1);
        put("art/food/chicken_cooked", 1.9f, floor + 4.3f, "Food");
        put("art/kitchen/thermometer", 5.2f, floor + 4.4f, "Food", 2);
        put("art/kitchen/counter_top", 9.4f, floor);
        put("art/kitchen/plate", 8.4f, floor + 3.9f, "Kitchen", 1);
        put("art/food/tomato_cut", 8.4f, floor + 4.3f, "Food");
        put("art/food/lettuce_cut", 10.9f, floor + 3.9f, "Food");
        put("art/cat/cat", 11.2f, floor + 4.6f, "Food", 3)->flipX = true;
        put("art/kitchen/trash_can", 14.3f, floor);
        put("art/kitchen/fridge", 19.0f, floor);
        put("art/food/chicken_cut", -8.0f, floor + 8.0f, "Food");
        // The hand in its four pictures, the first at the end of the arm.
        float hx = -2.0f;
        // The hands stand 3.2 units apart, at x = -2, 1.2, 4.4 and 7.6.
        for (const char* hand : {"art/hand/hand_open", "art/hand/hand_closed", "art/hand/hand_open_soapy",
                                 "art/hand/hand_closed_soapy"}) {
            put(hand, hx, 4.0f, "Hand");
            hx += 3.2f;
        }
        auto* arm = SceneObject::Create("Arm")->AddComponent<LineRenderer>();
        arm->sortingLayerName = "Hand";
        // A lower order than the hands' 0 in the same layer draws the arm behind them. Its last
        // point, (-2, 4.4), ends just above the lower edge of the first hand, which hides the
        // join.
        arm->sortingOrder = -1;
        arm->SetPositions({{-6, -11.24f, 0}, {-4.5f, 0, 0}, {-2, 4.4f, 0}});
        arm->SetWidth(1.1f);
        arm->SetColor(Color::FromHex("05717d").value());
        auto* steam = SceneObject::Create("Steam")->AddComponent<ParticleEffect>();
        steam->transform()->SetPosition({2.6f, floor + 4.6f, 0});
        steam->sortingLayerName = "Food";
        // Above the orders of the other Food sprites, the highest being the cat's 3, so the steam
        // is drawn over the chicken in the pan.
        steam->sortingOrder = 5;
        steam->burstCount = 14;
        steam->startSize = 0.6f;
        steam->startColor = Color{1, 1, 1, 0.9f};
        steam->startLifetime = 3;
        steam->startSpeed = 4;
        put("art/kitchen/nothing_here", 16.0f, 4.0f, "UI");  // the missing-picture placeholder
        overlay.runs.push_back(
            {"Velmora kitchen art", {24, 680}, 30, Color::FromHex("05717d").value(), true});
        overlay.runs.push_back(
            {"fridge (masked food), counter, sink, stove, plate, cat, bin, hands; missing = magenta",
             {24, 650},
             18,
             Color::FromHex("0b3d44").value(),
             false});
        sourceId = RenderPipeline::AddSource(&overlay);
    });
    RenderPipeline::RemoveSource(sourceId);
    if (rc == -1) GTEST_SKIP() << "no display for a window";
    if (rc == SdlBackend::kCannotStart) GTEST_SKIP() << "SDL cannot start here";
    ASSERT_EQ(rc, SdlBackend::kOk);
    // The missing picture must be reported once, although the scene is drawn for several frames.
    // The second count allows no other error, so a misspelt or absent path among the other
    // pictures fails the test too.
    EXPECT_EQ(log.Count(LogSeverity::Error, "\"art/kitchen/nothing_here\""), 1);
    EXPECT_EQ(log.Count(LogSeverity::Error), 1);
    auto size = PngHeader::ReadSize(file);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 1280);
}

// Runs every SdlScreenshot test twice and names the runs by mode, so a failure shows which one
// broke.
INSTANTIATE_TEST_SUITE_P(Modes, SdlScreenshot, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Offscreen" : "Window"; });
