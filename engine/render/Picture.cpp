/*
 * Loads, builds and caches pictures, which are handles on shared constant data. Load looks in the
 * cache, then asks the backend for a file that suits the output's density, and falls back to a
 * placeholder. Changing a picture means copying its data into a new block, so other holders are
 * unaffected. The cache and the built-in pictures hold textures of the current backend, so
 * ClearCache has to run when the backend changes.
 */
#include "engine/render/Picture.h"

#include <cmath>
#include <set>
#include <unordered_map>

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/RenderPipeline.h"

namespace engine {

// What the copies of a picture share. It is constant once wrapped in a Picture, so each variant
// starts from a copy of it.
struct Picture::Data {
    std::string path;
    TextureInfo texture;
    RectF sourceRect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = kPixelsPerUnit;
    bool placeholder = false;
    // Textures made for one picture (read-back copies) go with its last copy.
    std::shared_ptr<const OwnedTexture> owner;
};

// Releases its texture on destruction. Data blocks copied from one another share one of these, so
// the texture outlives every variant made from it.
struct Picture::OwnedTexture {
    TextureId id;
    int backendGeneration = 0;
    ~OwnedTexture() {
        // An id belongs to the backend that made it; after a change of backend it must not be
        // released through the new one.
        if (id && backendGeneration == RenderPipeline::backendGeneration())
            RenderPipeline::Backend().Textures().ReleaseTexture(id);
    }
};

namespace {

struct Cache {
    // Also holds the placeholders of missing paths, so a failed path is not looked up again until
    // the cache is cleared.
    std::unordered_map<std::string, Picture> byPath;
    std::set<std::string, std::less<>> reportedMissing;
    Picture placeholder, white, disc;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

Image CheckerImage() {
    // 4 x 4 cells of 8 pixels: crisp enough when scaled with linear filtering.
    constexpr int n = 32;
    Image img{n, n, std::vector<std::uint8_t>(n * n * 4)};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Cells alternate by parity: pixel (0, 0) is magenta, (8, 0) dark, (8, 8) magenta
            // again.
            bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
            std::uint8_t* p = &img.rgba[static_cast<std::size_t>((y * n + x) * 4)];
            p[0] = magenta ? 255 : 20;
            p[1] = magenta ? 0 : 20;
            p[2] = magenta ? 255 : 20;
            p[3] = 255;
        }
    return img;
}

Image DiscImage() {
    constexpr int n = 32;
    Image img{n, n, std::vector<std::uint8_t>(n * n * 4)};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples pixel centres, mapped to -1..1: x = 0 gives -0.96875 and x = 31 gives
            // 0.96875, so the disc is symmetric.
            float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            // Opaque out to radius 0.75, then fading to nothing at 1: a radius of 0.875 gives 0.5.
            float a = std::clamp((1.0f - r) * 4.0f, 0.0f, 1.0f);
            std::uint8_t* p = &img.rgba[static_cast<std::size_t>((y * n + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(a * 255.0f);
        }
    return img;
}

}  // namespace

Picture Picture::FromTexture(const TextureInfo& texture, std::string name, Vector2 pivot, float pixelsPerUnit,
                             RectF sourceRect) {
    auto d = std::make_shared<Data>();
    d->path = std::move(name);
    d->texture = texture;
    // A rectangle without a positive width and height means the whole texture.
    d->sourceRect = (sourceRect.width > 0 && sourceRect.height > 0)
                        ? sourceRect
                        : RectF{0, 0, static_cast<float>(texture.width), static_cast<float>(texture.height)};
    d->pivot = pivot;
    // size() divides by this, so a scale of zero or less is replaced by the default.
    d->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : kPixelsPerUnit;
    return Picture(std::move(d));
}

Picture Picture::FromOwnedTexture(const TextureInfo& texture, std::string name, Vector2 pivot,
                                  float pixelsPerUnit) {
    Picture p = FromTexture(texture, std::move(name), pivot, pixelsPerUnit);
    // The data behind p is already constant, so the owner is added to a copy.
    auto d = std::make_shared<Data>(*p.data_);
    auto owner = std::make_shared<OwnedTexture>();
    owner->id = texture.id;
    owner->backendGeneration = RenderPipeline::backendGeneration();
    d->owner = std::move(owner);
    return Picture(std::move(d));
}

// Creates the texture on first use and fills the slot; after ClearCache empties the slot, the next
// call makes a new one on the current backend.
static Picture MadePicture(Picture& slot, const Image& image, const char* name, float pixelsPerUnit) {
    if (!slot)
        slot = Picture::FromTexture(RenderPipeline::Backend().Textures().CreateTexture(image), name,
                                    {0.5f, 0.5f}, pixelsPerUnit);
    return slot;
}

Picture Picture::Placeholder() {
    auto& c = TheCache();
    if (!c.placeholder) {
        // 32 pixels at 32 per unit make one world unit.
        Picture p = FromTexture(RenderPipeline::Backend().Textures().CreateTexture(CheckerImage()),
                                "placeholder", {0.5f, 0.5f}, 32.0f);
        auto d = std::make_shared<Data>(*p.data_);
        d->placeholder = true;
        c.placeholder = Picture(std::move(d));
    }
    return c.placeholder;
}

Picture Picture::White() {
    auto& c = TheCache();
    static const Image kWhite{4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255)};
    return MadePicture(c.white, kWhite, "white", 4.0f);
}

Picture Picture::Disc() {
    auto& c = TheCache();
    return MadePicture(c.disc, DiscImage(), "disc", 32.0f);
}

Picture Picture::Load(std::string_view resourcePath) {
    auto& c = TheCache();
    std::string key(resourcePath);
    // A cached entry keeps the density chosen when it was first loaded.
    if (auto it = c.byPath.find(key); it != c.byPath.end()) return it->second;

    auto& textures = RenderPipeline::Backend().Textures();
    bool hiDpi = textures.ContentScale() >= 1.5f;
    std::optional<TextureInfo> loaded;
    float ppu = kPixelsPerUnit;
    if (hiDpi) {
        if (auto file = Resources::FullPath(key + "@2x.png")) {
            loaded = textures.LoadTexture(*file);
            // Twice the pixels at twice the scale: a 200 pixel "@2x" file and its 100 pixel
            // original both measure 2 world units.
            ppu = kPixelsPerUnit * 2.0f;
        }
    }
    std::string reason = "no file " + key + ".png under " + Resources::Root().string();
    if (!loaded) {
        // The "@2x" attempt may have raised the scale and then failed to load.
        ppu = kPixelsPerUnit;
        if (auto file = Resources::FullPath(key + ".png")) {
            loaded = textures.LoadTexture(*file);
            if (!loaded) reason = "cannot read " + file->string() + " as a picture";
        }
    }

    Picture result;
    if (loaded) {
        result = FromTexture(*loaded, key, {0.5f, 0.5f}, ppu);
    } else {
        // insert reports true only the first time, which limits the log to one error per path.
        if (c.reportedMissing.insert(key).second)
            Log::Error("Missing picture \"" + key + "\" (" + reason + "): drawing a placeholder");
        // Shares the placeholder's texture but keeps the requested path, so path() still names the
        // missing picture.
        auto d = std::make_shared<Data>(*Placeholder().data_);
        d->path = key;
        result = Picture(std::move(d));
    }
    c.byPath.emplace(std::move(key), result);
    return result;
}

// Pictures held elsewhere keep their data; only the cache's own references go.
void Picture::ClearCache() {
    auto& c = TheCache();
    c.byPath.clear();
    c.placeholder = {};
    c.white = {};
    c.disc = {};
}

void Picture::ResetForTests() {
    ClearCache();
    TheCache().reportedMissing.clear();
}

// path() returns a reference, so an empty picture needs a string that outlives the call.
static const std::string kEmpty;

const std::string& Picture::path() const {
    return data_ ? data_->path : kEmpty;
}
TextureId Picture::texture() const {
    return data_ ? data_->texture.id : TextureId{};
}
int Picture::textureWidth() const {
    return data_ ? data_->texture.width : 0;
}
int Picture::textureHeight() const {
    return data_ ? data_->texture.height : 0;
}
RectF Picture::sourceRect() const {
    return data_ ? data_->sourceRect : RectF{};
}
Vector2 Picture::pivot() const {
    return data_ ? data_->pivot : Vector2{0.5f, 0.5f};
}
float Picture::pixelsPerUnit() const {
    return data_ ? data_->pixelsPerUnit : kPixelsPerUnit;
}
Vector2 Picture::size() const {
    if (!data_) return {};
    return {data_->sourceRect.width / data_->pixelsPerUnit, data_->sourceRect.height / data_->pixelsPerUnit};
}
bool Picture::isPlaceholder() const {
    return data_ && data_->placeholder;
}

// The result has its own data block, so it compares unequal to the original even with the same
// pivot. It shares the owner, which keeps an owned texture alive.
Picture Picture::WithPivot(Vector2 pivot) const {
    if (!data_) return {};
    auto d = std::make_shared<Data>(*data_);
    d->pivot = pivot;
    return Picture(std::move(d));
}

}  // namespace engine
