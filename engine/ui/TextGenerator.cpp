/*
 * Turns a UTF-8 string with optional tags into positioned lines, characters and runs of equal
 * style. Parser strips the tags and gives each remaining character its style; Lay() then measures
 * the characters, breaks them into lines, drops lines that do not fit when truncating, and places
 * the rest by alignment. BestFit() calls Lay() at several sizes and relies on its overflow flag to
 * choose one. Nothing is kept between calls, and lengths share the unit of the rectangle and font
 * size passed in.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

struct Style {
    float size = 14.0f;
    bool bold = false;
    bool italic = false;
    Color color;
    bool operator==(const Style&) const = default;
};

struct Glyph {
    char32_t ch;
    Style style;
};

// Gives one byte per code point, so the length check in ParseColor() counts characters. The range
// test also keeps std::tolower within the values it accepts.
std::string Lower(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) out.push_back(c < 0x80 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?');
    return out;
}

std::string Unquote(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

std::optional<Color> NamedColor(const std::string& name) {
    struct Entry {
        const char* name;
        int r, g, b;
    };
    static constexpr Entry kColors[] = {
        {"black", 0, 0, 0},      {"white", 255, 255, 255},  {"red", 255, 0, 0},
        {"green", 0, 128, 0},    {"blue", 0, 0, 255},       {"yellow", 255, 255, 0},
        {"cyan", 0, 255, 255},   {"magenta", 255, 0, 255},  {"grey", 128, 128, 128},
        {"gray", 128, 128, 128}, {"orange", 255, 165, 0},   {"purple", 128, 0, 128},
        {"brown", 165, 42, 42},  {"lime", 0, 255, 0},       {"navy", 0, 0, 128},
        {"olive", 128, 128, 0},  {"silver", 192, 192, 192}, {"teal", 0, 128, 128},
        {"maroon", 128, 0, 0},   {"aqua", 0, 255, 255},
    };
    for (const auto& e : kColors)
        if (name == e.name) return Color::FromBytes(e.r, e.g, e.b);
    return std::nullopt;
}

std::optional<Color> ParseColor(const std::string& value) {
    std::string v = Unquote(value);
    if (!v.empty() && v.front() == '#') {
        // Six or eight digits after the '#'. A short form such as #fff is refused, and its tag
        // then stays visible as text.
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        return Color::FromHex(v);
    }
    return NamedColor(v);
}

std::optional<float> ParseSize(const std::string& value) {
    std::string v = Unquote(value);
    if (v.empty()) return std::nullopt;
    char* end = nullptr;
    float f = std::strtof(v.c_str(), &end);
    // The whole value must be a number, so "20px" is refused. The negated comparison also catches
    // NaN, and the upper bound catches infinity.
    if (end != v.c_str() + v.size() || !(f > 0.0f) || f > 10000.0f) return std::nullopt;
    return f;
}

// Each kind of tag keeps its own stack, so closing tags need not nest exactly.
class Parser {
public:
    Parser(Style base, float tagScale) : base_(base), tagScale_(tagScale) {}

    // Text that is no valid tag stays visible, and scanning resumes right after its '<'. In "a < b
    // <b>c</b>" the first '<' reaches as far as the first '>', is refused and kept, and the real
    // <b> is still found. Dropping '\r' makes "\r\n" a single line break.
    std::vector<Glyph> Parse(const std::u32string& text, bool rich) {
        std::vector<Glyph> out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (rich && text[i] == U'<') {
                std::size_t close = text.find(U'>', i + 1);
                if (close != std::u32string::npos &&
                    Apply(Lower(std::u32string_view(text).substr(i + 1, close - i - 1)))) {
                    i = close;
                    continue;
                }
            }
            if (text[i] == U'\r') continue;
            out.push_back({text[i], Current()});
        }
        return out;
    }

private:
    Style Current() const {
        Style s = base_;
        // The base style cannot be switched off: </b> only undoes a <b>, so text that is bold by
        // its settings stays bold.
        s.bold = s.bold || bold_ > 0;
        s.italic = s.italic || italic_ > 0;
        if (!sizes_.empty()) s.size = sizes_.back();
        if (!colors_.empty()) s.color = colors_.back();
        return s;
    }

    // Returns whether the tag was understood; on false Parse() shows it as text, as with a closing
    // tag that has nothing open. In "<b><i>x</b>y</i>" the y is italic only. Sizes are scaled as
    // they are pushed: <size=20> with a tag scale of 2 gives 40.
    bool Apply(const std::string& tag) {
        if (tag == "b") return ++bold_, true;
        if (tag == "i") return ++italic_, true;
        if (tag == "/b") return bold_ > 0 ? (--bold_, true) : false;
        if (tag == "/i") return italic_ > 0 ? (--italic_, true) : false;
        if (tag == "/size") return !sizes_.empty() ? (sizes_.pop_back(), true) : false;
        if (tag == "/color") return !colors_.empty() ? (colors_.pop_back(), true) : false;
        if (tag.rfind("size=", 0) == 0) {
            auto size = ParseSize(tag.substr(5));
            if (!size) return false;
            sizes_.push_back(*size * tagScale_);
            return true;
        }
        if (tag.rfind("color=", 0) == 0) {
            auto color = ParseColor(tag.substr(6));
            if (!color) return false;
            colors_.push_back(*color);
            return true;
        }
        return false;
    }

    Style base_;
    float tagScale_;
    int bold_ = 0;
    int italic_ = 0;
    std::vector<float> sizes_;
    std::vector<Color> colors_;
};

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u00A0';
}

}  // namespace

std::string TextGenerator::StripTags(std::string_view text) {
    Parser parser(Style{}, 1.0f);
    std::u32string visible;
    for (const Glyph& g : parser.Parse(Utf8::Decode(text), true)) visible.push_back(g.ch);
    return Utf8::Encode(visible);
}

namespace {

TextLayout Lay(std::string_view text, const TextSettings& settings, const RectF& rect,
               const TextMeasurer& measurer);

// The largest whole size in [min, max] at which the text fits (a smaller size never needs more
// room, so a bisection finds it), or the minimum when none does.
TextLayout BestFit(std::string_view text, const TextSettings& settings, const RectF& rect,
                   const TextMeasurer& measurer) {
    TextSettings s = settings;
    float top = std::max(1.0f, std::floor(settings.bestFitMaxSize));
    // The minimum rounds up and the maximum down, so limits of 10.4 and 15.8 give 11 to 15. If no
    // whole size lies between them, high is raised to low and only that size is tried.
    int low = static_cast<int>(std::max(1.0f, std::ceil(settings.bestFitMinSize)));
    int high = std::max(low, static_cast<int>(top));
    auto at = [&](int size) {
        s.fontSize = static_cast<float>(size);
        // Tagged sizes shrink in step with the base. With a top of 40 and a tag scale of 1,
        // <size=30> is laid out at 15 when trying size 20.
        s.tagSizeScale = settings.tagSizeScale * static_cast<float>(size) / top;
        return Lay(text, s, rect, measurer);
    };
    TextLayout best = at(high);
    if (!best.overflows || high == low) return best;
    TextLayout smallest = at(low);
    if (smallest.overflows) return smallest;
    best = std::move(smallest);
    // low fits, high does not.
    while (high - low > 1) {
        // From 10 and 40, with 18 the largest that fits, this tries 25, 17, 21, 19 and 18. The
        // best layout is the one at low, so nothing needs laying out again at the end.
        int middle = low + (high - low) / 2;
        TextLayout layout = at(middle);
        if (layout.overflows) {
            high = middle;
        } else {
            low = middle;
            best = std::move(layout);
        }
    }
    return best;
}

}  // namespace

TextLayout TextGenerator::Generate(std::string_view text, const TextSettings& settings, const RectF& rect,
                                   const TextMeasurer& measurer) {
    return settings.bestFit ? BestFit(text, settings, rect, measurer) : Lay(text, settings, rect, measurer);
}

namespace {

TextLayout Lay(std::string_view text, const TextSettings& settings, const RectF& rect,
               const TextMeasurer& measurer) {
    TextLayout layout;
    layout.fontSize = settings.fontSize;
    Style base;
    base.size = settings.fontSize;
    base.bold = settings.fontStyle == FontStyle::Bold || settings.fontStyle == FontStyle::BoldAndItalic;
    base.italic = settings.fontStyle == FontStyle::Italic || settings.fontStyle == FontStyle::BoldAndItalic;
    base.color = settings.color;
    Parser parser(base, settings.tagSizeScale);
    std::vector<Glyph> glyphs = parser.Parse(Utf8::Decode(text), settings.richText);
    for (const Glyph& g : glyphs) layout.visibleText.push_back(g.ch);

    std::vector<float> advance(glyphs.size());
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        const Glyph& g = glyphs[k];
        advance[k] = g.ch == U'\n'
                         ? 0.0f
                         : measurer.Advance(settings.font, g.style.size, g.style.bold, g.style.italic, g.ch);
    }

    // Line breaking: [start, end) ranges of glyphs; a line ends after its "\n" or its breaking space.
    struct Range {
        std::size_t start, end;
    };
    std::vector<Range> ranges;
    bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    // The small tolerance keeps rounding from wrapping a line whose width equals the rectangle's.
    float limit = rect.width + 1e-3f;
    std::size_t start = 0;
    float x = 0.0f;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t lastSpace = kNone;
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        char32_t ch = glyphs[k].ch;
        if (ch == U'\n') {
            ranges.push_back({start, k + 1});
            start = k + 1;
            x = 0.0f;
            lastSpace = kNone;
            continue;
        }
        // Requiring k > start puts at least one character on each line, however narrow the
        // rectangle.
        if (wrap && k > start && x + advance[k] > limit) {
            if (IsSpace(ch)) {
                // The space that overflows ends the line and is not carried over.
                ranges.push_back({start, k + 1});
                start = k + 1;
                x = 0.0f;
                lastSpace = kNone;
                continue;
            }
            // Breaks after the last space, or right here if the line has none. With a limit of 10
            // and characters 2 wide, "ab cdef" overflows at the e: the line ends after the space,
            // and x restarts at 4 for the "cd" carried over. Splitting a word counts as overflow
            // so that BestFit() goes on to a smaller size.
            std::size_t breakAt = lastSpace != kNone && lastSpace >= start ? lastSpace + 1 : k;
            if (breakAt == k && !IsSpace(glyphs[k - 1].ch)) layout.overflows = true;  // inside a word
            ranges.push_back({start, breakAt});
            start = breakAt;
            x = 0.0f;
            for (std::size_t m = start; m < k; ++m) x += advance[m];
            lastSpace = kNone;
        }
        x += advance[k];
        if (IsSpace(ch)) lastSpace = k;
    }
    // Empty text still gets one line, and "a\n" gets an empty second one. Testing ranges.empty()
    // before glyphs.back() matters, since empty text has no last glyph.
    if (start < glyphs.size() || ranges.empty() || glyphs.back().ch == U'\n')
        ranges.push_back({start, glyphs.size()});

    struct LineMetrics {
        float ascent, advance, width;
    };
    std::vector<LineMetrics> metrics;
    float total = 0.0f;
    for (const Range& r : ranges) {
        FontMetrics m{0.0f, 0.0f, 0.0f};
        bool any = false;
        for (std::size_t k = r.start; k < r.end; ++k) {
            FontMetrics gm = measurer.Metrics(settings.font, glyphs[k].style.size, glyphs[k].style.bold,
                                              glyphs[k].style.italic);
            m.ascent = std::max(m.ascent, gm.ascent);
            m.lineHeight = std::max(m.lineHeight, gm.lineHeight);
            any = true;
        }
        if (!any) m = measurer.Metrics(settings.font, base.size, base.bold, base.italic);
        std::size_t visibleEnd = r.end;
        // Trailing blanks and the newline do not count towards the width, so "ab " is centred just
        // like "ab".
        while (visibleEnd > r.start &&
               (glyphs[visibleEnd - 1].ch == U'\n' || IsSpace(glyphs[visibleEnd - 1].ch)))
            --visibleEnd;
        float width = 0.0f;
        for (std::size_t k = r.start; k < visibleEnd; ++k) width += advance[k];
        metrics.push_back({m.ascent, m.lineHeight * settings.lineSpacing, width});
        total += metrics.back().advance;
        layout.width = std::max(layout.width, width);
    }
    layout.height = total;

    std::size_t shown = ranges.size();
    float shownHeight = total;
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        shownHeight = 0.0f;
        shown = 0;
        // Only whole lines are shown. Three lines of 20 in a height of 50 show two, with
        // shownHeight 40, while layout.height remains 60.
        while (shown < ranges.size() && shownHeight + metrics[shown].advance <= rect.height + 1e-2f)
            shownHeight += metrics[shown++].advance;
        if (shown < ranges.size()) layout.overflows = true;
    } else if (total > rect.height + 1e-2f) {
        layout.overflows = true;
    }
    if (layout.width > rect.width + 1e-3f) layout.overflows = true;

    // Reads the alignment as a cell of a 3 by 3 grid, row by row from the top: 5 is row 1, column
    // 2, the middle right.
    int column = static_cast<int>(settings.alignment) % 3;
    int row = static_cast<int>(settings.alignment) / 3;
    // y grows upwards, so lines are placed downwards from top. A middle row centres the shown
    // lines only: 40 of them in a rectangle from 0 to 100 start at 70.
    float top = row == 0   ? rect.yMax()
                : row == 1 ? rect.center().y + shownHeight * 0.5f
                           : rect.y + shownHeight;
    for (std::size_t li = 0; li < shown; ++li) {
        const Range& r = ranges[li];
        const LineMetrics& m = metrics[li];
        float lineX = column == 0   ? rect.x
                      : column == 1 ? rect.x + (rect.width - m.width) * 0.5f
                                    : rect.xMax() - m.width;
        float baseline = top - m.ascent;
        layout.lines.push_back({static_cast<int>(layout.characters.size()), m.advance, top});
        float cx = lineX;
        TextRun* run = nullptr;
        Style runStyle;
        for (std::size_t k = r.start; k < r.end; ++k) {
            const Glyph& g = glyphs[k];
            // Newlines and trailing blanks get an entry too, so indices here match those of
            // visibleText up to where truncation ends the list.
            layout.characters.push_back({{cx, top}, advance[k]});
            if (g.ch != U'\n') {
                // A run ends at a style change or at the end of its line. The pointer is renewed
                // after each push_back, which may move the earlier runs.
                if (!run || !(runStyle == g.style)) {
                    layout.runs.push_back({"",
                                           {cx, baseline},
                                           g.style.size,
                                           g.style.bold,
                                           g.style.italic,
                                           g.style.color,
                                           static_cast<int>(li)});
                    run = &layout.runs.back();
                    runStyle = g.style;
                }
                run->text += Utf8::Encode(g.ch);
            }
            cx += advance[k];
        }
        top -= m.advance;
    }
    return layout;
}

}  // namespace

}  // namespace engine::ui
