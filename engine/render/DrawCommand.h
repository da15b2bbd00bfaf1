#pragma once
// One thing a backend draws. The render pipeline makes these from the scene each frame (sprites,
// lines, particles, masks), the UI adds its own (text runs, clips), and the draw list orders them.
//
// Screen space is pixels of the output, origin at the bottom left, y up.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/EnumNames.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Picture.h"
#include "engine/render/RectF.h"
#include "engine/render/Texture.h"
#include "engine/scene/Math.h"

namespace engine {

enum class DrawKind : std::uint8_t {
    // Starts a camera's part of the frame: `viewport` (screen px), cleared to `color` if `clear`.
    CameraBegin,
    // A textured quad: `texture`, `sourceRect`, `size`/`pivot` in local units, `transform` to screen.
    Sprite,
    // A polyline: `points` and `widths` in screen px, `colors` per point (or one for all).
    LineStrip,
    // Textured triangles (`mesh`, three vertices each; no texture: plain colour): filled and
    // sliced UI images. Tinted by `color`.
    Mesh,
    // A run of text: `text` (UTF-8) in `font` at `fontSize` px, left end of its baseline at
    // `transform`'s origin.
    Text,
    // A sprite mask (drawn like a sprite) joins the active masks until its MaskPop (same `maskId`).
    MaskPush,
    MaskPop,
    // Everything until the matching ClipPop is clipped to `viewport` (screen px). Nested clips intersect.
    ClipPush,
    ClipPop,
};

// A vertex of a Mesh command: screen position, texture coordinate (0..1 across the whole
// texture, from its top-left) and colour.
struct MeshVertex {
    Vector2 position;
    Vector2 uv;
    Color color = Color::white();
};

// Where a command goes among those of equal layer and order, for the draw list's sort.
enum class SortSlot : std::uint8_t {
    First,       // before everything of its camera (a mask over the whole range)
    Normal,      // by layer, order, depth
    AfterOrder,  // after every Normal command of its layer and order (a mask range bound)
    Last,        // after everything of its camera
};

enum class MaskInteraction : std::uint8_t {
    None = 0,
    // Drawn only where an active mask covers it (nothing when no mask is active).
    VisibleInsideMask = 1,
    // Drawn only where no active mask covers it.
    VisibleOutsideMask = 2,
};

ENGINE_ENUM_NAMES(MaskInteraction, {MaskInteraction::None, "None"},
                  {MaskInteraction::VisibleInsideMask, "VisibleInsideMask"},
                  {MaskInteraction::VisibleOutsideMask, "VisibleOutsideMask"})

const char* ToString(DrawKind kind);
const char* ToString(MaskInteraction interaction);

struct DrawCommand {
    DrawKind kind = DrawKind::Sprite;

    // Sorting: layer position (SortingLayers), order in layer, depth (world z: larger is farther
    // and drawn first). Commands of one camera are sorted by these; the rest keep their order.
    int sortingLayer = 0;
    int sortingOrder = 0;
    float depth = 0.0f;
    SortSlot sortSlot = SortSlot::Normal;

    // Sprites and masks.
    TextureId texture;
    int textureWidth = 0;
    int textureHeight = 0;
    RectF sourceRect;  // texture pixels from the top-left; empty = whole texture
    Vector2 size;      // local units
    Vector2 pivot{0.5f, 0.5f};
    bool flipX = false;
    bool flipY = false;
    MaskInteraction maskInteraction = MaskInteraction::None;
    int maskId = 0;            // MaskPush / MaskPop
    float alphaCutoff = 0.2f;  // MaskPush: mask texels at or below this alpha do not count

    // Local units → screen pixels.
    Affine2D transform;
    Color color = Color::white();

    // Lines.
    std::vector<Vector2> points;
    std::vector<float> widths;
    std::vector<Color> colors;
    bool loop = false;

    // Meshes.
    std::vector<MeshVertex> mesh;

    // Text.
    std::string text;
    std::string font;  // resource path of the regular face, e.g. "fonts/DejaVuSans"
    float fontSize = 0.0f;
    bool bold = false;
    bool italic = false;

    // CameraBegin and ClipPush.
    RectF viewport;
    bool clear = false;

    // Where it came from: the picture (sprites, masks) and the scene object's instance id.
    Picture picture;
    int objectId = 0;

    const std::string& picturePath() const { return picture.path(); }
    // The stand-in for a missing picture.
    bool isPlaceholder() const { return picture.isPlaceholder(); }
    // Takes texture, source rectangle, size and pivot from a picture.
    void SetPicture(const Picture& p);
};

// A corner of a sprite quad: screen position and texture coordinate (0..1 from the top-left).
struct QuadVertex {
    Vector2 position;
    Vector2 uv;
};

// The four corners of a Sprite or MaskPush command, in the order lower-left, lower-right,
// upper-right, upper-left of the unflipped picture. Flipping mirrors the quad about the pivot.
std::array<QuadVertex, 4> SpriteCorners(const DrawCommand& command);

}  // namespace engine
