#pragma once
// Image: a picture (or, without one, a plain rectangle of `color`) stretched over its rectangle.
//
// Filled images show only part of themselves, `fillAmount` (0..1) of it:
//   Horizontal / Vertical   a strip from the origin edge (fillOrigin 0: left / bottom, 1: right / top);
//   Radial90                a quarter turn about a corner (0 lower-left, 1 upper-left, 2 upper-right,
//                           3 lower-right), starting along one of its edges;
//   Radial180               a half turn about the middle of an edge (0 bottom, 1 left, 2 top, 3 right);
//   Radial360               a whole turn about the centre, starting towards the origin (0 bottom,
//                           1 right, 2 top, 3 left) — a clock face filling up.
// fillClockwise gives the turning direction of the radial fills.
//
// Sliced and Tiled images are drawn like Simple ones. In layout documents "sprite" is the
// picture's resource path.
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/EnumNames.h"
#include "engine/render/Picture.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
ENGINE_ENUM_NAMES(ImageType, {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"},
                  {ImageType::Tiled, "Tiled"}, {ImageType::Filled, "Filled"})

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
ENGINE_ENUM_NAMES(FillMethod, {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"},
                  {FillMethod::Radial90, "Radial90"}, {FillMethod::Radial180, "Radial180"},
                  {FillMethod::Radial360, "Radial360"})

class Image : public Graphic {
public:
    Picture sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Keeps the picture's width-to-height ratio inside the rectangle (centred).
    bool preserveAspect = false;

    Image() = default;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Loads the picture at a resource path (empty: no picture).
    void SetSprite(std::string_view resourcePath);

    // The rectangle drawn, in local units (preserveAspect applied).
    RectF drawnRect() const;
    // True when a local point lies in the part that is shown (the fill applied).
    bool IsFilledAt(Vector2 localPoint) const;

    void Populate(UIDrawContext& context) override;
    void Fields(FieldVisitor& visitor) override;

    // A wedge of a radial fill as a parallelogram: origin + a·u + b·v for a, b in 0..1 (local units).
    struct Wedge {
        Vector2 origin, u, v;
    };
    // Wedges of at most a quarter turn whose union is the turned part of a radial fill (out to the
    // farthest corner of drawnRect()), and the same cut to drawnRect() as convex polygons (drawn
    // as triangles).
    std::vector<Wedge> RadialWedges() const;
    std::vector<std::vector<Vector2>> FilledPolygons() const;

private:
    float fillAmount_ = 1.0f;
    std::string spritePath_;
};

}  // namespace engine::ui
