#pragma once
// Text layout: turns a string (optionally with rich-text tags) into positioned runs, lines and
// characters inside a rectangle, measuring glyphs through the backend's TextMeasurer.
//
// Rich text (when enabled): <b>…</b>, <i>…</i>, <size=N>…</size> (pixels), <color=#rrggbb>,
// <color=#rrggbbaa> or <color=name>…</color> (black, white, red, green, blue, yellow, cyan,
// magenta, grey/gray, orange, purple, brown, lime, navy, olive, silver, teal, maroon). Tag names
// are case-insensitive. A closing tag without its opening tag, and anything else in angle
// brackets, is shown as written; a tag left open runs to the end. "\n" breaks the line.
//
// Coordinates are those of the rectangle given (y up). Characters are the visible ones (tags
// removed), line breaks included; each has the left x of its cell and the top y of its line.
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/EnumNames.h"
#include "engine/render/RectF.h"
#include "engine/render/TextMeasurer.h"
#include "engine/scene/Math.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
ENGINE_ENUM_NAMES(TextAnchor, {TextAnchor::UpperLeft, "UpperLeft"}, {TextAnchor::UpperCenter, "UpperCenter"},
                  {TextAnchor::UpperRight, "UpperRight"}, {TextAnchor::MiddleLeft, "MiddleLeft"},
                  {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
                  {TextAnchor::LowerLeft, "LowerLeft"}, {TextAnchor::LowerCenter, "LowerCenter"},
                  {TextAnchor::LowerRight, "LowerRight"})

// Wrap breaks lines at the rectangle's width (between words, inside a word too long for a line).
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
ENGINE_ENUM_NAMES(HorizontalWrapMode, {HorizontalWrapMode::Wrap, "Wrap"},
                  {HorizontalWrapMode::Overflow, "Overflow"})

// Truncate drops the lines that do not fit the rectangle's height whole.
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
ENGINE_ENUM_NAMES(VerticalWrapMode, {VerticalWrapMode::Truncate, "Truncate"},
                  {VerticalWrapMode::Overflow, "Overflow"})

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
ENGINE_ENUM_NAMES(FontStyle, {FontStyle::Normal, "Normal"}, {FontStyle::Bold, "Bold"},
                  {FontStyle::Italic, "Italic"}, {FontStyle::BoldAndItalic, "BoldAndItalic"})

struct TextSettings {
    std::string font = "fonts/DejaVuSans";
    float fontSize = 14.0f;
    FontStyle fontStyle = FontStyle::Normal;
    Color color = Color::black();
    bool richText = true;
    // Multiplies the distance between baselines.
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Multiplies the sizes of <size=N> tags (layout in pixels of a scaled canvas).
    float tagSizeScale = 1.0f;
    // Best fit: the text is laid out at the largest whole size from bestFitMaxSize down to
    // bestFitMinSize at which it fits the rectangle (fontSize is not used; <size=N> tags shrink
    // in proportion to the maximum). What does not fit at the minimum is cut as the overflow
    // modes say.
    bool bestFit = false;
    float bestFitMinSize = 10.0f;
    float bestFitMaxSize = 40.0f;
};

// A character's cell: left x and the top y of its line.
struct UICharInfo {
    Vector2 cursorPos;
    float charWidth = 0.0f;
};

struct UILineInfo {
    int startCharIdx = 0;
    float height = 0.0f;
    // Top of the line.
    float topY = 0.0f;
};

// Characters of one style on one line, drawn as one text command.
struct TextRun {
    std::string text;
    // Left end of the baseline.
    Vector2 origin;
    float fontSize = 0.0f;
    bool bold = false;
    bool italic = false;
    Color color;
    int line = 0;
};

struct TextLayout {
    std::vector<UICharInfo> characters;
    std::vector<UILineInfo> lines;
    std::vector<TextRun> runs;
    // The visible text (tags removed, all lines, including those truncated away).
    std::u32string visibleText;
    // Widest line and total height of the lines laid out (before truncation).
    float width = 0.0f;
    float height = 0.0f;
    // The size the text was laid out at (the best fit's choice, or the settings' size).
    float fontSize = 0.0f;
    // The text does not fit its rectangle: lines cut off or beyond its bottom, a line wider than
    // it, or a word broken across lines.
    bool overflows = false;

    int characterCount() const { return static_cast<int>(characters.size()); }
    int lineCount() const { return static_cast<int>(lines.size()); }
};

class TextGenerator {
public:
    static TextLayout Generate(std::string_view text, const TextSettings& settings, const RectF& rect,
                               const TextMeasurer& measurer);
    // The text without its tags (as shown).
    static std::string StripTags(std::string_view text);
};

}  // namespace engine::ui
