/*
 * Turns a JSON document into a clip and works out a track's value at a given time. Parse walks the
 * document through DocumentNode, and the Read helpers check the shape of each field and fail on
 * the node at fault, so a clip comes back whole or an exception leaves Parse. Sampling has two
 * steps: KeyAt finds the key in force, then Lerp blends it with the next one. Both lean on what
 * ReadTrack enforces: at least one key, times in ascending order, and one value for each time.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/DocumentNode.h"

namespace engine {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// "0.25 s"
std::string Seconds(float t) {
    std::string text = std::to_string(t);
    // std::to_string writes six decimals, so 2.0 arrives as "2.000000". The zeros go first, which
    // leaves "2.", and then the bare point goes too, giving "2 s".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text + " s";
}

struct PropertyName {
    AnimatedProperty property;
    const char* name;
};
// Read in both directions: ReadProperty goes from name to value, ToString from value to name. A
// property without a row here cannot be written in a document, and ToString answers "?" for it.
constexpr PropertyName kProperties[] = {
    {AnimatedProperty::LocalPosition, "localPosition"},
    {AnimatedProperty::Rotation, "rotation"},
    {AnimatedProperty::LocalScale, "localScale"},
    {AnimatedProperty::Sprite, "sprite"},
    {AnimatedProperty::Alpha, "alpha"},
    {AnimatedProperty::Color, "color"},
};

AnimatedProperty ReadProperty(const DocumentNode& node) {
    std::string text = node.Text();
    // Gathers the names passed over so far. It is complete only when no row matched, which is the
    // one case that uses it.
    std::string known;
    for (const auto& p : kProperties) {
        if (text == p.name) return p.property;
        known += known.empty() ? "" : ", ";
        known += p.name;
    }
    // Fail throws, which is why no return follows it here or in ReadColor.
    node.Fail("unknown property \"" + text + "\" (known: " + known + ")");
}

// [x, y] or [x, y, z]; answers the number of components.
std::size_t ReadVector(const DocumentNode& node, Vector3& out) {
    const auto& v = node.value();
    bool ok = v.is_array() && (v.size() == 2 || v.size() == 3) &&
              std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) { return e.is_number(); });
    if (!ok) node.Fail("expected [x, y] or [x, y, z], found " + std::string(v.type_name()) + " " + v.dump());
    // A missing z is stored as 0, which looks the same as a written 0. Only the returned count
    // tells the caller whether z was given.
    out = {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.0f};
    return v.size();
}

Color ReadColor(const DocumentNode& node) {
    const auto& v = node.value();
    if (v.is_string()) {
        // A string that is not a valid hex colour falls through to the same Fail as a value of the
        // wrong type.
        if (auto c = Color::FromHex(v.get<std::string>())) return *c;
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
               std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) { return e.is_number(); })) {
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                v.size() > 3 ? v[3].get<float>() : 1.0f};
    }
    node.Fail("expected a colour as \"rrggbb\", \"rrggbbaa\" or [r, g, b, a] from 0 to 1, found " +
              std::string(v.type_name()) + " " + v.dump());
}

AnimationClip::Track ReadTrack(const DocumentNode& node) {
    node.AllowOnly({"path", "property", "keys"});
    AnimationClip::Track track;
    if (auto path = node.Find("path")) track.path = path->Text();
    track.property = ReadProperty(node.Required("property"));
    auto keys = node.Required("keys");
    auto elements = keys.Elements();
    if (elements.empty()) keys.Fail("a track needs at least one key");

    // Component count of the first vector key; 0 until one has been read. It stays 0 for tracks of
    // the other kinds, so keepZ stays false for them.
    std::size_t arity = 0;
    for (const auto& key : elements) {
        key.AllowOnly({"time", "value"});
        auto timeNode = key.Required("time");
        float time = timeNode.NumberIn(0.0, kInfinity);
        // KeyAt searches the times by bisection, so they must not go backwards. Equal times pass
        // and make a jump: with keys at 0.5 for A and again at 0.5 for B, the value runs towards A
        // and is B from 0.5 on.
        if (!track.times.empty() && time < track.times.back())
            timeNode.Fail("keys must be in time order (this one comes after a key at " +
                          Seconds(track.times.back()) + ")");
        track.times.push_back(time);
        auto value = key.Required("value");
        // Each pass adds exactly one time and one value, so an index into times is also an index
        // into the vector of the property's kind.
        switch (track.property) {
            case AnimatedProperty::LocalPosition:
            case AnimatedProperty::LocalScale: {
                Vector3 v;
                std::size_t n = ReadVector(value, v);
                // keepZ is one flag for the whole track, so keys with and without z cannot be
                // mixed.
                if (arity != 0 && n != arity)
                    value.Fail("every key of a track has the same number of components (the first has " +
                               std::to_string(arity) + ")");
                arity = n;
                track.vectors.push_back(v);
                break;
            }
            case AnimatedProperty::Rotation:
                track.numbers.push_back(static_cast<float>(value.Number()));
                break;
            case AnimatedProperty::Alpha:
                track.numbers.push_back(value.NumberIn(0.0, 1.0));
                break;
            case AnimatedProperty::Color:
                track.colors.push_back(ReadColor(value));
                break;
            case AnimatedProperty::Sprite:
                track.sprites.push_back(value.Text());
                break;
        }
    }
    track.keepZ = arity == 2;
    return track;
}

AnimationEvent ReadEvent(const DocumentNode& node) {
    node.AllowOnly({"time", "function", "string", "float", "int"});
    AnimationEvent e;
    e.time = node.Required("time").NumberIn(0.0, kInfinity);
    e.functionName = node.Required("function").NonEmptyText();
    if (auto s = node.Find("string")) e.stringParameter = s->Text();
    if (auto f = node.Find("float")) e.floatParameter = static_cast<float>(f->Number());
    if (auto i = node.Find("int")) {
        double d = i->Number();
        // The range is tested before the cast, because converting an out-of-range double to int is
        // undefined. 5.0 passes as 5 and 5.5 is refused; the test is symmetric, so -2147483648 is
        // refused as well.
        if (std::trunc(d) != d || std::abs(d) > 2147483647.0)
            i->Fail("expected an integer, found " + i->value().dump());
        e.intParameter = static_cast<int>(d);
    }
    return e;
}

// Expects k from KeyAt(t). With keys at 1 and 3 and t = 2.5, k is 0 and the blend factor is (2.5 -
// 1) / 2 = 0.75. Before the first key k is 0 and t <= times[0], so the first value holds; at the
// last key there is no next one, so its value holds.
template <class T>
T Lerp(const std::vector<float>& times, const std::vector<T>& values, std::size_t k, float t,
       T (*lerp)(T, T, float)) {
    if (k + 1 >= times.size() || t <= times[k]) return values[k];
    float span = times[k + 1] - times[k];
    // A k from KeyAt has its next key strictly after t, so the span is positive. The test keeps
    // any other k from dividing by zero.
    if (span <= 0.0f) return values[k + 1];
    return lerp(values[k], values[k + 1], (t - times[k]) / span);
}

// Rotation goes through here as a plain number, with no wrapping: halfway from 350 to 10 is 180.
float LerpFloat(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

const char* ToString(AnimatedProperty property) {
    for (const auto& p : kProperties)
        if (p.property == property) return p.name;
    return "?";
}

std::size_t AnimationClip::Track::KeyAt(float t) const {
    // The last key whose time is not after t.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    // With times 0, 0.5, 0.5, 1 and t = 0.5, upper_bound stops at index 3 and the answer is 2, the
    // later of the two equal keys.
    return it == times.begin() ? 0 : static_cast<std::size_t>(it - times.begin()) - 1;
}

// For Rotation and Alpha tracks only. ReadTrack fills just the vector that belongs to the track's
// property, so on another track numbers is empty and indexing it would be out of bounds.
// SampleVector and SampleColor have the same precondition for their own vectors.
float AnimationClip::Track::SampleNumber(float t) const {
    return Lerp(times, numbers, KeyAt(t), t, &LerpFloat);
}

Vector3 AnimationClip::Track::SampleVector(float t) const {
    return Lerp<Vector3>(times, vectors, KeyAt(t), t,
                         [](Vector3 a, Vector3 b, float u) { return Vector3::Lerp(a, b, u); });
}

Color AnimationClip::Track::SampleColor(float t) const {
    return Lerp<Color>(times, colors, KeyAt(t), t,
                       [](Color a, Color b, float u) { return Color::Lerp(a, b, u); });
}

AnimationClip AnimationClip::Parse(const nlohmann::json& document, std::string name) {
    return Parse(DocumentNode(document, name), name);
}

AnimationClip AnimationClip::Parse(const DocumentNode& root, std::string name) {
    AnimationClip clip;
    clip.name_ = std::move(name);
    root.AllowOnly({"length", "loop", "tracks", "events"});
    if (auto loop = root.Find("loop")) clip.loop_ = loop->Bool();

    // Time of the last key or event. Tracks and events are read before the length, since the
    // length is either checked against them or taken from them.
    float latest = 0.0f;
    if (auto tracks = root.Find("tracks")) {
        for (const auto& node : tracks->Elements()) {
            Track track = ReadTrack(node);
            // Two tracks for one property of one target would both write it at every pose, so the
            // pair is refused here.
            for (const auto& other : clip.tracks_)
                if (other.path == track.path && other.property == track.property)
                    node.Fail(std::string("a second \"") + ToString(track.property) + "\" track for " +
                              (track.path.empty() ? "the object itself" : "\"" + track.path + "\""));
            latest = std::max(latest, track.times.back());
            clip.tracks_.push_back(std::move(track));
        }
    }
    // Runs parallel to clip.events_ so that a late event can be reported at its own node. The
    // indices match only until the sort below, so the length check has to come before it.
    std::vector<DocumentNode> eventNodes;
    if (auto events = root.Find("events")) {
        eventNodes = events->Elements();
        for (const auto& node : eventNodes) {
            clip.events_.push_back(ReadEvent(node));
            latest = std::max(latest, clip.events_.back().time);
        }
    }

    if (auto length = root.Find("length")) {
        clip.length_ = length->NumberIn(0.0, kInfinity);
        // Keys or events past the end would never play: say so instead of dropping them.
        for (std::size_t i = 0; i < clip.tracks_.size(); ++i)
            if (clip.tracks_[i].times.back() > clip.length_)
                length->Fail("tracks[" + std::to_string(i) + "] has a key at " +
                             Seconds(clip.tracks_[i].times.back()) + ", past the length");
        for (std::size_t i = 0; i < clip.events_.size(); ++i)
            if (clip.events_[i].time > clip.length_)
                eventNodes[i].Required("time").Fail("the event lies past the clip's length (" +
                                                    Seconds(clip.length_) + ")");
    } else {
        // Without a written length the clip ends at its last key or event. With neither, it is 0
        // and the clip is a still pose.
        clip.length_ = latest;
    }
    // Stable, so events at the same time keep their document order, which is also the order the
    // animator fires them in.
    std::stable_sort(clip.events_.begin(), clip.events_.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

float AnimationClip::LocalTime(double stateTime) const {
    // Also keeps fmod from a zero divisor, which would give NaN.
    if (length_ <= 0.0f || stateTime <= 0.0) return 0.0f;
    if (!loop_) return static_cast<float>(std::min(stateTime, static_cast<double>(length_)));
    // With length 2, a state time of 5 gives 1 when looping and 2 when not. A looping clip at
    // exactly 2 is back at 0, so its end pose is not held.
    return static_cast<float>(std::fmod(stateTime, static_cast<double>(length_)));
}

}  // namespace engine
