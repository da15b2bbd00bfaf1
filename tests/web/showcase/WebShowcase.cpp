/*
 * Sets up a fixed scene for looking at and clicking on: squares with and without masks, a line,
 * sprites and an overlay in screen coordinates. Build makes the new scene active before the
 * helpers create their objects, since these name no scene themselves. After that the scene runs on
 * its own: the probe on the Plain square turns clicks and keys into colour changes, stored files
 * and log lines, and the overlay hands over its draw commands when asked.
 */
#include "tests/web/showcase/WebShowcase.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/PersistentData.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawSource.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/web/showcase/DemoComponents.h"

namespace demo {
namespace {

using namespace engine;

// Screen-space text and a triangle, after the camera.
class Overlay : public DrawSource {
public:
    // Positions follow the current screen size. On a screen of 1280 by 720 the triangle has its
    // corners at (1160, 20), (1220, 20) and (1220, 80), and the two lines of text stand at y 680
    // and 648, since their offsets are subtracted from the height.
    void CollectOverlay(Vector2 screen, DrawList& out) override {
        DrawCommand triangle;
        triangle.kind = DrawKind::Mesh;
        Color cyan = Color::FromBytes(0, 230, 230);
        float x = screen.x - 120.0f;
        triangle.mesh = {{{x, 20}, {}, cyan}, {{x + 60, 20}, {}, cyan}, {{x + 60, 80}, {}, cyan}};
        out.Add(std::move(triangle));
        for (auto& [text, y, size, bold] : std::vector<std::tuple<std::string, float, float, bool>>{
                 {"Velmora", 40.0f, 28.0f, true},
                 {"in the browser: canvas, web fonts, masks", 72.0f, 18.0f, false}}) {
            DrawCommand c;
            c.kind = DrawKind::Text;
            c.text = text;
            c.font = "fonts/DejaVuSans";
            c.fontSize = size;
            c.bold = bold;
            c.color = Color::white();
            c.transform = Affine2D::Translate({20.0f, screen.y - y});
            out.Add(std::move(c));
        }
    }
};

// Answers the player: a click turns the square orange and back, keys and typed text are logged
// (the browser tests read these lines to follow input from the page to the game).
class InputProbe : public Component {
public:
    // The red used here has to equal the one Build gives the square, or a second click would not
    // bring back the starting look. Without a SpriteRenderer the click is still counted, stored
    // and logged.
    void OnPointerClick(PointerEventData&) override {
        if (auto* s = gameObject()->GetComponent<SpriteRenderer>()) {
            orange_ = !orange_;
            s->color = orange_ ? Color::FromBytes(250, 150, 20) : Color::FromBytes(230, 40, 40);
        }
        // Each click is kept in the data folder, as a research row would be.
        ++clicks_;
        // The count was raised just before, so the first click writes 1.json with {"click":1}.
        PersistentData::WriteText("showcase/clicks/" + std::to_string(clicks_) + ".json",
                                  "{\"click\":" + std::to_string(clicks_) + "}");
        Log::Info("velmora-web: clicked " + gameObject()->name());
    }

protected:
    // Named keys and typed text are read separately, so one press of A can give both a key line
    // and a typed line.
    void Update() override {
        for (const char* key : {"Space", "Return", "Backspace", "LeftArrow", "A"})
            if (Input::GetKeyDown(key)) Log::Info(std::string("velmora-web: key ") + key);
        if (!Input::inputString().empty()) Log::Info("velmora-web: typed " + Input::inputString());
        if (Input::GetKeyDown("U")) {
            // This page again, in a new tab.
            std::string page = Application::AbsoluteURL();
            // Cutting at the first ? or # drops the old parameters: index.html?scene=Demo#top
            // becomes index.html?opened=1, which has no film or scene and so opens this showcase.
            // An address with neither sign is kept whole, because substr then gets npos.
            Application::OpenURL(page.substr(0, page.find_first_of("?#")) + "?opened=1");
        }
    }

private:
    bool orange_ = false;
    int clicks_ = 0;
};

// Creates a white picture tinted by the colour, so the pixels on screen have that colour. The size
// is used as the scale in x and y.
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

// The path serves both as the object's name and as the picture to load.
SpriteRenderer* Art(const char* path, Vector2 at, float scale) {
    auto* s = SceneObject::Create(path)->AddComponent<SpriteRenderer>();
    s->SetSprite(path);
    s->transform()->SetPosition({at.x, at.y, 0});
    s->transform()->SetLocalScale({scale, scale, 1});
    return s;
}

}  // namespace

void WebShowcase::Build() {
    SceneManager::SetActiveScene(SceneManager::CreateScene("WebShowcase"));
    // 10 units high: on a 720-pixel canvas 72 pixels a unit, the origin in the middle.
    auto* cam = SceneObject::Create("Main Camera")->AddComponent<Camera>();
    cam->gameObject()->SetTag("MainCamera");
    cam->orthographicSize = 5;
    cam->backgroundColor = Color::FromBytes(10, 20, 30);
    auto* plain = Square("Plain", {-6, 0}, 2, Color::FromBytes(230, 40, 40), MaskInteraction::None);
    plain->gameObject()->AddComponent<BoxCollider2D>();
    // The probe recolours the SpriteRenderer of its own object, so it has to sit on the square
    // itself.
    plain->gameObject()->AddComponent<InputProbe>();
    MaskAt("MaskA", {0, 0}, 2);
    // The mask uses the same white picture at half the scale, so only the middle quarter of this
    // square's area shows.
    Square("Inside", {0, 0}, 4, Color::FromBytes(40, 200, 60), MaskInteraction::VisibleInsideMask);
    MaskAt("MaskB", {6, 0}, 2);
    // The same sizes the other way round: the middle is cut out and a blue frame is left.
    Square("Outside", {6, 0}, 4, Color::FromBytes(50, 90, 230), MaskInteraction::VisibleOutsideMask);
    auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-8, -4, 0}, {8, -4, 0}});
    line->SetWidth(0.5f);
    line->SetColor(Color::FromBytes(250, 220, 30));

    auto* stove = Art("art/kitchen/stove", {-3.0f, 3.2f}, 0.3f);
    // Spinner multiplies by the frame time, so a full turn takes 8 seconds at any frame rate.
    stove->gameObject()->AddComponent<Spinner>()->degreesPerSecond = 45.0f;
    Art("art/kitchen/fridge", {3.0f, 3.2f}, 0.2f);
    Art("art/food/tomato", {0.0f, 3.2f}, 0.6f);
    Art("art/cat/cat", {-1.5f, -2.6f}, 0.4f)->flipX = true;
    Art("art/kitchen/pan", {1.5f, -2.6f}, 0.4f);

    Input::Install();
    Application::OnPause(
        [](bool paused) { Log::Info(paused ? "velmora-web: paused" : "velmora-web: resumed"); });
    // The pipeline is given only an address, so the overlay must outlive this call; hence static.
    static Overlay overlay;
    RenderPipeline::AddSource(&overlay);
}

}  // namespace demo
