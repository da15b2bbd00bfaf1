#pragma once
// Text: a string laid out in its rectangle (see TextGenerator for wrapping, overflow, alignment and
// the rich-text tags).
//
// layout() gives the laid-out characters and lines in the element's local units (relative to its
// pivot). cachedTextGenerator() gives the same layout in the canvas's pixels, i.e. multiplied by
// pixelsPerUnit() (the canvas's scale factor), as the text is rendered at that size.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextGenerator.h"

namespace engine::ui {

class Text : public Graphic {
public:
    std::string font{"fonts/DejaVuSans"};
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Best fit: wrap, then shrink the text from resizeTextMaxSize down to resizeTextMinSize until
    // it fits its rectangle (fontSize is then not used). For a box whose text changes with the
    // language.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    Text();

    // The player's text size, for every text at once: 1 as authored, up to kMaxTextScale. A text
    // grows by it as far as its rectangle lets it, rewrapping as it grows, and never shrinks below
    // its authored size (a best-fit text: its maximum grows).
    static constexpr float kMaxTextScale = 2.0f;
    static float textScale();
    static void SetTextScale(float scale);

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    const TextLayout& layout() const;
    const TextLayout& cachedTextGenerator() const;
    float pixelsPerUnit() const;
    // Size the text would need: unwrapped width; height when wrapped at the current width.
    float preferredWidth() const;
    float preferredHeight() const;
    // The size the text is drawn at (fontSize, or the best fit's choice), in canvas units.
    float shownFontSize() const;
    // True when the text does not fit its rectangle (see TextLayout::overflows).
    bool overflows() const { return layout().overflows; }

    // Shifts the laid-out text inside its rectangle (local units), and clips what is drawn to the
    // rectangle: an input field scrolling a long line.
    Vector2 layoutOffset() const { return layoutOffset_; }
    void SetLayoutOffset(Vector2 offset) { layoutOffset_ = offset; }
    bool clipToRect() const { return clipToRect_; }
    void SetClipToRect(bool clip) { clipToRect_ = clip; }

    void Populate(UIDrawContext& context) override;
    void Fields(FieldVisitor& visitor) override;

private:
    TextSettings Settings(float scale) const;
    void Refresh() const;

    std::string text_;
    Vector2 layoutOffset_;
    bool clipToRect_ = false;

    struct Cache {
        std::string text;
        TextSettings settings;
        RectF rect;
        float scale = 0.0f;
        int backend = -1;
        Vector2 offset;
        bool valid = false;
    };
    mutable Cache cache_;
    mutable TextLayout pixels_;
    mutable TextLayout local_;
};

}  // namespace engine::ui
