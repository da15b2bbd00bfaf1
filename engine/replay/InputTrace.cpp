/*
 * Turns recorded frames into lines of text and back. Writing builds a payload of space-separated
 * tokens, to which Sealed adds the checksum and line end. Parse goes the other way: it cuts off a
 * line, verifies the checksum and only then hands the payload to the token readers, which throw on
 * malformed input; Parse catches that and stops with the records read so far. Both sides share the
 * table of event names and must agree on the field order, since fields carry no names.
 */
#include "engine/replay/InputTrace.h"

#include <array>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace engine {
namespace {

struct TypeName {
    InputEventType type;
    const char* name;
};
// AppendEvent looks up the name by type here, ReadFrame the type by name. A name must differ from
// the others and from the tokens dt, fo, pa, sz, an and no, which ReadFrame tests first.
constexpr std::array<TypeName, 10> kTypes{{{InputEventType::PointerDown, "pd"},
                                           {InputEventType::PointerUp, "pu"},
                                           {InputEventType::PointerMove, "pm"},
                                           {InputEventType::TouchDown, "td"},
                                           {InputEventType::TouchUp, "tu"},
                                           {InputEventType::TouchMove, "tm"},
                                           {InputEventType::Scroll, "sc"},
                                           {InputEventType::KeyDown, "kd"},
                                           {InputEventType::KeyUp, "ku"},
                                           {InputEventType::TextInput, "tx"}}};

// Shortest text that reads back as the same float (positions) or double (frame times).
std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}
std::string Number(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// The checksum covers the payload without the " #" after it. Zero-padding to eight digits gives
// the seal a fixed length, which Parse checks.
std::string Sealed(const std::string& payload) {
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(InputTrace::Crc32(payload)));
    return payload + " #" + crc + "\n";
}

int Modifiers(const InputEvent& e) {
    // One bit per key: shift with alt gives 1 | 4 = 5, and ReadEvent takes the same bits apart.
    return (e.shift ? 1 : 0) | (e.control ? 2 : 0) | (e.alt ? 4 : 0) | (e.command ? 8 : 0);
}

void AppendEvent(std::string& out, const InputEvent& e) {
    const char* name = "pm";
    for (const auto& t : kTypes)
        if (t.type == e.type) name = t.name;
    out += ' ';
    out += name;
    // These eleven fields stand in the order in which ReadEvent consumes them. An empty key or
    // text still yields a token, because Escape writes "-" for it, so the count stays fixed.
    for (const std::string& field :
         {Number(e.position.x), Number(e.position.y), std::to_string(e.button), std::to_string(e.buttons),
          std::to_string(e.pointerId), Number(e.scroll.x), Number(e.scroll.y), std::to_string(Modifiers(e)),
          std::string(e.repeat ? "1" : "0"), InputTrace::Escape(e.key), InputTrace::Escape(e.text)}) {
        out += ' ';
        out += field;
    }
}

std::string Need(std::istringstream& in, const std::string& what) {
    std::string token;
    if (!(in >> token)) throw std::runtime_error("a record ends inside " + what);
    return token;
}

long Integer(std::istringstream& in, const std::string& what) {
    const std::string token = Need(in, what);
    std::size_t used = 0;
    const long value = std::stol(token, &used);
    // stol stops at the first character it cannot use: "12x" gives 12 with used = 2 against a size
    // of 3, and is refused. A token without a leading number makes stol itself throw.
    if (used != token.size()) throw std::runtime_error("not a number in " + what + ": " + token);
    return value;
}

double Real(std::istringstream& in, const std::string& what) {
    const std::string token = Need(in, what);
    std::size_t used = 0;
    const double value = std::stod(token, &used);
    if (used != token.size()) throw std::runtime_error("not a number in " + what + ": " + token);
    return value;
}

// From "640 360 0 1 -1 0 0 0 0 - -" this reads position (640, 360), button 0, buttons 1, pointer
// -1, no scroll, modifiers or repeat, and an empty key and text.
InputEvent ReadEvent(InputEventType type, std::istringstream& in) {
    InputEvent e;
    e.type = type;
    e.position.x = static_cast<float>(Real(in, "an event"));
    e.position.y = static_cast<float>(Real(in, "an event"));
    e.button = static_cast<int>(Integer(in, "an event"));
    e.buttons = static_cast<int>(Integer(in, "an event"));
    e.pointerId = static_cast<int>(Integer(in, "an event"));
    e.scroll.x = static_cast<float>(Real(in, "an event"));
    e.scroll.y = static_cast<float>(Real(in, "an event"));
    const long mods = Integer(in, "an event");
    e.shift = mods & 1;
    e.control = mods & 2;
    e.alt = mods & 4;
    e.command = mods & 8;
    e.repeat = Integer(in, "an event") != 0;
    e.key = InputTrace::Unescape(Need(in, "an event"));
    e.text = InputTrace::Unescape(Need(in, "an event"));
    return e;
}

// An item has no length mark: its first token alone tells how many more belong to it. An unknown
// token therefore cannot be skipped and fails the whole record.
TraceFrame ReadFrame(std::istringstream& in) {
    TraceFrame frame;
    frame.frame = Integer(in, "a frame");
    std::string token;
    while (in >> token) {
        TraceItem item;
        if (token == "dt") {
            frame.dt = Real(in, "a frame time");
            continue;
        }
        if (token == "fo" || token == "pa") {
            item.kind = token == "fo" ? TraceItem::Kind::Focus : TraceItem::Kind::Pause;
            item.a = Integer(in, token);
        } else if (token == "sz") {
            item.kind = TraceItem::Kind::Size;
            item.a = Integer(in, "a size");
            item.b = Integer(in, "a size");
        } else if (token == "an") {
            item.kind = TraceItem::Kind::Answer;
            item.a = Integer(in, "an answer");
        } else if (token == "no") {
            item.kind = TraceItem::Kind::Note;
            item.text = InputTrace::Unescape(Need(in, "a note"));
        } else {
            bool known = false;
            for (const auto& t : kTypes)
                if (token == t.name) {
                    // The item's kind is already Input by default, so only the event is filled in.
                    item.event = ReadEvent(t.type, in);
                    known = true;
                }
            if (!known) throw std::runtime_error("unknown item \"" + token + "\"");
        }
        frame.items.push_back(std::move(item));
    }
    return frame;
}

}  // namespace

std::string InputTrace::Header(std::string_view key) const {
    for (const auto& [k, v] : header)
        if (k == key) return v;
    return {};
}

std::string InputTrace::HeaderRecord(std::string_view key, std::string_view value) {
    // Only the value is escaped, so a key must be a single token: Parse ends the key at the first
    // whitespace.
    return Sealed("@" + std::string(key) + " " + Escape(value));
}

std::string InputTrace::FrameRecord(const TraceFrame& frame) {
    std::string payload = "f " + std::to_string(frame.frame);
    if (frame.dt) payload += " dt " + Number(*frame.dt);
    for (const TraceItem& item : frame.items) {
        switch (item.kind) {
            case TraceItem::Kind::Input:
                AppendEvent(payload, item.event);
                break;
            case TraceItem::Kind::Focus:
                payload += " fo " + std::to_string(item.a);
                break;
            case TraceItem::Kind::Pause:
                payload += " pa " + std::to_string(item.a);
                break;
            case TraceItem::Kind::Size:
                payload += " sz " + std::to_string(item.a) + " " + std::to_string(item.b);
                break;
            case TraceItem::Kind::Answer:
                payload += " an " + std::to_string(item.a);
                break;
            case TraceItem::Kind::Note:
                payload += " no " + Escape(item.text);
                break;
        }
    }
    return Sealed(payload);
}

std::string InputTrace::EndRecord(std::string_view reason) {
    return Sealed("end " + Escape(reason));
}

InputTrace InputTrace::Parse(std::string_view text) {
    InputTrace trace;
    const std::size_t firstEnd = text.find('\n');
    // Without a line break firstEnd is npos and the whole text is compared, so a lone magic line
    // parses to an empty trace.
    if (text.substr(0, firstEnd) != kMagic)
        throw std::runtime_error("not an input trace of this version (its first line is not \"" +
                                 std::string(kMagic) + "\")");
    std::size_t at = firstEnd == std::string_view::npos ? text.size() : firstEnd + 1;
    long line = 1;
    while (at < text.size()) {
        ++line;
        const std::size_t end = text.find('\n', at);
        // The line break is the last part of a record, so a line without one counts as incomplete
        // even if its checksum would match.
        if (end == std::string_view::npos) {
            trace.problem = "line " + std::to_string(line) + " is cut off";
            break;
        }
        const std::string_view record = text.substr(at, end - at);
        at = end + 1;
        // The seal is " #" and eight hex digits, ten characters in all, and is searched from the
        // end of the line.
        const std::size_t mark = record.rfind(" #");
        if (mark == std::string_view::npos || record.size() - mark != 10) {
            trace.problem = "line " + std::to_string(line) + " has no checksum";
            break;
        }
        const std::string_view payload = record.substr(0, mark);
        char expected[16];
        std::snprintf(expected, sizeof expected, "%08x", static_cast<unsigned>(Crc32(payload)));
        if (record.substr(mark + 2) != expected) {
            trace.problem = "line " + std::to_string(line) + " does not match its checksum";
            break;
        }
        std::istringstream in{std::string(payload)};
        std::string kind;
        in >> kind;
        // What the readers throw, including errors from stol, stod and stoi, ends up in `problem`.
        // A frame that fails adds nothing, because it is stored only after it was read whole.
        try {
            if (kind == "f") {
                TraceFrame frame = ReadFrame(in);
                // Frame numbers must strictly rise, because TracePlayer finds frames by binary
                // search.
                if (!trace.frames.empty() && frame.frame <= trace.frames.back().frame)
                    throw std::runtime_error("frames out of order");
                trace.frames.push_back(std::move(frame));
            } else if (kind == "end") {
                trace.end = Unescape(Need(in, "the end record"));
            } else if (kind.size() > 1 && kind[0] == '@') {
                std::string value;
                in >> value;
                trace.header.emplace_back(kind.substr(1), Unescape(value));
            } else {
                throw std::runtime_error("unknown record \"" + kind + "\"");
            }
        } catch (const std::exception& e) {
            trace.problem = "line " + std::to_string(line) + ": " + e.what();
            break;
        }
    }
    return trace;
}

// Table-driven CRC-32, one byte per step; the table is built on the first call. Starting from all
// ones makes leading zero bytes affect the result, and the final inversion gives 0 for empty data.
std::uint32_t InputTrace::Crc32(std::string_view data) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) crc = table[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string InputTrace::Escape(std::string_view text) {
    if (text.empty()) return "-";
    if (text == "-") return "%2D";
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // '%' has to be escaped for Unescape to be unambiguous, and '#' so that a value cannot
        // look like a seal. A space (0x20) becomes "%20", one digit per half byte. Bytes from 0x80
        // up pass unchanged, which keeps UTF-8 text intact.
        if (c <= 0x20 || c == 0x7F || c == '%' || c == '#') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string InputTrace::Unescape(std::string_view token) {
    if (token == "-") return {};
    std::string out;
    for (std::size_t i = 0; i < token.size(); ++i) {
        // A '%' with fewer than two characters after it is kept as it is. In "a%20b" the '%' is at
        // index 1, "20" gives a space, and i moves to 3 so that the loop goes on at 'b'.
        if (token[i] == '%' && i + 2 < token.size()) {
            out += static_cast<char>(std::stoi(std::string(token.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += token[i];
        }
    }
    return out;
}

}  // namespace engine
