/*
 * Works out which part of an image is shown, then draws it and hit-tests it. Everything starts
 * from drawnRect. A strip fill cuts that rectangle and the source rectangle by the same share,
 * while a radial fill goes from RadialOf through RadialWedges and FilledPolygons to the triangles
 * that Populate emits. IsFilledAt answers by angle instead of by polygon, but takes its centre,
 * start and sweep from the same RadialOf, so what is drawn and what is hit agree.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Vector2 Direction(float radians) {
    return {std::cos(radians), std::sin(radians)};
}

// Centre, start angle and full sweep (radians, counter-clockwise positive) of a radial fill.
struct Radial {
    Vector2 centre;
    float start = 0.0f;
    float sweep = 0.0f;
};

Radial RadialOf(FillMethod method, int origin, bool clockwise, const RectF& r) {
    // The remainder keeps the sign of its left operand, so 4 is added and the remainder taken
    // again: -1 becomes 3 and 5 becomes 1. The result indexes the tables below.
    origin = ((origin % 4) + 4) % 4;
    Radial out;
    float quarter = kPi * 0.5f;
    if (method == FillMethod::Radial360) {
        out.centre = r.center();
        // Origin 0 points down (-90 degrees), and each further origin turns a quarter
        // counter-clockwise.
        out.start = -quarter + quarter * static_cast<float>(origin);
        out.sweep = clockwise ? -2.0f * kPi : 2.0f * kPi;
        return out;
    }
    if (method == FillMethod::Radial180) {
        const Vector2 centres[4] = {
            {r.center().x, r.y}, {r.x, r.center().y}, {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
        out.centre = centres[origin];
        // Both directions cover the same half from opposite ends. For origin 0, the middle of the
        // bottom edge, clockwise runs from π (left) over the top to 0, and counter-clockwise from
        // 0 to π.
        float cwStart = kPi - quarter * static_cast<float>(origin);
        out.start = clockwise ? cwStart : cwStart - kPi;
        out.sweep = clockwise ? -kPi : kPi;
        return out;
    }
    const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    out.centre = corners[origin];
    // For origin 0, the lower-left corner, clockwise runs from straight up to the right, and
    // counter-clockwise from the right to straight up. Each further corner turns the start by a
    // quarter clockwise.
    float cwStart = quarter - quarter * static_cast<float>(origin);
    out.start = clockwise ? cwStart : cwStart - quarter;
    out.sweep = clockwise ? -quarter : quarter;
    return out;
}

bool IsRadial(FillMethod m) {
    return m == FillMethod::Radial90 || m == FillMethod::Radial180 || m == FillMethod::Radial360;
}

}  // namespace

void Image::SetFillAmount(float amount) {
    // Code that divides by the filled width or height relies on this range, so Fields sets the
    // amount through here too.
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetSprite(std::string_view resourcePath) {
    sprite = resourcePath.empty() ? Picture{} : Picture::Load(resourcePath);
}

RectF Image::drawnRect() const {
    const RectTransform* rt = rectTransform();
    RectF r = rt ? rt->rect() : RectF{};
    if (preserveAspect && sprite && r.width > 0.0f && r.height > 0.0f) {
        Vector2 s = sprite.size();
        if (s.x > 0.0f && s.y > 0.0f) {
            float aspect = s.x / s.y;
            // The rectangle is too wide for the picture, so the width shrinks and half the rest
            // goes on each side. A square picture in 200 by 100 becomes 100 wide and moves right
            // by 50.
            if (r.width / r.height > aspect) {
                float w = r.height * aspect;
                r.x += (r.width - w) * 0.5f;
                r.width = w;
            } else {
                float h = r.width / aspect;
                r.y += (r.height - h) * 0.5f;
                r.height = h;
            }
        }
    }
    return r;
}

std::vector<Image::Wedge> Image::RadialWedges() const {
    std::vector<Wedge> out;
    RectF r = drawnRect();
    if (!IsRadial(fillMethod) || fillAmount_ <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return out;
    Radial radial = RadialOf(fillMethod, fillOrigin, fillClockwise, r);
    // Long enough to reach every corner of the rectangle from the centre.
    float reach = 0.0f;
    for (Vector2 c :
         {Vector2{r.x, r.y}, Vector2{r.xMax(), r.y}, Vector2{r.x, r.yMax()}, Vector2{r.xMax(), r.yMax()}})
        reach = std::max(reach, Vector2::Distance(c, radial.centre));
    // The sign is kept, so the pieces follow the turning direction. A whole turn at 0.6 is 2.4
    // quarter turns and gives three pieces; the small amount subtracted below stops a rounding
    // error from adding one more.
    float sweep = radial.sweep * fillAmount_;
    // Pieces of at most a quarter turn: each is exactly a parallelogram out to `reach`.
    int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi * 0.5f) - 1e-4f)));
    for (int i = 0; i < pieces; ++i) {
        float a0 = radial.start + sweep * static_cast<float>(i) / static_cast<float>(pieces);
        float a1 = radial.start + sweep * static_cast<float>(i + 1) / static_cast<float>(pieces);
        // Up to a quarter turn, any point of the sector within `reach` is a sum of at most one
        // whole of each side. A wider piece would need more than that for some points and leave
        // gaps.
        out.push_back({radial.centre, Direction(a0) * reach, Direction(a1) * reach});
    }
    return out;
}

bool Image::IsFilledAt(Vector2 p) const {
    RectF r = drawnRect();
    if (!r.Contains(p)) return false;
    if (type != ImageType::Filled || fillAmount_ >= 1.0f) return true;
    if (fillAmount_ <= 0.0f) return false;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // Any origin but 1 counts as the left or bottom edge. With x from 0 to 100 and an
            // amount of 0.25, origin 1 shows x from 75 up.
            return fillOrigin == 1 ? p.x >= r.xMax() - r.width * fillAmount_
                                   : p.x <= r.x + r.width * fillAmount_;
        case FillMethod::Vertical:
            return fillOrigin == 1 ? p.y >= r.yMax() - r.height * fillAmount_
                                   : p.y <= r.y + r.height * fillAmount_;
        default:
            break;
    }
    Radial radial = RadialOf(fillMethod, fillOrigin, fillClockwise, r);
    Vector2 d = p - radial.centre;
    // The centre has no direction to measure, and it belongs to every fill that is not empty.
    if (d.sqrMagnitude() < 1e-12f) return true;
    // The angle turned from the start towards the fill's direction, 0 .. 2π.
    float angle = std::atan2(d.y, d.x) - radial.start;
    // Angles now grow the way the fill turns. Clockwise from the bottom, a point to the left gives
    // π + π/2, negated to -3π/2. fmod keeps the sign, so a whole turn is added: π/2, shown from an
    // amount of 0.25 on.
    if (radial.sweep < 0.0f) angle = -angle;
    angle = std::fmod(angle, 2.0f * kPi);
    if (angle < 0.0f) angle += 2.0f * kPi;
    return angle <= std::fabs(radial.sweep) * fillAmount_ + 1e-5f;
}

void Image::Populate(UIDrawContext& context) {
    RectF r = drawnRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    bool filled = type == ImageType::Filled;
    if (filled && fillAmount_ <= 0.0f) return;
    Picture picture = sprite ? sprite : Picture::White();

    DrawCommand c = MakeCommand(DrawKind::Sprite, context);
    // Put back after SetPicture, so that nothing the call does to the transform stays.
    Affine2D transform = c.transform;
    c.SetPicture(picture);
    c.transform = transform;
    c.color = DrawColor(context.alpha);
    RectF shown = r;
    if (filled && fillAmount_ < 1.0f &&
        (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical)) {
        // A strip: cut both the rectangle and the part of the texture it shows.
        RectF src = c.sourceRect;
        // An empty source rectangle stands for the whole texture. It needs real pixel sizes before
        // a share of it can be cut.
        if (src.width <= 0.0f || src.height <= 0.0f)
            src = {0.0f, 0.0f, static_cast<float>(c.textureWidth), static_cast<float>(c.textureHeight)};
        bool fromFar = fillOrigin == 1;
        // At 0.25 from the right, a rectangle 200 wide keeps its last 50 units and the source its
        // last quarter of columns, so the picture is cut, not squeezed.
        if (fillMethod == FillMethod::Horizontal) {
            shown.width = r.width * fillAmount_;
            if (fromFar) shown.x = r.xMax() - shown.width;
            float w = src.width * fillAmount_;
            if (fromFar) src.x += src.width - w;
            src.width = w;
        } else {
            shown.height = r.height * fillAmount_;
            if (fromFar) shown.y = r.yMax() - shown.height;
            // Texture rows run from the top: the bottom strip is the far end of the rows.
            float h = src.height * fillAmount_;
            if (!fromFar) src.y += src.height - h;
            src.height = h;
        }
        c.sourceRect = src;
    }
    c.size = {shown.width, shown.height};
    // The pivot is the local origin as a fraction of the size. A rectangle from -50 and 100 wide
    // gives 0.5; cut to 25 wide from the left it gives 2, which holds the strip in place.
    c.pivot = {-shown.x / shown.width, -shown.y / shown.height};

    if (!filled || fillAmount_ >= 1.0f || !IsRadial(fillMethod)) {
        context.out->Add(std::move(c));
        return;
    }
    // A radial fill: the turned part as textured triangles.
    Affine2D toScreen = c.transform;
    RectF src = c.sourceRect;
    float tw = static_cast<float>(std::max(1, c.textureWidth)),
          th = static_cast<float>(std::max(1, c.textureHeight));
    bool wholeTexture = src.width <= 0.0f || src.height <= 0.0f;
    auto vertex = [&](Vector2 p) {
        float u = (p.x - r.x) / r.width, v = 1.0f - (p.y - r.y) / r.height;  // from the top-left
        // A source 64 wide starting at 64 in a texture 128 wide maps u = 0.5 to (64 + 32) / 128 =
        // 0.75.
        Vector2 uv = wholeTexture ? Vector2{u, v}
                                  : Vector2{(src.x + u * src.width) / tw, (src.y + v * src.height) / th};
        return MeshVertex{toScreen.Apply(p), uv, Color::white()};
    };
    c.kind = DrawKind::Mesh;
    for (const auto& polygon : FilledPolygons()) {
        // A fan from corner 0, which fits because the polygons are convex: n corners give n - 2
        // triangles.
        for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
            c.mesh.push_back(vertex(polygon[0]));
            c.mesh.push_back(vertex(polygon[i]));
            c.mesh.push_back(vertex(polygon[i + 1]));
        }
    }
    if (!c.mesh.empty()) context.out->Add(std::move(c));
}

std::vector<std::vector<Vector2>> Image::FilledPolygons() const {
    std::vector<std::vector<Vector2>> out;
    RectF r = drawnRect();
    for (const Wedge& w : RadialWedges()) {
        std::vector<Vector2> poly{w.origin, w.origin + w.u, w.origin + w.u + w.v, w.origin + w.v};
        // Clip the parallelogram to the rectangle, one edge at a time.
        auto clip = [&](auto inside, auto cross) {
            std::vector<Vector2> result;
            for (std::size_t i = 0; i < poly.size(); ++i) {
                Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
                bool ia = inside(a), ib = inside(b);
                if (ia) result.push_back(a);
                // The crossing is computed only when the two ends lie on different sides of the
                // line, so its division never has a zero divisor.
                if (ia != ib) result.push_back(cross(a, b));
            }
            // The next clip starts from this result. If nothing is left, the loop above does not
            // run, so the modulo by size is never reached with zero.
            poly = std::move(result);
        };
        auto atX = [](float x) {
            return [x](Vector2 a, Vector2 b) {
                float t = (x - a.x) / (b.x - a.x);
                return Vector2{x, a.y + (b.y - a.y) * t};
            };
        };
        auto atY = [](float y) {
            return [y](Vector2 a, Vector2 b) {
                float t = (y - a.y) / (b.y - a.y);
                return Vector2{a.x + (b.x - a.x) * t, y};
            };
        };
        clip([&](Vector2 p) { return p.x >= r.x; }, atX(r.x));
        clip([&](Vector2 p) { return p.x <= r.xMax(); }, atX(r.xMax()));
        clip([&](Vector2 p) { return p.y >= r.y; }, atY(r.y));
        clip([&](Vector2 p) { return p.y <= r.yMax(); }, atY(r.yMax()));
        // Fewer than three corners enclose no area.
        if (poly.size() >= 3) out.push_back(std::move(poly));
    }
    return out;
}

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    // The visitor may overwrite the path. Comparing it with the loaded one afterwards means the
    // picture is loaded only when the path has changed.
    spritePath_ = sprite.path();
    v.Field("sprite", spritePath_);
    if (spritePath_ != sprite.path()) SetSprite(spritePath_);
    v.Field("type", type);
    v.Field("fillMethod", fillMethod);
    float amount = fillAmount_;
    v.Field("fillAmount", amount);
    SetFillAmount(amount);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillClockwise", fillClockwise);
    v.Field("preserveAspect", preserveAspect);
}

}  // namespace engine::ui
