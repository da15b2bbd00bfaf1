/*
 * Measures and renders text with SDL2_ttf at whole pixel sizes, then scales the results to the
 * fractional size asked for. Metrics, Advance and RenderRun share one font cache, so layout and
 * drawing use the same face. Without a font, the first two fall back to approximate measures and
 * RenderRun returns null. Rendered runs are stamped with the current frame, and EndFrame drops
 * those left unused. Run textures must be cleared while their renderer exists.
 */
#include "engine/backends/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

namespace engine {
namespace {

// Rounds to nearest, so 12.4 gives 12. The minimum of 1 keeps later divisions by this size valid:
// 0.3 would otherwise give 0.
int PixelSize(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

}  // namespace

SdlText::~SdlText() {
    Clear();
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
}

TTF_Font* SdlText::Font(std::string_view font, int px, bool bold, bool italic) const {
    std::string key = std::string(font) + "|" + std::to_string(px) + (bold ? "b" : "") + (italic ? "i" : "");
    // A null entry counts as found, so a font that failed to open is not searched for again with
    // each glyph measured.
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;

    std::string base(font.empty() ? "fonts/DejaVuSans" : font);
    std::optional<std::filesystem::path> file;
    bool boldFile = false;
    if (bold) {
        file = Resources::FullPath(base + "-Bold.ttf");
        boldFile = file.has_value();
    }
    if (!file) file = Resources::FullPath(base + ".ttf");
    TTF_Font* f = nullptr;
    if (file) f = TTF_OpenFont(file->string().c_str(), px);
    if (!f) {
        // The set holds base names without size or style, so one missing font is logged once
        // however it is used.
        if (missing_.insert(base).second)
            Log::Error("Missing font \"" + base + "\" (" +
                       (file ? std::string(TTF_GetError())
                             : "no file " + base + ".ttf under " + Resources::Root().string()) +
                       "): drawing placeholders for its text");
    } else {
        TTF_SetFontKerning(f, 0);
        int style = TTF_STYLE_NORMAL;
        // Bold is synthesised only when the regular file stands in; a real bold face would
        // otherwise be thickened twice.
        if (bold && !boldFile) style |= TTF_STYLE_BOLD;
        if (italic) style |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(f, style);
    }
    fonts_[key] = f;
    return f;
}

FontMetrics SdlText::Metrics(std::string_view font, float size, bool bold, bool italic) const {
    int px = PixelSize(size);
    TTF_Font* f = Font(font, px, bold, italic);
    if (!f) return fallback_.Metrics(font, size, bold, italic);
    float k = size / static_cast<float>(px);
    // SDL_ttf reports the descent as a negative number, and the sign is turned so that callers get
    // a positive one.
    return {static_cast<float>(TTF_FontAscent(f)) * k, static_cast<float>(-TTF_FontDescent(f)) * k,
            static_cast<float>(TTF_FontLineSkip(f)) * k};
}

float SdlText::Advance(std::string_view font, float size, bool bold, bool italic, char32_t character) const {
    if (character == U'\n' || character == U'\r') return 0.0f;
    int px = PixelSize(size);
    TTF_Font* f = Font(font, px, bold, italic);
    if (!f) return fallback_.Advance(font, size, bold, italic, character);
    int minx, maxx, miny, maxy, advance = 0;
    if (TTF_GlyphMetrics32(f, static_cast<Uint32>(character), &minx, &maxx, &miny, &maxy, &advance) != 0)
        return fallback_.Advance(font, size, bold, italic, character);
    return static_cast<float>(advance) * size / static_cast<float>(px);
}

const SdlText::Run* SdlText::RenderRun(SDL_Renderer* renderer, const DrawCommand& c) {
    if (c.text.empty()) return nullptr;
    int px = PixelSize(c.fontSize);
    TTF_Font* f = Font(c.font, px, c.bold, c.italic);
    if (!f) return nullptr;
    // The key has the rounded size and no colour, so sizes 12.2 and 12.4 share one texture in any
    // tint.
    std::string key =
        c.font + "|" + std::to_string(px) + (c.bold ? "b" : "") + (c.italic ? "i" : "") + "|" + c.text;
    auto it = runs_.find(key);
    if (it == runs_.end()) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, c.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return nullptr;
        Run run;
        run.texture = SDL_CreateTextureFromSurface(renderer, s);
        run.width = s->w;
        run.height = s->h;
        SDL_FreeSurface(s);
        if (!run.texture) return nullptr;
        SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
        run.ascent = static_cast<float>(TTF_FontAscent(f));
        it = runs_.emplace(std::move(key), run).first;
    }
    // The scale is set on each call because shared runs may be wanted at different sizes. The
    // caller should use it before asking for another run. The pointer itself holds until EndFrame
    // or Clear removes the run.
    it->second.scale = c.fontSize / static_cast<float>(px);
    it->second.lastUsed = frame_;
    return &it->second;
}

void SdlText::EndFrame() {
    ++frame_;
    // A run not drawn for two seconds' worth of frames is probably gone for good.
    for (auto it = runs_.begin(); it != runs_.end();) {
        // A run last used in frame 10 is dropped when frame_ reaches 131.
        if (frame_ - it->second.lastUsed > 120) {
            SDL_DestroyTexture(it->second.texture);
            it = runs_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlText::Clear() {
    for (auto& [key, run] : runs_) SDL_DestroyTexture(run.texture);
    runs_.clear();
}

}  // namespace engine
