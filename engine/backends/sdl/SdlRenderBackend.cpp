/*
 * Draws the engine's draw lists with an SDL_Renderer. Submit and RenderToTarget pick a target and
 * call DrawList_, which stores the output size and lets DrawListWalker call back into SetClip,
 * BeginCamera and the drawing methods. Masked sprites take two steps: SetMasks builds the mask's
 * alpha in one layer, then DrawMasked draws the sprites into another and composites it through the
 * mask, with blend modes or on the CPU. Methods that switch targets for a while go back to
 * currentTarget_, and the backend has to be destroyed before its renderer.
 */
#include "engine/backends/sdl/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/Log.h"
#include "engine/render/DrawListWalker.h"
#include "engine/render/LineMesh.h"

namespace engine {
namespace {

// Clamps first, because a colour above 1 would not fit a Uint8, and rounds to nearest: 0.5 gives
// 127.5, stored as 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}
// Engine screen space has y up; SDL's has y down.
SDL_FPoint ToSdl(Vector2 p, int height) {
    return {p.x, static_cast<float>(height) - p.y};
}

// Flips y and rounds outward, so partly covered pixels are included. At height 100, a rect from y
// 10.5 to 30.5 spans 69.5 to 89.5 in SDL's space and becomes y 69, h 21.
SDL_Rect ToSdlRect(const RectF& r, int height) {
    int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.xMax()));
    int y0 = static_cast<int>(std::floor(static_cast<float>(height) - r.yMax()));
    int y1 = static_cast<int>(std::ceil(static_cast<float>(height) - r.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Rectangles that do not meet give an empty one at a's corner, which the caller detects by its
// zero size.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    if (!SDL_IntersectRect(&a, &b, &r)) r = {a.x, a.y, 0, 0};
    return r;
}

// Layer contents are premultiplied (drawn onto transparent black): composite them as such.
SDL_BlendMode PremultipliedOver() {
    // SDL's ordinary blend would multiply by alpha a second time: white at half alpha is held as
    // 128 and would be added as 64.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Scales the destination (colour and alpha) by the source's alpha, or by one minus it.
SDL_BlendMode MultiplyByAlpha(bool inverse) {
    // The source's colour is multiplied by zero, so just its alpha matters. Scaling colour and
    // alpha alike keeps a premultiplied layer consistent: colour 100 with alpha 200 under a mask
    // alpha of 128 becomes about 50 and 100.
    SDL_BlendFactor f = inverse ? SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA : SDL_BLENDFACTOR_SRC_ALPHA;
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, f, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                      f, SDL_BLENDOPERATION_ADD);
}

// True when the triangle's texture runs along the screen's axes (u along x, v along y, either
// way round): a turn by 0 or 180 degrees, or a mirror image.
bool TextureUpright(const SDL_Vertex* v) {
    // The two edges leaving vertex 0, on screen and in the texture, are enough to solve for the
    // linear map between the two spaces.
    float ex = v[1].position.x - v[0].position.x, ey = v[1].position.y - v[0].position.y;
    float fx = v[2].position.x - v[0].position.x, fy = v[2].position.y - v[0].position.y;
    float det = ex * fy - ey * fx;
    // A triangle without area has no such map and covers no pixels, so it can stay in the batch.
    if (std::abs(det) < 1e-6f) return true;
    float du1 = v[1].tex_coord.x - v[0].tex_coord.x, du2 = v[2].tex_coord.x - v[0].tex_coord.x;
    float dv1 = v[1].tex_coord.y - v[0].tex_coord.y, dv2 = v[2].tex_coord.y - v[0].tex_coord.y;
    // Screen → texture: du/dy and dv/dx are the cross terms of the map.
    float duDy = (ex * du2 - fx * du1) / det, dvDx = (fy * dv1 - ey * dv2) / det;
    float duDx = (fy * du1 - ey * du2) / det, dvDy = (ex * dv2 - fx * dv1) / det;
    // Cross terms are judged against the largest term, so the texture's scale does not matter.
    // Corners (0,0), (10,0), (10,10) with uv (0,0), (1,0), (1,1) give cross terms of 0 and pass;
    // with uv (0,0), (0,1), (1,1) both are 0.1, as large as the scale, and the test fails.
    float scale = std::max({std::abs(duDx), std::abs(dvDy), std::abs(duDy), std::abs(dvDx)});
    return std::abs(duDy) <= scale * 1e-4f && std::abs(dvDx) <= scale * 1e-4f;
}

// Textured triangles, three vertices each. SDL's software renderer takes two triangles that
// make an upright rectangle on screen for a rectangle copy and gets the copy's turn wrong when
// the texture is turned by 90 or 270 degrees in it (a transposed, squashed picture); such
// triangles go one per call there, which it draws as triangles.
void Triangles(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int count, bool software) {
    if (!software || !t) {
        SDL_RenderGeometry(r, t, v, count, nullptr, 0);
        return;
    }
    int start = 0;
    // Upright triangles are gathered into runs and a turned one ends the run, which keeps the
    // drawing order and with it the blending. With 12 vertices and the third triangle turned, the
    // calls cover vertices 0-5, 6-8 and 9-11.
    for (int i = 0; i + 3 <= count; i += 3) {
        if (TextureUpright(v + i)) continue;
        if (i > start) SDL_RenderGeometry(r, t, v + start, i - start, nullptr, 0);
        SDL_RenderGeometry(r, t, v + i, 3, nullptr, 0);
        start = i + 3;
    }
    if (count - start >= 3) SDL_RenderGeometry(r, t, v + start, count - start, nullptr, 0);
}

void Quad(SDL_Renderer* r, SDL_Texture* t, const std::array<QuadVertex, 4>& q, SDL_Color color, int height,
          bool software) {
    SDL_Vertex v[6];
    int k = 0;
    // Expects the corners in order around the quad: 0-1-2 and 0-2-3 then share a diagonal and
    // cover the area once, which matters for translucent colours.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        v[k].position = ToSdl(q[static_cast<std::size_t>(i)].position, height);
        v[k].color = color;
        v[k].tex_coord = {q[static_cast<std::size_t>(i)].uv.x, q[static_cast<std::size_t>(i)].uv.y};
        ++k;
    }
    Triangles(r, t, v, 6, software);
}

// Reads from whichever target is set at the moment, so the caller selects it first. A null area
// means the full width by height. Rows come back packed without padding, 4 bytes a pixel, top row
// first.
std::optional<Image> ReadTarget(SDL_Renderer* r, const SDL_Rect* area, int width, int height) {
    Image img;
    img.width = area ? area->w : width;
    img.height = area ? area->h : height;
    if (img.width <= 0 || img.height <= 0) return std::nullopt;
    img.rgba.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    if (SDL_RenderReadPixels(r, area, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4) != 0) {
        Log::Error(std::string("Reading pixels failed: ") + SDL_GetError());
        return std::nullopt;
    }
    return img;
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    // Decides whether Triangles has to split off turned textures.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Masks need two custom blend modes; the software renderer has none and takes the CPU path.
    if (SDL_Texture* probe =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 1, 1)) {
        // Both modes have to be accepted; a 1x1 target is enough to ask. The answer picks the path
        // in SetMasks and CompositeMasked.
        gpuMasks_ = SDL_SetTextureBlendMode(probe, PremultipliedOver()) == 0 &&
                    SDL_SetTextureBlendMode(probe, MultiplyByAlpha(false)) == 0;
        SDL_DestroyTexture(probe);
    }
}

SdlRenderBackend::~SdlRenderBackend() {
    // Textures belong to the renderer, so it must still exist here. maskCopies_ holds the copies
    // made in MaskTexture and not the originals it may fall back to, so a texture is not destroyed
    // twice.
    text_.Clear();
    for (auto& [id, e] : textures_) SDL_DestroyTexture(e.texture);
    for (auto& [key, t] : maskCopies_) SDL_DestroyTexture(t);
    for (SDL_Texture* t : {layer_, maskLayer_, cpuLayer_})
        if (t) SDL_DestroyTexture(t);
}

TextureInfo SdlRenderBackend::Register(SDL_Texture* texture, int width, int height) {
    // Ids count up and are not handed out again, so an id kept after ReleaseTexture finds nothing
    // rather than a newer texture.
    TextureInfo info{TextureId{nextId_++}, width, height};
    TextureEntry e;
    e.texture = texture;
    e.width = width;
    e.height = height;
    textures_[info.id.value] = std::move(e);
    return info;
}

SDL_Texture* SdlRenderBackend::Find(TextureId id) const {
    auto it = textures_.find(id.value);
    return it == textures_.end() ? nullptr : it->second.texture;
}

std::optional<TextureInfo> SdlRenderBackend::LoadTexture(const std::filesystem::path& file) {
    SDL_Surface* surface = IMG_Load(file.string().c_str());
    if (!surface) return std::nullopt;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!t) return std::nullopt;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    TextureInfo info = Register(t, w, h);
    // MaskTexture loads the picture again from this path when it needs the pixels, so no copy has
    // to stay in memory.
    textures_[info.id.value].file = file.string();
    return info;
}

TextureInfo SdlRenderBackend::CreateTexture(const Image& image) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height);
    if (!t) {
        Log::Error(std::string("Could not create a texture: ") + SDL_GetError());
        return {};
    }
    SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    TextureInfo info = Register(t, image.width, image.height);
    // Up to 65536 pixels (256x256 or 512x128) a copy stays in memory for MaskTexture to threshold;
    // a larger image made here masks with its soft alpha instead.
    if (image.width * image.height <= 256 * 256)
        textures_[info.id.value].pixels = std::make_shared<Image>(image);
    return info;
}

void SdlRenderBackend::ReleaseTexture(TextureId id) {
    auto it = textures_.find(id.value);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
    // The bar closes the id, so releasing texture 1 removes "1|128" but leaves "12|128" alone.
    std::string prefix = std::to_string(id.value) + "|";
    for (auto m = maskCopies_.begin(); m != maskCopies_.end();) {
        if (m->first.rfind(prefix, 0) == 0) {
            SDL_DestroyTexture(m->second);
            m = maskCopies_.erase(m);
        } else {
            ++m;
        }
    }
}

TextureInfo SdlRenderBackend::CreateRenderTarget(int width, int height) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) {
        Log::Error(std::string("Could not create a render target: ") + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // A new target's contents are undefined, so it is cleared to transparent before the previous
    // target is put back.
    SDL_SetRenderTarget(renderer_, t);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, currentTarget_);
    TextureInfo info = Register(t, width, height);
    textures_[info.id.value].target = true;
    return info;
}

void SdlRenderBackend::RenderToTarget(TextureId target, const DrawList& list) {
    auto it = textures_.find(target.value);
    // Ids that are unknown or were not made by CreateRenderTarget are ignored, since SDL draws
    // into a texture just when it was created as a target.
    if (it == textures_.end() || !it->second.target) return;
    // currentTarget_ points at this texture while the list is drawn, so masking inside it comes
    // back here; the caller's target is restored afterwards.
    SDL_Texture* previous = currentTarget_;
    currentTarget_ = it->second.texture;
    SDL_SetRenderTarget(renderer_, currentTarget_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    DrawList_(list, it->second.width, it->second.height);
    currentTarget_ = previous;
    SDL_SetRenderTarget(renderer_, currentTarget_);
}

std::optional<TextureInfo> SdlRenderBackend::CopyTexture(TextureId source) {
    auto it = textures_.find(source.value);
    if (it == textures_.end()) return std::nullopt;
    TextureInfo copy = CreateRenderTarget(it->second.width, it->second.height);
    if (!copy.id) return std::nullopt;
    SDL_Texture* src = it->second.texture;
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(src, &mode);
    // With blending off, colour and alpha are copied as they are. Blended onto the cleared target,
    // colour 200 at alpha 128 would be stored as about 100.
    SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer_, Find(copy.id));
    SDL_RenderCopy(renderer_, src, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, currentTarget_);
    SDL_SetTextureBlendMode(src, mode);
    return copy;
}

std::optional<Image> SdlRenderBackend::ReadPixels(TextureId source) {
    // The empty id stands for the last captured frame and gives nullopt until one has been
    // captured. Other ids must belong to render targets.
    if (!source) return captured_;
    auto it = textures_.find(source.value);
    if (it == textures_.end() || !it->second.target) return std::nullopt;
    SDL_SetRenderTarget(renderer_, it->second.texture);
    auto img = ReadTarget(renderer_, nullptr, it->second.width, it->second.height);
    SDL_SetRenderTarget(renderer_, currentTarget_);
    return img;
}

void SdlRenderBackend::Submit(const DrawList& frame) {
    // Frames that will not be captured are not drawn, but text_ still gets its end-of-frame call
    // as it does after a drawn one.
    if (drawCapturedOnly_ && !captureNext_) {
        text_.EndFrame();
        return;
    }
    currentTarget_ = nullptr;
    SDL_SetRenderTarget(renderer_, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    DrawList_(frame, w, h);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (captureNext_) {
        // Read before presenting, as the back buffer's contents are undefined afterwards.
        captured_ = ReadTarget(renderer_, nullptr, w, h);
        captureNext_ = false;
    }
    if (present_) SDL_RenderPresent(renderer_);
    text_.EndFrame();
}

// Returns the texture in slot, remade when its size differs, or null when it cannot be made. A
// reused one keeps its old contents, so callers clear it first. Outputs of different sizes share
// the slot, and switching between them makes it anew.
SDL_Texture* SdlRenderBackend::Scratch(SDL_Texture*& slot, int width, int height) {
    if (slot) {
        int w = 0, h = 0;
        SDL_QueryTexture(slot, nullptr, nullptr, &w, &h);
        if (w == width && h == height) return slot;
        SDL_DestroyTexture(slot);
    }
    slot = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    return slot;
}

void SdlRenderBackend::DrawList_(const DrawList& list, int width, int height) {
    // Set before the walk, because the callbacks flip y with outHeight_ and size the mask layers
    // from both.
    outWidth_ = width;
    outHeight_ = height;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    DrawListWalker::Walk(list, {static_cast<float>(width), static_cast<float>(height)}, *this);
}

void SdlRenderBackend::SetClip(const RectF* clip) {
    clipOn_ = clip != nullptr;
    if (clip) clip_ = *clip;
    ApplyClip();
}

void SdlRenderBackend::ApplyClip() {
    SDL_Rect r = ToSdlRect(clip_, outHeight_);
    // Rounding outward would turn a clip of zero width at x 10.5 into the pixel from 10 to 11.
    if (clip_.width <= 0.0f || clip_.height <= 0.0f) r.w = r.h = 0;  // nothing, not a pixel's sliver
    SDL_RenderSetClipRect(renderer_, clipOn_ ? &r : nullptr);
}

void SdlRenderBackend::BeginCamera(const DrawCommand& c) {
    if (!c.clear) return;
    // The fill stays within clip_, where SDL_RenderClear would wipe the whole target. With
    // blending off, a translucent background replaces the old pixels, alpha included.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_Color bg = ToSdl(c.color);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    SDL_Rect r = ToSdlRect(clip_, outHeight_);
    SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::DrawSprite(const DrawCommand& c) {
    const int outHeight = outHeight_;
    if (c.color.a <= 0.0f) return;
    // Null for an unknown id, in which case Quad draws a plain rectangle in the given colour.
    SDL_Texture* t = Find(c.texture);
    // A texture the backend does not know (made for another backend): magenta, like a missing picture.
    SDL_Color color = t ? ToSdl(c.color) : SDL_Color{255, 0, 255, 255};
    Quad(renderer_, t, SpriteCorners(c), color, outHeight, software_);
}

void SdlRenderBackend::DrawLine(const DrawCommand& c) {
    const int outHeight = outHeight_;
    auto tris = LineMesh::Triangles(c);
    if (tris.empty()) return;
    std::vector<SDL_Vertex> v(tris.size());
    for (std::size_t i = 0; i < tris.size(); ++i) {
        v[i].position = ToSdl(tris[i].position, outHeight);
        v[i].color = ToSdl(tris[i].color);
        v[i].tex_coord = {0.0f, 0.0f};
    }
    // Lines have no texture, so they can skip Triangles and its handling of turned textures.
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

void SdlRenderBackend::DrawMesh(const DrawCommand& c) {
    const int outHeight = outHeight_;
    if (c.mesh.size() < 3 || c.color.a <= 0.0f) return;
    // Unlike in DrawSprite, a texture that is not found leaves the mesh untextured in its own
    // colours.
    SDL_Texture* t = c.texture ? Find(c.texture) : nullptr;
    // Vertices left over after the last whole triangle are dropped: 8 become 6.
    std::vector<SDL_Vertex> v(c.mesh.size() - c.mesh.size() % 3);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const MeshVertex& m = c.mesh[i];
        v[i].position = ToSdl(m.position, outHeight);
        v[i].color = ToSdl(Color{m.color.r * c.color.r, m.color.g * c.color.g, m.color.b * c.color.b,
                                 m.color.a * c.color.a});
        v[i].tex_coord = {m.uv.x, m.uv.y};
    }
    Triangles(renderer_, t, v.data(), static_cast<int>(v.size()), software_);
}

void SdlRenderBackend::DrawPlaceholderBox(const DrawCommand& c, float width, float height, int outHeight) {
    // Works on a copy, keeping the command's place while replacing its size. The pivot puts the
    // baseline a quarter of the way up the box.
    DrawCommand box = c;
    box.size = {width, height};
    box.pivot = {0.0f, 0.25f};
    box.sourceRect = {};
    Quad(renderer_, nullptr, SpriteCorners(box), SDL_Color{255, 0, 255, 160}, outHeight, software_);
}

void SdlRenderBackend::DrawText(const DrawCommand& c) {
    const int outHeight = outHeight_;
    if (c.text.empty() || c.color.a <= 0.0f) return;
    const SdlText::Run* run = text_.RenderRun(renderer_, c);
    if (!run) {
        // Missing font: a box where the text would be.
        float w = 0.0f;
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so a two-byte letter counts once:
        // three characters at size 20 make a box 36 wide.
        for (char ch : c.text)
            if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) w += c.fontSize * 0.6f;
        DrawPlaceholderBox(c, w, c.fontSize, outHeight);
        return;
    }
    float s = run->scale;
    DrawCommand quad = c;
    quad.size = {static_cast<float>(run->width) * s, static_cast<float>(run->height) * s};
    // The run's origin is the left end of its baseline: the texture's top is `ascent` above it.
    quad.pivot = {0.0f, 1.0f - run->ascent / static_cast<float>(std::max(run->height, 1))};
    quad.sourceRect = {};
    quad.flipX = quad.flipY = false;
    Quad(renderer_, run->texture, SpriteCorners(quad), ToSdl(c.color), outHeight, software_);
}

SDL_Texture* SdlRenderBackend::MaskTexture(TextureId id, float cutoff) {
    auto it = textures_.find(id.value);
    if (it == textures_.end()) return nullptr;
    // Copies are cached by texture and cutoff, so the thresholding below is not repeated for later
    // frames. ReleaseTexture relies on the id coming first in the key.
    std::string key = std::to_string(id.value) + "|" + std::to_string(std::lround(cutoff * 255.0f));
    if (auto m = maskCopies_.find(key); m != maskCopies_.end()) return m->second;

    // The mask's shape is where its alpha is above the cutoff: a hard-edged white copy.
    Image img;
    if (it->second.pixels) {
        img = *it->second.pixels;
    } else if (!it->second.file.empty()) {
        if (SDL_Surface* s = IMG_Load(it->second.file.c_str())) {
            if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0)) {
                img.width = rgba->w;
                img.height = rgba->h;
                img.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
                // Copied row by row, because the surface's pitch may be larger than width * 4.
                for (int y = 0; y < rgba->h; ++y)
                    std::memcpy(&img.rgba[static_cast<std::size_t>(y * rgba->w * 4)],
                                static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch,
                                static_cast<std::size_t>(rgba->w) * 4);
                SDL_FreeSurface(rgba);
            }
            SDL_FreeSurface(s);
        }
    }
    SDL_Texture* copy = it->second.texture;  // no pixels to threshold: the soft shape will do
    if (!img.empty()) {
        // A cutoff of 0.5 gives 127, so alpha 128 becomes opaque and 127 transparent. Colour is
        // set to white since just the alpha is used later.
        Uint8 threshold = static_cast<Uint8>(std::clamp(cutoff, 0.0f, 1.0f) * 255.0f);
        for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
            img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
            img.rgba[i + 3] = img.rgba[i + 3] > threshold ? 255 : 0;
        }
        if (SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                               img.width, img.height)) {
            SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.width * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            copy = t;
            maskCopies_[key] = t;
        }
    }
    return copy;
}

void SdlRenderBackend::SetMasks(const std::vector<const DrawCommand*>& masks) {
    const int width = outWidth_, height = outHeight_;
    SDL_Texture* layer = Scratch(maskLayer_, width, height);
    if (!layer) return;
    SDL_SetRenderTarget(renderer_, layer);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Masks are drawn over one another in one layer, so together they form the union of their
    // shapes.
    for (const DrawCommand* m : masks) {
        SDL_Texture* t = MaskTexture(m->texture, m->alphaCutoff);
        Quad(renderer_, t, SpriteCorners(*m), SDL_Color{255, 255, 255, 255}, height, software_);
    }
    // Read back here once, so that several DrawMasked calls can share the same masks. If the read
    // fails the alpha stays 0, which counts as outside the mask.
    if (!gpuMasks_) {
        auto img = ReadTarget(renderer_, nullptr, width, height);
        maskAlpha_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        if (img)
            for (std::size_t i = 0; i < maskAlpha_.size(); ++i) maskAlpha_[i] = img->rgba[i * 4 + 3];
    }
    SDL_SetRenderTarget(renderer_, currentTarget_);
}

void SdlRenderBackend::DrawMasked(const std::vector<const DrawCommand*>& sprites,
                                  MaskInteraction interaction) {
    CompositeMasked(sprites, interaction, outWidth_, outHeight_);
    // Compositing switches targets and sets clips of its own, so the clip in force is applied
    // again for what follows.
    ApplyClip();
}

void SdlRenderBackend::CompositeMasked(const std::vector<const DrawCommand*>& sprites,
                                       MaskInteraction interaction, int width, int height) {
    SDL_Rect clip;
    // Taken before the target changes. With clipping off SDL reports an empty rectangle, so the
    // full output stands in for it.
    SDL_RenderGetClipRect(renderer_, &clip);
    if (SDL_RenderIsClipEnabled(renderer_) == SDL_FALSE) clip = {0, 0, width, height};
    SDL_Texture* layer = Scratch(layer_, width, height);
    if (!layer || !maskLayer_) return;
    SDL_SetRenderTarget(renderer_, layer);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_RenderSetClipRect(renderer_, &clip);
    // The sprites blend with one another first; the mask is then applied to the result as a whole.
    // Clipping happens here too, so pixels outside the clip stay transparent in the composite.
    for (const DrawCommand* s : sprites) DrawSprite(*s);
    SDL_RenderSetClipRect(renderer_, nullptr);
    bool inverse = interaction == MaskInteraction::VisibleOutsideMask;

    if (gpuMasks_) {
        // Drawing the mask over the layer adds no colour of its own but scales what is there by
        // the mask's alpha, or by one minus it. The masked layer then goes onto the real target.
        SDL_SetTextureBlendMode(maskLayer_, MultiplyByAlpha(inverse));
        SDL_RenderCopy(renderer_, maskLayer_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, currentTarget_);
        SDL_SetTextureBlendMode(layer, PremultipliedOver());
        SDL_RenderCopy(renderer_, layer, nullptr, nullptr);
        return;
    }

    // CPU: only the part the sprites cover, within the clip.
    float x0 = static_cast<float>(width), y0 = static_cast<float>(height), x1 = 0.0f, y1 = 0.0f;
    // The bounding box of the sprites' corners in SDL's space keeps the read-back and the pixel
    // loop small.
    for (const DrawCommand* s : sprites)
        for (auto& q : SpriteCorners(*s)) {
            SDL_FPoint p = ToSdl(q.position, height);
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    SDL_Rect area{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    area.w = static_cast<int>(std::ceil(x1)) - area.x;
    area.h = static_cast<int>(std::ceil(y1)) - area.y;
    area = Intersect(area, clip);
    // Read while the layer is still the target. The target is restored right after, ahead of the
    // early return, so a failed read does not leave later drawing in the layer.
    auto img = area.w > 0 && area.h > 0 ? ReadTarget(renderer_, &area, width, height) : std::nullopt;
    SDL_SetRenderTarget(renderer_, currentTarget_);
    if (!img || maskAlpha_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return;
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x) {
            Uint8* p = &img->rgba[static_cast<std::size_t>((y * area.w + x) * 4)];
            // maskAlpha_ covers the full output while the image covers just area, so the mask's
            // index adds the area's offset.
            int m = maskAlpha_[static_cast<std::size_t>((area.y + y) * width + area.x + x)];
            if (inverse) m = 255 - m;
            // Colour 100 at alpha 128 becomes 100 * 255 / 128 = 199, and a mask value of 64 then
            // lowers the alpha to 32. Pixels with alpha 0 are skipped, as they would divide by
            // zero and show nothing.
            int a = p[3];
            if (a == 0) continue;
            // The layer holds premultiplied colour; the composite below wants straight colour.
            for (int k = 0; k < 3; ++k) p[k] = static_cast<Uint8>(std::min(255, p[k] * 255 / a));
            p[3] = static_cast<Uint8>(a * m / 255);
        }
    // The upload texture is kept between calls and remade when the output size changes.
    if (!cpuLayer_ || [&] {
            int w = 0, h = 0;
            SDL_QueryTexture(cpuLayer_, nullptr, nullptr, &w, &h);
            return w != width || h != height;
        }()) {
        if (cpuLayer_) SDL_DestroyTexture(cpuLayer_);
        cpuLayer_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!cpuLayer_) return;
        SDL_SetTextureBlendMode(cpuLayer_, SDL_BLENDMODE_BLEND);
    }
    // Just area is uploaded and drawn, so what earlier calls left elsewhere in the texture does
    // not show.
    SDL_UpdateTexture(cpuLayer_, &area, img->rgba.data(), area.w * 4);
    SDL_RenderCopy(renderer_, cpuLayer_, &area, &area);
}

}  // namespace engine
