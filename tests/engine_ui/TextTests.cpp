#include "engine/render/ApproximateTextMeasurer.h"
#include "engine/ui/TextGenerator.h"
#include "tests/engine_ui/UIFixture.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UIFixture;

namespace {

// Size 10 with the headless measurer: letters advance 6, spaces 3.2; lines are 11.7 high.
TextLayout Lay(std::string_view text, RectF rect, TextSettings s = {}) {
    static ApproximateTextMeasurer measurer;
    // A size of 14 is taken as one the caller did not set and becomes 10, so this helper cannot
    // lay out text at 14.
    if (s.fontSize == 14.0f) s.fontSize = 10.0f;
    return TextGenerator::Generate(text, s, rect, measurer);
}

// Joins the runs of each line, since one line may consist of several. The list ends at the last
// line that has a run, so empty lines at the end would be missing.
std::vector<std::string> LineTexts(const TextLayout& l) {
    std::vector<std::string> out;
    for (const auto& run : l.runs) {
        if (run.line >= static_cast<int>(out.size())) out.resize(static_cast<std::size_t>(run.line) + 1);
        out[static_cast<std::size_t>(run.line)] += run.text;
    }
    return out;
}

TEST(TextGenerator, WrapsBetweenWordsAndInsideWordsTooLongForALine) {
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    // At width 60, "hello world" needs 30 + 3.2 + 30 = 63.2 and breaks after the space, which
    // stays on the upper line; "world foo" needs 51.2 and fits. Ten letters fill 60 exactly and
    // still fit, so the long word breaks after j.
    for (const auto& c : std::vector<Case>{
             {"hello world foo", 60, {"hello ", "world foo"}},
             {"hello world foo", 200, {"hello world foo"}},
             {"abcdefghijklmn", 60, {"abcdefghij", "klmn"}},
             {"one\ntwo three", 40, {"one", "two ", "three"}},
             {"a\n\nb", 100, {"a", "", "b"}},
         }) {
        TextLayout l = Lay(c.text, {0, 0, c.width, 500});
        auto lines = LineTexts(l);
        // Pads the list to the layout's own line count, so lines without runs take part in the
        // comparison as empty strings.
        lines.resize(l.lines.size());
        EXPECT_EQ(lines, c.lines) << c.text << " in " << c.width;
    }
    // Overflow never wraps.
    TextSettings overflow;
    overflow.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(Lay("hello world foo", {0, 0, 60, 500}, overflow).lineCount(), 1);
}

TEST(TextGenerator, ReportsWhereEachCharacterAndLineIs) {
    TextLayout l = Lay("ab cd\nef", {0, 0, 100, 100});
    // The line break counts as a character, which makes 8 in all and puts e, the start of the
    // second line, at index 6.
    ASSERT_EQ(l.characterCount(), 8);
    ASSERT_EQ(l.lineCount(), 2);
    EXPECT_EQ(l.characters[1].cursorPos, Vector2(6, 100));  // left edge, top of the first line
    EXPECT_FLOAT_EQ(l.characters[3].cursorPos.x, 15.2f);    // after "ab "
    EXPECT_EQ(l.lines[1].startCharIdx, 6);
    EXPECT_NEAR(l.lines[1].topY, 100 - 11.7f, 1e-4f);
    EXPECT_NEAR(l.characters[7].cursorPos.y, 100 - 11.7f, 1e-4f);
    EXPECT_NEAR(l.runs[0].origin.y, 100 - 9.3f, 1e-4f);  // baseline: the ascent below the top
}

TEST(TextGenerator, AlignsTheBlockAndTruncatesLinesThatDoNotFit) {
    TextSettings s;
    s.alignment = TextAnchor::MiddleCenter;
    TextLayout centred = Lay("abcd", {0, 0, 100, 50}, s);
    // Four letters are 24 wide, leaving (100 - 24) / 2 = 38 on the left. Vertically, the line's
    // top is half a line height above the middle at 25.
    EXPECT_FLOAT_EQ(centred.characters[0].cursorPos.x, 38.0f);
    EXPECT_NEAR(centred.lines[0].topY, 25 + 11.7f / 2, 1e-4f);
    s.alignment = TextAnchor::LowerRight;
    TextLayout right = Lay("ab", {0, 0, 100, 50}, s);
    // Two letters take 12, so the text starts at 88, and the line rests on the bottom edge with
    // its top at 11.7.
    EXPECT_FLOAT_EQ(right.characters[0].cursorPos.x, 88.0f);
    EXPECT_NEAR(right.lines[0].topY, 11.7f, 1e-4f);

    // 20 units high: one line of 11.7 fits, two do not.
    EXPECT_EQ(Lay("one\ntwo\nthree", {0, 0, 100, 20}).lineCount(), 1);
    TextSettings overflow;
    overflow.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(Lay("one\ntwo\nthree", {0, 0, 100, 20}, overflow).lineCount(), 3);
    s.lineSpacing = 2.0f;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    TextLayout spaced = Lay("a\nb", {0, 0, 100, 100}, s);
    // Spacing multiplies the distance between lines: 2 x 11.7. The lower-right alignment left in s
    // moves both lines alike and cancels out in the difference.
    EXPECT_NEAR(spaced.lines[0].topY - spaced.lines[1].topY, 23.4f, 1e-4f);
}

TEST(TextGenerator, RichTextTagsStyleRunsAndOtherBracketsStayText) {
    TextSettings s;
    s.color = Color::black();
    TextLayout l =
        Lay("Step <b>1</b> of <size=20>3</size> <color=#ff0000>go</color><i>!</i>", {0, 0, 500, 100}, s);
    // Tags are gone from the visible text, and character indices count what remains: the bold 1 is
    // number 5.
    EXPECT_EQ(l.visibleText, U"Step 1 of 3 go!");
    struct Run {
        std::string text;
        bool bold, italic;
        float size;
        Color color;
    };
    std::vector<Run> expected{
        {"Step ", false, false, 10, Color::black()}, {"1", true, false, 10, Color::black()},
        {" of ", false, false, 10, Color::black()},  {"3", false, false, 20, Color::black()},
        {" ", false, false, 10, Color::black()},     {"go", false, false, 10, Color{1, 0, 0, 1}},
        {"!", false, true, 10, Color::black()}};
    // Stops the test if the counts differ, because the loop indexes both lists with the same i.
    ASSERT_EQ(l.runs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(l.runs[i].text, expected[i].text);
        EXPECT_EQ(l.runs[i].bold, expected[i].bold) << i;
        EXPECT_EQ(l.runs[i].italic, expected[i].italic) << i;
        EXPECT_EQ(l.runs[i].fontSize, expected[i].size) << i;
        EXPECT_EQ(l.runs[i].color, expected[i].color) << i;
    }
    // The bold "1" is wider; the big "3" makes its line taller.
    EXPECT_NEAR(l.characters[6].cursorPos.x - l.characters[5].cursorPos.x, 6.4f, 1e-4f);
    EXPECT_NEAR(l.lines[0].height, 23.4f, 1e-4f);

    // Left as typed: an unsupported tag, a closing tag that was never opened, a size that is no
    // number, a colour with too few digits, and plain comparison signs.
    for (const char* literal :
         {"a <u>b</u>", "x </b> y", "<size=big>z</size>", "<color=#12>q</color>", "1 < 2 > 0"})
        EXPECT_EQ(TextGenerator::StripTags(literal), literal) << literal;
    TextSettings plain;
    plain.richText = false;
    EXPECT_EQ(Lay("<b>x</b>", {0, 0, 100, 100}, plain).visibleText, U"<b>x</b>");
    // Tag names match in either case, and colours may be given by name.
    EXPECT_EQ(TextGenerator::StripTags("<B>Bold</B> <color=red>red</color>"), "Bold red");
}

TEST(TextGenerator, TellsWhenTheTextDoesNotFitItsRectangle) {
    TextSettings overflow;
    overflow.verticalOverflow = VerticalWrapMode::Overflow;
    struct Case {
        std::string text;
        RectF rect;
        TextSettings settings;
        bool overflows;
    };
    for (const auto& c : std::vector<Case>{
             {"hello world foo", {0, 0, 60, 500}, {}, false},       // wraps between words
             {"abcdefghijklmn", {0, 0, 60, 500}, {}, true},         // broken inside a word
             {"one\ntwo\nthree", {0, 0, 100, 20}, {}, true},        // lines cut off
             {"one\ntwo\nthree", {0, 0, 100, 20}, overflow, true},  // lines below the bottom
             {"one\ntwo", {0, 0, 100, 24}, overflow, false},
         })
        EXPECT_EQ(Lay(c.text, c.rect, c.settings).overflows, c.overflows) << c.text;
    TextSettings wide;
    wide.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_TRUE(Lay("hello world foo", {0, 0, 60, 500}, wide).overflows);
}

TEST(TextGenerator, BestFitTakesTheLargestSizeThatFitsDownToTheMinimum) {
    struct Case {
        std::string text;
        RectF rect;
        float expectedSize;
        int lines;
        bool overflows;
    };
    for (const auto& c : std::vector<Case>{
             // One line needs 6.32 px a size unit: 15 is the largest on one line in 100; two lines
             // would fit 30 only up to 12.
             {"hello world", {0, 0, 100, 30}, 15, 1, false},
             // Wrapped on two lines at 12 (2.34 px of height a size unit: 28.1 of 30).
             {"hello world", {0, 0, 40, 30}, 12, 2, false},
             {"hi", {0, 0, 100, 30}, 20, 1, false},  // fits at the maximum
             // Too long even at the minimum: laid out there, and said so.
             {"abcdefghijklmnopqrstuvwxyz", {0, 0, 50, 10}, 8, 1, true},
         }) {
        TextSettings s;
        s.bestFit = true;
        s.bestFitMinSize = 8;
        s.bestFitMaxSize = 20;
        s.fontSize = 30;  // not used
        TextLayout l = Lay(c.text, c.rect, s);
        EXPECT_EQ(l.fontSize, c.expectedSize) << c.text << " in " << c.rect.width;
        EXPECT_EQ(l.overflows, c.overflows) << c.text;
        EXPECT_EQ(l.lineCount(), c.lines) << c.text;
        for (const auto& run : l.runs) EXPECT_EQ(run.fontSize, c.expectedSize) << c.text;
    }
}

TEST_F(UIFixture, TextOnAScaledCanvasIsLaidOutAndDrawnInScreenPixels) {
    canvas->SetScaleFactor(2.0f);
    auto* box = Element("Label", {0, 0}, {10, 10}, {100, 40});
    auto* text = TextIn(box, "Hi <b>there</b>", 10);
    world.StepFrames(1);
    // Local units in layout(); canvas pixels (twice as many) in the generator.
    EXPECT_FLOAT_EQ(text->layout().characters[1].cursorPos.x - text->layout().characters[0].cursorPos.x,
                    6.0f);
    EXPECT_FLOAT_EQ(text->cachedTextGenerator().characters[1].cursorPos.x -
                        text->cachedTextGenerator().characters[0].cursorPos.x,
                    12.0f);
    EXPECT_FLOAT_EQ(text->pixelsPerUnit(), 2.0f);

    auto runs = Frame().OfKind(DrawKind::Text);
    // Each change of style starts a run of its own, and each run becomes a separate draw command.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0]->text, "Hi ");
    EXPECT_EQ(runs[1]->text, "there");
    EXPECT_TRUE(runs[1]->bold);
    EXPECT_FLOAT_EQ(runs[0]->fontSize, 20.0f);
    // The first run starts at the box's left edge: (10, 10) canvas units → (20, 20) pixels, at the top.
    Vector2 origin = runs[0]->transform.Apply({0, 0});
    EXPECT_NEAR(origin.x, 20.0f, 1e-3f);
    // The box's bottom is at 20 and its 40 units are 80 pixels high, so its top is at 100; the
    // baseline lies 0.93 x 20 = 18.6 below that, at 81.4.
    EXPECT_NEAR(origin.y, 20.0f + 80.0f - 0.93f * 20.0f, 1e-3f);
    // The canvas scale is already in the font size of 20, so the transform must not apply it a
    // second time.
    EXPECT_NEAR(runs[0]->transform.a, 1.0f, 1e-5f);  // text pixels are screen pixels
    // Given in local units at size 10, not in pixels: 12 for "Hi", 3.2 for the space and 32 for
    // five bold letters, 47.2 together.
    EXPECT_FLOAT_EQ(text->preferredWidth(), 6 * 2 + 3.2f + 6.4f * 5);
}

TEST_F(UIFixture, BestFitShrinksALabelOnAScaledCanvasToItsBox) {
    canvas->SetScaleFactor(2.0f);
    auto* box = Element("Label", {0, 0}, {10, 10}, {60, 20});
    auto* text = TextIn(box, "Play again", 20);
    world.StepFrames(1);
    EXPECT_TRUE(text->overflows()) << "20 units: two lines of 23.4, in 20";
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 4;
    text->resizeTextMaxSize = 20;
    world.StepFrames(1);
    // "Play again" is 9 letters and a space, 5.72 px wide a pixel of size. Whole pixel sizes are
    // tried: 21 px would be 120.1 wide in the box's 120, and on two lines 49.1 high in its 40.
    EXPECT_FALSE(text->overflows());
    EXPECT_FLOAT_EQ(text->shownFontSize(), 10.0f);
    auto runs = Frame().OfKind(DrawKind::Text);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FLOAT_EQ(runs[0]->fontSize, 20.0f);
}

// The player's text size: every text grows, rewrapping inside its box, and no text is cut that
// fitted at the authored size.
TEST_F(UIFixture, ALargerTextSizeGrowsEveryTextAsFarAsItsBoxLetsIt) {
    struct Restore {
        ~Restore() { Text::SetTextScale(1.0f); }
    } restore;
    // The longest of the options texts, in German, in the box it is laid out for.
    const std::string german = "Reduzierte Bewegung: Überblendungen und Bewegungen werden angehalten";
    auto* box = Element("Hint", {0, 0}, {10, 10}, {300, 120});
    auto* hint = TextIn(box, german, 16);
    auto* roomy = TextIn(Element("Title", {0, 0}, {10, 200}, {600, 100}), "Optionen", 20);
    auto* best = TextIn(Element("Button", {0, 0}, {10, 320}, {200, 40}), "Hauptmenü", 20);
    best->resizeTextForBestFit = true;
    best->resizeTextMinSize = 10;
    best->resizeTextMaxSize = 20;
    world.StepFrames(1);
    ASSERT_FALSE(hint->overflows());
    const std::size_t linesAtOne = hint->layout().lines.size();

    for (float scale : {1.25f, 1.5f, 2.0f}) {
        Text::SetTextScale(scale);
        world.StepFrames(1);
        for (Text* t : {hint, roomy, best}) {
            EXPECT_FALSE(t->overflows()) << t->text() << " at " << scale;
            EXPECT_GE(t->shownFontSize(), 20.0f * (t == hint ? 0.8f : 1.0f) - 1e-3f) << t->text();
        }
        EXPECT_FLOAT_EQ(roomy->shownFontSize(), 20.0f * scale);  // room enough: the full size
    }
    // At twice the size the long text takes more lines in the same box: it reflowed.
    EXPECT_GT(hint->layout().lines.size(), linesAtOne);
    EXPECT_GT(hint->shownFontSize(), 16.0f);
    // Out-of-range settings are held to what the game offers.
    Text::SetTextScale(9.0f);
    EXPECT_FLOAT_EQ(Text::textScale(), Text::kMaxTextScale);
    Text::SetTextScale(0.5f);
    EXPECT_FLOAT_EQ(Text::textScale(), 1.0f);
}

}  // namespace
