// Every text of every layout document is legible: its colour against what it is drawn on has a
// contrast of at least 4.5:1 (WCAG AA for text). What a text is drawn on is the last plain
// colour image (no picture) before it in drawing order, on its way up or among the earlier
// siblings of its ancestors, whose rectangle holds the text's centre. A text over pictures or the
// world is not judged here (its background is art, not a colour of the document).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/Math.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using engine::Color;

constexpr double kMinimumContrast = 4.5;

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    bool Holds(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

// Where an object's local units land in the canvas: canvas = offset + scale * local.
struct Frame {
    float ox = 0, oy = 0, sx = 1, sy = 1;
};

struct Finding {
    std::string path;
    std::string text;
    double contrast = 0.0;
};

struct Report {
    std::vector<Finding> tooLow;
    int judged = 0;
    int overArt = 0;
};

Color ColorOf(const Json& fields, const char* name, Color fallback) {
    if (!fields.contains(name)) return fallback;
    const Json& v = fields[name];
    if (v.is_string()) return Color::FromHex(v.get<std::string>()).value_or(fallback);
    if (v.is_array() && v.size() >= 3)
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                v.size() > 3 ? v[3].get<float>() : 1.0f};
    return fallback;
}

double Luminance(const Color& c) {
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(Color text, Color background) {
    // A translucent text is seen mixed with what lies under it.
    Color seen{text.r * text.a + background.r * (1 - text.a), text.g * text.a + background.g * (1 - text.a),
               text.b * text.a + background.b * (1 - text.a), 1.0f};
    double a = Luminance(seen), b = Luminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

const Json* Component(const Json& object, const char* type) {
    if (!object.contains("components")) return nullptr;
    for (const Json& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

Json FieldsOf(const Json* component) {
    return component && component->contains("fields") ? (*component)["fields"] : Json::object();
}

std::array<float, 2> Pair(const Json& fields, const char* name, std::array<float, 2> fallback) {
    if (!fields.contains(name) || !fields[name].is_array() || fields[name].size() < 2) return fallback;
    return {fields[name][0].get<float>(), fields[name][1].get<float>()};
}

// A plain colour image drawn so far, with its rectangle in canvas units.
struct Backdrop {
    Box box;
    std::optional<Color> color;  // empty: a picture
};

class ContrastCheck {
public:
    Report Run(const Json& document) {
        for (const Json& root : document.value("objects", Json::array())) {
            const Json* canvas = Component(root, "Canvas");
            if (!canvas || FieldsOf(canvas).value("renderMode", "ScreenSpaceOverlay") == "WorldSpace")
                continue;
            auto size = Pair(FieldsOf(Component(root, "CanvasScaler")), "referenceResolution", {1280, 720});
            std::vector<Backdrop> drawn;
            for (const Json& child : root.value("children", Json::array()))
                Visit(child, root.value("name", ""), {0, 0, size[0], size[1]}, Frame{}, drawn);
        }
        return report_;
    }

private:
    // `parent`: the parent's rectangle in its own units; `frame`: its units in the canvas.
    void Visit(const Json& object, const std::string& parentPath, Box parent, Frame frame,
               std::vector<Backdrop>& drawn) {
        const std::string path = parentPath + "/" + object.value("name", "");
        Box rect = parent;
        Frame own = frame;
        if (const Json* rt = Component(object, "RectTransform")) {
            Json f = FieldsOf(rt);
            auto amin = Pair(f, "anchorMin", {0.5f, 0.5f}), amax = Pair(f, "anchorMax", {0.5f, 0.5f});
            auto delta = Pair(f, "sizeDelta", {100, 100}), pos = Pair(f, "anchoredPosition", {0, 0});
            auto pivot = Pair(f, "pivot", {0.5f, 0.5f});
            float w = parent.w * (amax[0] - amin[0]) + delta[0],
                  h = parent.h * (amax[1] - amin[1]) + delta[1];
            float ax = parent.x + parent.w * (amin[0] + (amax[0] - amin[0]) * pivot[0]);
            float ay = parent.y + parent.h * (amin[1] + (amax[1] - amin[1]) * pivot[1]);
            float px = ax + pos[0], py = ay + pos[1];
            float sx = 1, sy = 1;
            if (object.contains("transform") && object["transform"].contains("scale")) {
                sx = object["transform"]["scale"][0].get<float>();
                sy = object["transform"]["scale"][1].get<float>();
            }
            own = {frame.ox + frame.sx * px, frame.oy + frame.sy * py, frame.sx * sx, frame.sy * sy};
            rect = {-pivot[0] * w, -pivot[1] * h, w, h};
        }
        Box onCanvas{own.ox + own.sx * rect.x, own.oy + own.sy * rect.y, own.sx * rect.w, own.sy * rect.h};

        // Earlier siblings' drawings stay under later siblings; this object's own drawings and its
        // children's lie over what was drawn before it.
        const std::size_t mark = drawn.size();
        if (const Json* image = Component(object, "Image")) {
            Json f = FieldsOf(image);
            Color c = ColorOf(f, "color", Color::white());
            if (f.contains("sprite") && !f["sprite"].is_null() && f["sprite"] != "")
                drawn.push_back({onCanvas, std::nullopt});
            else if (c.a >= 0.9f)
                drawn.push_back({onCanvas, c});
        }
        if (const Json* text = Component(object, "Text")) Judge(path, FieldsOf(text), onCanvas, drawn);
        for (const Json& child : object.value("children", Json::array()))
            Visit(child, path, rect, own, drawn);
        // An inactive object's drawings are not there for the objects after it.
        if (object.contains("active") && !object["active"].get<bool>()) drawn.resize(mark);
    }

    void Judge(const std::string& path, const Json& fields, Box box, const std::vector<Backdrop>& drawn) {
        const float cx = box.x + box.w / 2, cy = box.y + box.h / 2;
        const Backdrop* under = nullptr;
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
            if (it->box.Holds(cx, cy)) {
                under = &*it;
                break;
            }
        if (!under || !under->color) {
            ++report_.overArt;
            return;
        }
        ++report_.judged;
        Color text = ColorOf(fields, "color", Color::FromBytes(50, 50, 50));
        if (text.a <= 0.0f) text.a = 1.0f;  // laid out invisible to fade in: judged as it is shown
        const double contrast = Contrast(text, *under->color);
        if (contrast < kMinimumContrast) report_.tooLow.push_back({path, fields.value("text", ""), contrast});
    }

    Report report_;
};

Json Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

std::vector<fs::path> LayoutDocuments() {
    std::vector<fs::path> files;
    for (const char* folder : {"/resources/scenes", "/resources/menus"})
        for (const auto& entry : fs::directory_iterator(std::string(VELMORA_SOURCE_DIR) + folder))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Describe(const std::vector<Finding>& findings) {
    std::string out;
    for (const auto& f : findings)
        out += "  " + f.path + " (\"" + f.text + "\"): " + std::to_string(f.contrast) + ":1\n";
    return out;
}

TEST(LayoutContrast, EveryTextOfEveryLayoutDocumentStandsOutFromWhatItIsDrawnOn) {
    int judged = 0, overArt = 0;
    for (const fs::path& file : LayoutDocuments()) {
        const Report report = ContrastCheck().Run(Read(file));
        EXPECT_TRUE(report.tooLow.empty()) << file.filename() << " has texts below 4.5:1:\n"
                                           << Describe(report.tooLow);
        judged += report.judged;
        overArt += report.overArt;
    }
    std::cout << judged << " texts judged, " << overArt << " over pictures or the world\n";
    EXPECT_GT(judged, 100) << "the check reaches the texts of the menus, the results and the options";
}

// The check itself: one button made pale, or one label made pale, is found and named.
TEST(LayoutContrast, OneColourMadeWrongIsFoundAndNamed) {
    const Json start = Read(std::string(VELMORA_SOURCE_DIR) + "/resources/scenes/StartMenuScene.json");
    ASSERT_TRUE(ContrastCheck().Run(start).tooLow.empty());
    struct Case {
        std::string object;  // the object whose colour is changed
        const char* component;
        std::string color;
        std::string flagged;
    };
    for (const Case& c : std::vector<Case>{
             {"Audio Button", "Image", "a7d5db",
              "Start Menu/Options/Options Panel/Main Page/Audio Button/Label"},
             {"Language Label", "Text", "9fbfc4",
              "Start Menu/Options/Options Panel/Main Page/Language Label"},
         }) {
        Json changed = start;
        std::function<void(Json&)> paint = [&](Json& o) {
            if (o.value("name", "") == c.object)
                for (Json& comp : o["components"])
                    if (comp.value("type", "") == c.component) comp["fields"]["color"] = c.color;
            if (o.contains("children"))
                for (Json& child : o["children"]) paint(child);
        };
        for (Json& o : changed["objects"]) paint(o);
        const Report report = ContrastCheck().Run(changed);
        ASSERT_EQ(report.tooLow.size(), 1u) << c.object << ":\n" << Describe(report.tooLow);
        EXPECT_EQ(report.tooLow[0].path, c.flagged);
    }
}

}  // namespace
