/*
 * Lays out a string in its rectangle on demand and turns the result into draw commands. Settings()
 * converts the public fields to canvas pixels and applies the global text scale; Refresh()
 * generates the layout from them and keeps it both in pixels and in local units. Setters need not
 * mark anything dirty, because the layout accessors and Populate() go through Refresh(), which
 * compares the inputs with those of its last run. The preferred sizes bypass that cache and
 * generate a layout on each call.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderPipeline.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Covers every field that Text::Settings() fills. A field added there but not here would leave
// Refresh() returning a stale layout; colour counts too, because the runs carry it.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
    return a.font == b.font && a.fontSize == b.fontSize && a.fontStyle == b.fontStyle && a.color == b.color &&
           a.richText == b.richText && a.lineSpacing == b.lineSpacing && a.alignment == b.alignment &&
           a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow &&
           a.tagSizeScale == b.tagSizeScale && a.bestFit == b.bestFit &&
           a.bestFitMinSize == b.bestFitMinSize && a.bestFitMaxSize == b.bestFitMaxSize;
}

RectF Scaled(RectF r, float s) {
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

// Undoes Scaled() for a finished layout by dividing its lengths by s. It works on a copy, so the
// caller keeps the pixel version.
TextLayout Unscaled(TextLayout layout, float s) {
    float inv = 1.0f / s;
    for (auto& c : layout.characters) {
        c.cursorPos = c.cursorPos * inv;
        c.charWidth *= inv;
    }
    for (auto& l : layout.lines) {
        l.height *= inv;
        l.topY *= inv;
    }
    for (auto& r : layout.runs) {
        r.origin = r.origin * inv;
        r.fontSize *= inv;
    }
    layout.width *= inv;
    layout.height *= inv;
    layout.fontSize *= inv;
    return layout;
}

float& TextScaleSetting() {
    static float scale = 1.0f;
    return scale;
}

}  // namespace

float Text::textScale() {
    return TextScaleSetting();
}

// 0.5 becomes 1 and 3 becomes 2. The finite check is needed because std::clamp would hand a NaN
// straight back. Texts are not told of the change; each notices it in its next Refresh(), where
// the settings differ.
void Text::SetTextScale(float scale) {
    TextScaleSetting() = std::isfinite(scale) ? std::clamp(scale, 1.0f, kMaxTextScale) : 1.0f;
}

Text::Text() {
    color = Color::FromBytes(50, 50, 50);
}

float Text::pixelsPerUnit() const {
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

TextSettings Text::Settings(float scale) const {
    TextSettings s;
    s.font = font;
    s.fontSize = static_cast<float>(fontSize) * scale;
    s.fontStyle = fontStyle;
    s.color = color;
    s.richText = supportRichText;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.tagSizeScale = scale;
    s.bestFit = resizeTextForBestFit;
    s.bestFitMinSize = static_cast<float>(resizeTextMinSize) * scale;
    s.bestFitMaxSize = static_cast<float>(resizeTextMaxSize) * scale;
    const float grow = textScale();
    if (grow > 1.0f) {
        // A larger text size is a best fit between the authored size and the grown one, so the
        // text reflows inside the box it was laid out for instead of being cut.
        if (!s.bestFit) {
            s.bestFit = true;
            s.bestFitMinSize = s.fontSize;
        }
        s.bestFitMaxSize = (resizeTextForBestFit ? s.bestFitMaxSize : s.fontSize) * grow;
        // For a font size of 14, a canvas scale of 2 and a text scale of 1.5, the fit runs from 28
        // to 42 with tags scaled by 3. BestFit() shrinks the tag scale with the size, so at 28 it
        // is back at the authored 2.
        s.tagSizeScale = scale * grow;
    }
    return s;
}

void Text::Refresh() const {
    float scale = pixelsPerUnit();
    const RectTransform* rt = rectTransform();
    RectF rect = rt ? rt->rect() : RectF{};
    // Moving the rectangle shifts the whole layout and also brings the offset into the cache
    // comparison below.
    rect.x += layoutOffset_.x;
    rect.y += layoutOffset_.y;
    TextSettings settings = Settings(scale);
    int backend = RenderPipeline::backendGeneration();
    if (cache_.valid && cache_.text == text_ && SameSettings(cache_.settings, settings) &&
        cache_.rect == rect && cache_.scale == scale && cache_.backend == backend)
        return;
    pixels_ = TextGenerator::Generate(text_, settings, Scaled(rect, scale), RenderPipeline::Backend().Text());
    local_ = Unscaled(pixels_, scale);
    cache_ = {text_, settings, rect, scale, backend, layoutOffset_, true};
}

// The reference is to a member that the next Refresh() may overwrite, so do not keep it across a
// change of the text.
const TextLayout& Text::layout() const {
    Refresh();
    return local_;
}

const TextLayout& Text::cachedTextGenerator() const {
    Refresh();
    return pixels_;
}

float Text::preferredWidth() const {
    float scale = pixelsPerUnit();
    TextSettings s = Settings(scale);
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.bestFit = false;  // the room the text asks for, at its own (grown) size
    // Settings() leaves the font size ungrown because growth goes through best fit; with that off
    // it is applied here. The tag scale already includes it.
    s.fontSize = static_cast<float>(fontSize) * scale * textScale();
    return TextGenerator::Generate(text_, s, {0.0f, 0.0f, 0.0f, 0.0f}, RenderPipeline::Backend().Text())
               .width /
           scale;
}

float Text::preferredHeight() const {
    float scale = pixelsPerUnit();
    TextSettings s = Settings(scale);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.bestFit = false;
    s.fontSize = static_cast<float>(fontSize) * scale * textScale();
    const RectTransform* rt = rectTransform();
    RectF rect = rt ? rt->rect() : RectF{};
    return TextGenerator::Generate(text_, s, Scaled(rect, scale), RenderPipeline::Backend().Text()).height /
           scale;
}

float Text::shownFontSize() const {
    return layout().fontSize;
}

void Text::Populate(UIDrawContext& context) {
    const TextLayout& l = layout();
    if (l.runs.empty()) return;
    Affine2D toScreen = context.worldToScreen * localToWorld();
    // Mean scale from local units to screen pixels. At a uniform scale of 2, a run of size 14 is
    // drawn at 28 while its transform shrinks by 1/2, so the size on screen stays right. Near 0
    // the division by k would blow up.
    float k = std::sqrt(std::fabs(toScreen.Determinant()));
    if (k <= 1e-6f) return;
    if (clipToRect_) {
        if (const RectTransform* rt = rectTransform()) {
            DrawCommand clip = MakeCommand(DrawKind::ClipPush, context);
            RectF r = rt->rect();
            Vector2 p[4] = {toScreen.Apply({r.x, r.y}), toScreen.Apply({r.xMax(), r.y}),
                            toScreen.Apply({r.x, r.yMax()}), toScreen.Apply({r.xMax(), r.yMax()})};
            // The clip is an upright box, so a rotated rectangle is clipped to the box around its
            // corners.
            float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
            for (auto& q : p) {
                x0 = std::min(x0, q.x);
                x1 = std::max(x1, q.x);
                y0 = std::min(y0, q.y);
                y1 = std::max(y1, q.y);
            }
            clip.viewport = {x0, y0, x1 - x0, y1 - y0};
            context.out->Add(std::move(clip));
        }
    }
    Color t = tint();
    for (const TextRun& run : l.runs) {
        DrawCommand c = MakeCommand(DrawKind::Text, context);
        // Text pixels → screen: the baseline's left end at the origin, one unit per screen pixel.
        c.transform = toScreen * Affine2D::Translate(run.origin) * Affine2D::Scale({1.0f / k, 1.0f / k});
        c.text = run.text;
        c.font = font;
        c.fontSize = run.fontSize * k;
        c.bold = run.bold;
        c.italic = run.italic;
        c.color = {run.color.r * t.r, run.color.g * t.g, run.color.b * t.b,
                   run.color.a * t.a * context.alpha};
        context.out->Add(std::move(c));
    }
    // Must match the condition of the push above; the early returns come before it, so pushes and
    // pops stay paired.
    if (clipToRect_ && rectTransform()) context.out->Add(MakeCommand(DrawKind::ClipPop, context));
}

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("text", text_);
    v.Field("font", font);
    v.Field("fontSize", fontSize);
    v.Field("fontStyle", fontStyle);
    v.Field("lineSpacing", lineSpacing);
    v.Field("supportRichText", supportRichText);
    v.Field("alignment", alignment);
    v.Field("horizontalOverflow", horizontalOverflow);
    v.Field("verticalOverflow", verticalOverflow);
    v.Field("resizeTextForBestFit", resizeTextForBestFit);
    v.Field("resizeTextMinSize", resizeTextMinSize);
    v.Field("resizeTextMaxSize", resizeTextMaxSize);
}

}  // namespace engine::ui
