#pragma once
// Text with SDL2_ttf: font metrics for the UI's layout, and text runs rendered once (white, then
// tinted) and kept while they are drawn. Fonts are resource paths of the regular face
// ("fonts/DejaVuSans" → fonts/DejaVuSans.ttf); bold uses the "-Bold" file beside it when there
// is one. Kerning is off so that a run is as wide as the sum of its advances, which the layout uses.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/render/ApproximateTextMeasurer.h"
#include "engine/render/DrawCommand.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlText : public TextMeasurer {
public:
    SdlText() = default;
    ~SdlText() override;
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    FontMetrics Metrics(std::string_view font, float size, bool bold, bool italic) const override;
    float Advance(std::string_view font, float size, bool bold, bool italic,
                  char32_t character) const override;

    struct Run {
        SDL_Texture* texture = nullptr;
        int width = 0;  // px at the rendered size
        int height = 0;
        float ascent = 0.0f;
        float scale = 1.0f;  // drawn size / rendered size (fractional font sizes)
        long lastUsed = 0;
    };
    // The run's texture, or null when its font is missing (logged once) or the text is empty.
    const Run* RenderRun(SDL_Renderer* renderer, const DrawCommand& text);
    // Drops runs not drawn for a while.
    void EndFrame();
    // Drops every run (their textures belong to the renderer).
    void Clear();

private:
    TTF_Font* Font(std::string_view font, int px, bool bold, bool italic) const;

    mutable std::map<std::string, TTF_Font*> fonts_;
    mutable std::set<std::string> missing_;
    std::map<std::string, Run> runs_;
    long frame_ = 0;
    ApproximateTextMeasurer fallback_;
};

}  // namespace engine
