/*
 * Draws the engine's draw lists on a 2D canvas through the velmora_gfx calls. Submit draws to the
 * canvas and RenderToTarget into a texture; both go through DrawList_, whose walker calls back
 * into SetClip, SetMasks, DrawSprite and the other drawing methods. These use outHeight_ to turn
 * the engine's upward y into the canvas's downward y. The page holds the pixels under integer ids,
 * while textures_ keeps their sizes. Pictures may still be loading when drawn, so an incomplete
 * target is kept in waiting_ and drawn again by a later Submit.
 */
#include "engine/backends/web/WebRenderBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/backends/web/WebJs.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/render/DrawListWalker.h"
#include "engine/render/LineMesh.h"
#include "engine/render/PngHeader.h"

namespace engine {
namespace {

// Lets velmora_web_on_resize, a free function called by the page, find the backend. The pointer
// does not own it.
WebRenderBackend*& Active() {
    static WebRenderBackend* active = nullptr;
    return active;
}

// Engine screen space has y up; the canvas's has y down.
Vector2 ToCanvas(Vector2 p, int height) {
    // In an output 720 pixels high, y = 100 becomes 620.
    return {p.x, static_cast<float>(height) - p.y};
}

// The affine map taking the points t0, t1, t2 (texture pixels) to s0, s1, s2 (canvas pixels);
// nullopt when the texture points are in a line.
std::optional<Affine2D> MapTriangle(Vector2 t0, Vector2 t1, Vector2 t2, Vector2 s0, Vector2 s1, Vector2 s2) {
    // T and S hold the triangle's two edges from its first corner, in the texture and on the
    // canvas, so S * T⁻¹ carries one onto the other. The translation is then chosen so that t0
    // lands on s0. For (5,5), (15,5), (5,15) to (100,50), (120,50), (100,70) the scale is 2, t0
    // moves to (10,10), and the translation becomes (90,40).
    Affine2D T{t1.x - t0.x, t1.y - t0.y, t2.x - t0.x, t2.y - t0.y, 0.0f, 0.0f};
    // The determinant is twice the triangle's signed area in texture pixels; near zero, T has no
    // usable inverse.
    if (std::abs(T.Determinant()) < 1e-9f) return std::nullopt;
    Affine2D S{s1.x - s0.x, s1.y - s0.y, s2.x - s0.x, s2.y - s0.y, 0.0f, 0.0f};
    Affine2D m = S * T.Inverse();
    Vector2 moved = m.ApplyVector(t0);
    m.tx = s0.x - moved.x;
    m.ty = s0.y - moved.y;
    return m;
}

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Exact comparison is intended: only triangles of identical colour may be merged into one fill.
bool SameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool Near(Vector2 a, Vector2 b) {
    return std::abs(a.x - b.x) < 0.05f && std::abs(a.y - b.y) < 0.05f;
}

}  // namespace

WebRenderBackend::WebRenderBackend(const std::string& selector, float minAspect, float maxAspect) {
    // Set before the canvas is initialised, so that a size reported during velmora_gfx_init
    // already reaches this object.
    Active() = this;
    ok_ = velmora_gfx_init(selector.c_str(), minAspect, maxAspect) != 0;
    if (!ok_) Log::Error("No canvas \"" + selector + "\" with a 2D context on this page: nothing is drawn");
}

WebRenderBackend::~WebRenderBackend() {
    for (auto& [id, e] : textures_) velmora_gfx_release(id);
    // A newer backend may have registered itself in the meantime; its pointer must not be cleared.
    if (Active() == this) Active() = nullptr;
}

// Sizes are kept at 1 or more. An output 1440 pixels high at ratio 1 gets a content scale of 1440
// / 1080, about 1.33; at ratio 2 the ratio wins and the scale is 2.
void WebRenderBackend::Resized(int width, int height, float pixelRatio) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    Device::SetScreen(width_, height_, 96.0f * pixelRatio);
    // Art at 1x suits an output up to about 1080 pixels high; beyond that the @2x files look better.
    contentScale_ = std::max(pixelRatio, static_cast<float>(height_) / 1080.0f);
}

// Ids count upward and are not handed out again, so an id kept after its release is simply not
// found instead of naming another texture.
TextureInfo WebRenderBackend::Register(int width, int height, bool target) {
    TextureInfo info{TextureId{nextId_++}, width, height};
    textures_[info.id.value] = Entry{width, height, target};
    return info;
}

// Null for an id that is unknown or released; callers have to check before using the size.
const WebRenderBackend::Entry* WebRenderBackend::Find(TextureId id) const {
    auto it = textures_.find(id.value);
    return it == textures_.end() ? nullptr : &it->second;
}

// The size is read from the PNG header, so the caller gets correct dimensions at once although the
// browser decodes the picture later.
std::optional<TextureInfo> WebRenderBackend::LoadTexture(const std::filesystem::path& file) {
    auto size = PngHeader::ReadSize(file);
    if (!size) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return std::nullopt;
    TextureInfo info = Register(size->width, size->height, false);
    velmora_gfx_load_image(info.id.value, bytes.data(), static_cast<int>(bytes.size()), size->width,
                           size->height);
    return info;
}

TextureInfo WebRenderBackend::CreateTexture(const Image& image) {
    // Rejects pixel buffers shorter than the size claims, since the page reads width * height * 4
    // bytes: a 64 by 64 image needs 16384.
    if (image.empty() || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4)
        return {};
    // An all-white opaque texture (the UI's plain panels) is drawn as a filled shape.
    bool solid = std::all_of(image.rgba.begin(), image.rgba.end(), [](std::uint8_t v) { return v == 255; });
    TextureInfo info = Register(image.width, image.height, false);
    velmora_gfx_create_image(info.id.value, image.rgba.data(), image.width, image.height, solid ? 1 : 0);
    return info;
}

// Besides the texture itself, this drops its pending redraw and its place among the copies of
// other targets, so that no later redraw writes to a released id.
void WebRenderBackend::ReleaseTexture(TextureId id) {
    if (textures_.erase(id.value)) velmora_gfx_release(id.value);
    waiting_.erase(id.value);
    for (auto& [target, w] : waiting_) std::erase(w.copies, id.value);
}

TextureInfo WebRenderBackend::CreateRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    TextureInfo info = Register(width, height, true);
    velmora_gfx_create_target(info.id.value, width, height);
    return info;
}

void WebRenderBackend::RenderToTarget(TextureId target, const DrawList& list) {
    const Entry* e = Find(target);
    if (!e || !e->target) return;
    int height = e->height;
    if (!velmora_gfx_begin(target.value)) return;
    DrawList_(list, e->width, height);
    // A positive result means that some picture was not ready. The list is then kept by value,
    // because the caller's list may be gone by the time of the redraw; a complete drawing cancels
    // an earlier wait.
    if (velmora_gfx_end() > 0)
        waiting_[target.value] = WaitingTarget{list, {}};
    else
        waiting_.erase(target.value);
}

// Finishes targets that were drawn too early. A target is redrawn only once all textures in its
// list have settled; one still loading keeps the whole list waiting.
void WebRenderBackend::RedrawSettledTargets() {
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        bool settled = std::all_of(it->second.list.begin(), it->second.list.end(), [](const DrawCommand& c) {
            return !c.texture || velmora_gfx_settled(c.texture.value);
        });
        if (!settled) {
            ++it;
            continue;
        }
        int target = it->first;
        // Taken out of the map before drawing: erase supplies the next iterator, and a target that
        // no longer exists is dropped rather than tried again.
        WaitingTarget w = std::move(it->second);
        it = waiting_.erase(it);
        const Entry* e = Find(TextureId{target});
        if (!e || !velmora_gfx_begin(target)) continue;
        DrawList_(w.list, e->width, e->height);
        velmora_gfx_end();
        // Copies taken while the target was incomplete show the same gaps, so they are refreshed
        // from the finished picture.
        for (int copy : w.copies)
            if (textures_.count(copy)) velmora_gfx_copy(target, copy);
    }
}

std::optional<TextureInfo> WebRenderBackend::CopyTexture(TextureId source) {
    const Entry* e = Find(source);
    if (!e) return std::nullopt;
    // The page needs an id to copy into, so the entry is made first and removed again if the copy
    // fails. Being marked as a target, the copy can also be drawn into.
    TextureInfo copy = Register(e->width, e->height, true);
    if (!velmora_gfx_copy(source.value, copy.id.value)) {
        textures_.erase(copy.id.value);
        return std::nullopt;
    }
    // The source is still incomplete; noting the copy here lets RedrawSettledTargets bring it up
    // to date.
    if (auto w = waiting_.find(source.value); w != waiting_.end()) w->second.copies.push_back(copy.id.value);
    return copy;
}

std::optional<Image> WebRenderBackend::ReadPixels(TextureId source) {
    Image img;
    // An unset id means the canvas itself, read at its current size.
    if (!source) {
        img.width = width_;
        img.height = height_;
    } else {
        const Entry* e = Find(source);
        if (!e) return std::nullopt;
        img.width = e->width;
        img.height = e->height;
    }
    img.rgba.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    if (!velmora_gfx_read_pixels(source.value, img.rgba.data(), img.width, img.height)) return std::nullopt;
    return img;
}

void WebRenderBackend::Submit(const DrawList& frame) {
    if (!ok_) return;
    // Has to come before the canvas is begun, because redrawing begins and ends targets of its
    // own. It also lets this frame show the finished targets.
    if (!waiting_.empty()) RedrawSettledTargets();
    if (!velmora_gfx_begin(0)) return;
    DrawList_(frame, width_, height_);
    velmora_gfx_end();
}

void WebRenderBackend::SetMasks(const std::vector<const DrawCommand*>& masks) {
    const int height = outHeight_;
    velmora_gfx_mask_clear();
    for (const DrawCommand* m : masks) {
        const Entry* e = Find(m->texture);
        if (!e) continue;
        auto q = SpriteCorners(*m);
        float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
        // Three corners settle an affine map, so corner 2 is not needed; DrawSprite builds its map
        // the same way.
        auto map = MapTriangle({q[0].uv.x * w, q[0].uv.y * h}, {q[1].uv.x * w, q[1].uv.y * h},
                               {q[3].uv.x * w, q[3].uv.y * h}, ToCanvas(q[0].position, height),
                               ToCanvas(q[1].position, height), ToCanvas(q[3].position, height));
        if (!map) continue;
        // Minimum and maximum keep the source rectangle's size positive for mirrored sprites,
        // whose mirroring is already in the map. With u running from 0.75 to 0.25 on a texture 200
        // pixels wide, the rectangle starts at 50 and is 100 wide.
        float u0 = std::min({q[0].uv.x, q[1].uv.x, q[2].uv.x, q[3].uv.x}),
              u1 = std::max({q[0].uv.x, q[1].uv.x, q[2].uv.x, q[3].uv.x});
        float v0 = std::min({q[0].uv.y, q[1].uv.y, q[2].uv.y, q[3].uv.y}),
              v1 = std::max({q[0].uv.y, q[1].uv.y, q[2].uv.y, q[3].uv.y});
        // The page compares alpha as a byte: a cutoff of 0.5 gives 127.5, rounded to 128.
        int cutoff = static_cast<int>(std::lround(std::clamp(m->alphaCutoff, 0.0f, 1.0f) * 255.0f));
        velmora_gfx_mask_add(m->texture.value, cutoff, map->a, map->b, map->c, map->d, map->tx, map->ty,
                             u0 * w, v0 * h, (u1 - u0) * w, (v1 - v0) * h);
    }
}

void WebRenderBackend::DrawList_(const DrawList& list, int width, int height) {
    // Must be set before the walk, since the callbacks flip y with it and a target's height
    // differs from the canvas's.
    outHeight_ = height;
    DrawListWalker::Walk(list, {static_cast<float>(width), static_cast<float>(height)}, *this);
}

// The reset makes a new clip replace the previous one instead of narrowing it; null leaves drawing
// unclipped. The canvas wants the top edge, so a clip with y 100 and height 200 in a 720-pixel
// output starts at 720 - 300 = 420.
void WebRenderBackend::SetClip(const RectF* clip) {
    velmora_gfx_clip_reset();
    if (clip)
        velmora_gfx_clip_push(clip->x, static_cast<float>(outHeight_) - clip->yMax(), clip->width,
                              clip->height);
}

// Only the camera's viewport is filled. Without clear, what earlier cameras drew stays visible
// beneath.
void WebRenderBackend::BeginCamera(const DrawCommand& c) {
    if (c.clear)
        velmora_gfx_fill_rect(c.viewport.x, static_cast<float>(outHeight_) - c.viewport.yMax(),
                              c.viewport.width, c.viewport.height, c.color.r, c.color.g, c.color.b,
                              c.color.a);
}

// The sprites are gathered in one layer, so that the masks given to SetMasks act on them as a
// group and not on what was drawn before.
void WebRenderBackend::DrawMasked(const std::vector<const DrawCommand*>& sprites,
                                  MaskInteraction interaction) {
    velmora_gfx_layer_begin();
    for (const DrawCommand* s : sprites) DrawSprite(*s);
    velmora_gfx_layer_end(interaction == MaskInteraction::VisibleOutsideMask ? 1 : 0);
}

void WebRenderBackend::FillQuad(const std::array<QuadVertex, 4>& q, Color color, int height) {
    scratch_.clear();
    // Splits the quad along the diagonal from corner 0 to corner 2, giving two triangles and
    // twelve floats.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        Vector2 p = ToCanvas(q[static_cast<std::size_t>(i)].position, height);
        scratch_.push_back(p.x);
        scratch_.push_back(p.y);
    }
    velmora_gfx_fill_triangles(scratch_.data(), 2, color.r, color.g, color.b, color.a);
}

void WebRenderBackend::DrawSprite(const DrawCommand& c) {
    const int height = outHeight_;
    if (c.color.a <= 0.0f) return;
    auto q = SpriteCorners(c);
    const Entry* e = Find(c.texture);
    if (!e) {
        // A texture this backend does not know (made for another backend): magenta, like a missing picture.
        FillQuad(q, Color{1.0f, 0.0f, 1.0f, 1.0f}, height);
        return;
    }
    float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
    auto map = MapTriangle({q[0].uv.x * w, q[0].uv.y * h}, {q[1].uv.x * w, q[1].uv.y * h},
                           {q[3].uv.x * w, q[3].uv.y * h}, ToCanvas(q[0].position, height),
                           ToCanvas(q[1].position, height), ToCanvas(q[3].position, height));
    // A sprite whose texture corners lie in a line has no map and is not drawn.
    if (!map) return;
    // The bounds start reversed so that the corners can only tighten them. With u from 0.25 to 0.5
    // on a width of 128 they end at 32 and 64.
    float u0 = w, u1 = 0.0f, v0 = h, v1 = 0.0f;
    for (auto& corner : q) {
        u0 = std::min(u0, corner.uv.x * w);
        u1 = std::max(u1, corner.uv.x * w);
        v0 = std::min(v0, corner.uv.y * h);
        v1 = std::max(v1, corner.uv.y * h);
    }
    velmora_gfx_draw_image(c.texture.value, map->a, map->b, map->c, map->d, map->tx, map->ty, u0, v0, u1 - u0,
                           v1 - v0, c.color.r, c.color.g, c.color.b, c.color.a);
}

void WebRenderBackend::DrawLine(const DrawCommand& c) {
    const int height = outHeight_;
    // A flat vertex list, three entries to a triangle; the first vertex's colour stands for the
    // whole triangle.
    auto tris = LineMesh::Triangles(c);
    // Runs of triangles of one colour are filled as one path: no seams where they meet.
    std::size_t start = 0;
    while (start + 3 <= tris.size()) {
        Color color = tris[start].color;
        // Extends the run while the colour stays the same. Six red vertices followed by three blue
        // ones give two fills, of two triangles and one.
        std::size_t end = start + 3;
        while (end + 3 <= tris.size() && SameColor(tris[end].color, color)) end += 3;
        scratch_.clear();
        for (std::size_t i = start; i < end; ++i) {
            Vector2 p = ToCanvas(tris[i].position, height);
            scratch_.push_back(p.x);
            scratch_.push_back(p.y);
        }
        if (color.a > 0.0f)
            velmora_gfx_fill_triangles(scratch_.data(), static_cast<int>((end - start) / 3), color.r, color.g,
                                       color.b, color.a);
        // Also reached for transparent runs, which are skipped without stopping the loop.
        start = end;
    }
}

void WebRenderBackend::DrawMesh(const DrawCommand& c) {
    const int height = outHeight_;
    if (c.mesh.size() < 3 || c.color.a <= 0.0f) return;
    // Leftover vertices that make no full triangle are ignored: 8 become 6.
    std::size_t count = c.mesh.size() - c.mesh.size() % 3;
    const Entry* e = c.texture ? Find(c.texture) : nullptr;
    if (!e) {
        // Plain colour (or a texture from another backend, drawn plain).
        std::size_t start = 0;
        while (start < count) {
            Color color = c.mesh[start].color;
            std::size_t end = start + 3;
            while (end < count && SameColor(c.mesh[end].color, color)) end += 3;
            scratch_.clear();
            for (std::size_t i = start; i < end; ++i) {
                Vector2 p = ToCanvas(c.mesh[i].position, height);
                scratch_.push_back(p.x);
                scratch_.push_back(p.y);
            }
            // The command's colour scales the vertex colour per channel, so alpha 0.5 on both
            // gives 0.25. Runs are compared before tinting, which is enough because the tint is
            // the same for the whole mesh.
            Color tint = Times(color, c.color);
            if (tint.a > 0.0f)
                velmora_gfx_fill_triangles(scratch_.data(), static_cast<int>((end - start) / 3), tint.r,
                                           tint.g, tint.b, tint.a);
            start = end;
        }
        return;
    }
    float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
    auto tex = [&](const MeshVertex& v) { return Vector2{v.uv.x * w, v.uv.y * h}; };
    auto scr = [&](const MeshVertex& v) { return ToCanvas(v.position, height); };
    for (std::size_t i = 0; i < count; i += 3) {
        const MeshVertex* t = &c.mesh[i];
        Color tint = Times(t[0].color, c.color);
        // Built from texture pixels, not uv, because the page draws images in pixels. A triangle
        // without area in the texture gives no map and is skipped.
        auto map = MapTriangle(tex(t[0]), tex(t[1]), tex(t[2]), scr(t[0]), scr(t[1]), scr(t[2]));
        if (!map) continue;
        // Two triangles that split an axis-aligned part of the texture along its diagonal (a
        // simple or sliced image) are one image draw: no clip, no seam along the diagonal.
        if (i + 6 <= count) {
            const MeshVertex* n = &c.mesh[i + 3];
            // Counts corners that agree in both uv and position. Exactly two make a common edge,
            // whose ends in t go to sharedA and then sharedB.
            int shared = 0, sharedA = -1, sharedB = -1;
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    if (Near(t[a].uv, n[b].uv) && Near(t[a].position, n[b].position)) {
                        ++shared;
                        (sharedA < 0 ? sharedA : sharedB) = a;
                    }
            // The common edge must change in both u and v to be a rectangle's diagonal. Triangles
            // that meet along a horizontal or vertical texture edge do not qualify.
            bool pair = shared == 2 && std::abs(t[sharedA].uv.x - t[sharedB].uv.x) > 1e-6f &&
                        std::abs(t[sharedA].uv.y - t[sharedB].uv.y) > 1e-6f;
            if (pair) {
                // The first triangle's map must also place the second one's corners within 0.05
                // canvas pixels; a bent pair would otherwise be drawn in the wrong place.
                for (int b = 0; b < 3; ++b) pair = pair && Near(map->Apply(tex(n[b])), scr(n[b]));
                // Since the first triangle contains the diagonal, its bounding box is already the
                // whole rectangle.
                float u0 = std::min({t[0].uv.x, t[1].uv.x, t[2].uv.x}),
                      u1 = std::max({t[0].uv.x, t[1].uv.x, t[2].uv.x});
                float v0 = std::min({t[0].uv.y, t[1].uv.y, t[2].uv.y}),
                      v1 = std::max({t[0].uv.y, t[1].uv.y, t[2].uv.y});
                // The triangle's corners must be corners of its bounding box (axis-aligned in the texture).
                for (int a = 0; a < 3; ++a)
                    pair = pair && (std::abs(t[a].uv.x - u0) < 1e-6f || std::abs(t[a].uv.x - u1) < 1e-6f) &&
                           (std::abs(t[a].uv.y - v0) < 1e-6f || std::abs(t[a].uv.y - v1) < 1e-6f);
                if (pair && tint.a > 0.0f) {
                    velmora_gfx_draw_image(c.texture.value, map->a, map->b, map->c, map->d, map->tx, map->ty,
                                           u0 * w, v0 * h, (u1 - u0) * w, (v1 - v0) * h, tint.r, tint.g,
                                           tint.b, tint.a);
                }
                if (pair) {
                    // Together with the loop's own step this moves on by 6, past both triangles.
                    // It also happens for a transparent pair, which is skipped as a whole.
                    i += 3;
                    continue;
                }
            }
        }
        if (tint.a <= 0.0f) continue;
        // The triangle's outline on the canvas goes along with the map, since the map alone would
        // place the whole picture.
        float points[6];
        for (int k = 0; k < 3; ++k) {
            Vector2 p = scr(t[k]);
            points[k * 2] = p.x;
            points[k * 2 + 1] = p.y;
        }
        velmora_gfx_draw_triangle(c.texture.value, points, map->a, map->b, map->c, map->d, map->tx, map->ty,
                                  tint.r, tint.g, tint.b, tint.a);
    }
}

void WebRenderBackend::DrawText(const DrawCommand& c) {
    const int height = outHeight_;
    if (c.text.empty() || c.color.a <= 0.0f) return;
    const Affine2D& m = c.transform;
    // Text is laid out with y down from its baseline; the command's map has y up.
    std::string family = WebText::Family(c.font);
    // Flipping y on both the text's side and the canvas's side negates b and c and leaves a and d
    // alone. A quarter turn counterclockwise, (0, 1, -1, 0), is passed as (0, -1, 1, 0), which
    // still runs upward on the canvas.
    if (velmora_gfx_text(c.text.c_str(), family.c_str(), c.fontSize, c.bold, c.italic, m.a, -m.b, -m.c, m.d,
                         m.tx, static_cast<float>(height) - m.ty, c.color.r, c.color.g, c.color.b, c.color.a))
        return;
    // Missing font: a box where the text would be.
    float w = 0.0f;
    // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are passed
    // over. Three characters at size 20 make a box 36 wide.
    for (char ch : c.text)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) w += c.fontSize * 0.6f;
    // A copy of the command keeps its transform, so the box follows the text's position and
    // rotation. The pivot puts the text's origin at the left edge, a quarter of the way up.
    DrawCommand box = c;
    box.size = {w, c.fontSize};
    box.pivot = {0.0f, 0.25f};
    box.sourceRect = {};
    FillQuad(SpriteCorners(box), Color{1.0f, 0.0f, 1.0f, 0.6f}, height);
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_web_on_resize(int width, int height, float pixelRatio) {
    // Without an active backend, as when rendering is off, the report is ignored.
    if (auto* backend = engine::Active()) backend->Resized(width, height, pixelRatio);
}

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_web_on_safe_area(float top, float right, float bottom,
                                                              float left) {
    // Goes straight to Device, so it takes effect whether or not a backend is active.
    engine::Device::SetSafeArea({top, right, bottom, left});
}
