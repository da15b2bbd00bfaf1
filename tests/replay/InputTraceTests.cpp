// The trace's text: what is written reads back the same, and a damaged tail costs only itself.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/replay/InputTrace.h"

namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::InputTrace;
using engine::TraceFrame;
using engine::TraceItem;

// Builds a few frames by hand, writes them with InputTrace's record functions, parses the text and
// compares the result field by field. The damage tests append a broken record to the same text and
// expect the earlier frames intact, with a reason in `problem`; text that does not begin as a
// trace throws instead. SampleFrames supplies both the input and the expectation, so a frame added
// there is written and checked without further change.
TraceItem Event(InputEventType type, float x, float y, std::string key = "", std::string text = "") {
    TraceItem item;
    item.event.type = type;
    item.event.position = {x, y};
    item.event.key = std::move(key);
    item.event.text = std::move(text);
    return item;
}

// The frame numbers rise with gaps, as the reader refuses a lower one after a higher. The last
// frame has no dt, which must read back as absent and not as zero. Its texts hold a space, #, %, a
// line break and a two-byte UTF-8 character, and a lone "-" that must stay distinct from empty
// text.
std::vector<TraceFrame> SampleFrames() {
    TraceItem down = Event(InputEventType::PointerDown, 223.629883f, 276.725983f);
    down.event.button = 1;
    down.event.buttons = 2;
    TraceItem touch = Event(InputEventType::TouchMove, 0.1f, 1e-7f);
    touch.event.pointerId = 3;
    TraceItem scroll = Event(InputEventType::Scroll, 0, 0);
    scroll.event.scroll = {-1.5f, 3.0f};
    TraceItem key = Event(InputEventType::KeyDown, 0, 0, "LeftShift");
    key.event.shift = key.event.command = key.event.repeat = true;
    return {
        TraceFrame{1, 1.0 / 60.0, {}},
        TraceFrame{5, 0.0166667123456789, {down, touch, scroll}},
        TraceFrame{
            9,
            std::nullopt,
            {key, Event(InputEventType::TextInput, 0, 0, "", "a b#%-\n\xC3\xA9"),
             Event(InputEventType::TextInput, 0, 0, "", "-"), TraceItem{TraceItem::Kind::Focus, {}, 0, 0, {}},
             TraceItem{TraceItem::Kind::Pause, {}, 1, 0, {}},
             TraceItem{TraceItem::Kind::Size, {}, 960, 540, {}},
             TraceItem{TraceItem::Kind::Answer, {}, 7, 0, {}},
             TraceItem{TraceItem::Kind::Note, {}, 0, 0, "d 1 701 rinseVegetable 0"}}},
    };
}

// Stops without an end record, so a test can append one or carry on with another frame.
std::string SampleText() {
    std::string text = std::string(InputTrace::kMagic) + "\n";
    text += InputTrace::HeaderRecord("query", "m=165&r=110 pid=a#b");
    text += InputTrace::HeaderRecord("signin", "");
    for (const auto& f : SampleFrames()) text += InputTrace::FrameRecord(f);
    return text;
}

// Floats are compared with ==, so a coordinate such as 1e-7f has to survive the text form exactly.
void ExpectSameEvent(const InputEvent& a, const InputEvent& b) {
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.position.x, b.position.x);
    EXPECT_EQ(a.position.y, b.position.y);
    EXPECT_EQ(a.button, b.button);
    EXPECT_EQ(a.buttons, b.buttons);
    EXPECT_EQ(a.pointerId, b.pointerId);
    EXPECT_EQ(a.scroll.x, b.scroll.x);
    EXPECT_EQ(a.scroll.y, b.scroll.y);
    EXPECT_EQ(a.key, b.key);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.repeat, b.repeat);
    EXPECT_EQ(a.shift, b.shift);
    EXPECT_EQ(a.control, b.control);
    EXPECT_EQ(a.alt, b.alt);
    EXPECT_EQ(a.command, b.command);
}

TEST(InputTrace, ReadsBackWhatItWrote) {
    const InputTrace trace = InputTrace::Parse(SampleText() + InputTrace::EndRecord("quit"));
    EXPECT_EQ(trace.problem, "");
    EXPECT_EQ(trace.end, "quit");
    EXPECT_EQ(trace.Header("query"), "m=165&r=110 pid=a#b");
    EXPECT_EQ(trace.Header("signin"), "");
    const auto expected = SampleFrames();
    ASSERT_EQ(trace.frames.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(expected[i].frame));
        EXPECT_EQ(trace.frames[i].frame, expected[i].frame);
        EXPECT_EQ(trace.frames[i].dt,
                  expected[i].dt);  // exactly: a replay's frame times are the recorded ones
        ASSERT_EQ(trace.frames[i].items.size(), expected[i].items.size());
        for (std::size_t k = 0; k < expected[i].items.size(); ++k) {
            EXPECT_EQ(trace.frames[i].items[k].kind, expected[i].items[k].kind);
            EXPECT_EQ(trace.frames[i].items[k].a, expected[i].items[k].a);
            EXPECT_EQ(trace.frames[i].items[k].b, expected[i].items[k].b);
            EXPECT_EQ(trace.frames[i].items[k].text, expected[i].items[k].text);
            // The other kinds carry a default event, so for them kind, a, b and text are what
            // counts.
            if (expected[i].items[k].kind == TraceItem::Kind::Input)
                ExpectSameEvent(trace.frames[i].items[k].event, expected[i].items[k].event);
        }
    }
}

TEST(InputTrace, KeepsTheRecordsBeforeADamagedOne) {
    const std::string good = SampleText();
    // Frame 12 comes after the sample's last frame, 9, so undamaged it would be in order.
    const std::string last = InputTrace::FrameRecord(TraceFrame{12, 0.5, {}});
    std::string flipped = last;
    // Index 3 is the second digit in "f 12", so the record now says 17. That is still a rising
    // number, which leaves the checksum to reveal the change.
    flipped[3] = '7';
    struct Case {
        std::string name;
        std::string text;
        std::string problem;
    };
    // In two cases a sound record follows the bad one and is not read either: the count stays at
    // the sample's three frames, so reading ends at the first bad record. Frame 2 is written
    // properly and refused just for coming after 9.
    for (const auto& c : std::vector<Case>{
             {"cut off", good + last.substr(0, last.size() - 4), "cut off"},
             {"a byte changed", good + flipped + last, "checksum"},
             {"no checksum", good + "f 12 dt 0.5\n" + last, "no checksum"},
             {"frames out of order", good + InputTrace::FrameRecord(TraceFrame{2, {}, {}}), "out of order"},
         }) {
        SCOPED_TRACE(c.name);
        const InputTrace trace = InputTrace::Parse(c.text);
        EXPECT_EQ(trace.frames.size(), SampleFrames().size());
        EXPECT_NE(trace.problem.find(c.problem), std::string::npos) << trace.problem;
        EXPECT_EQ(trace.end, "");
    }
}

// Empty text, a first line other than kMagic and JSON fail at the opening, where Parse throws
// instead of filling `problem`.
TEST(InputTrace, RefusesTextThatIsNotATrace) {
    for (const std::string text : {"", "velmora-trace 2\n", "{\"frames\": []}"})
        EXPECT_THROW(InputTrace::Parse(text), std::runtime_error) << text;
}

}  // namespace
