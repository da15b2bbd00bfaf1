#pragma once
// RectTransform: the transform of a UI element, a rectangle placed relative to its parent's
// rectangle.
//
// The anchors (anchorMin, anchorMax: fractions of the parent's rectangle) mark a reference box in
// the parent. The element's size is the box's size plus sizeDelta; its pivot (fractions of its own
// rectangle) sits at the point of the box given by the pivot, moved by anchoredPosition. Point
// anchors (anchorMin == anchorMax) keep a fixed size at a fixed offset from one point of the
// parent; stretched anchors follow the parent's edges (offsetMin / offsetMax are the insets).
//
// The layout writes the transform's local position (x, y; z is left alone). Moving the object
// through the Transform (a tween, SetParent keeping the world position) moves anchoredPosition by
// the same amount. Positions follow a parent that changed size when the layout next runs (the
// canvas runs it every frame, before drawing and before pointer routing; ApplyLayoutTree runs it
// at once). A parent that is not a RectTransform counts as a rectangle of no size at its origin.
//
// Layout documents add it as a component ("RectTransform"), which replaces the plain transform.
#include <array>

#include "engine/render/RectF.h"
#include "engine/scene/Transform.h"

namespace engine::ui {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 value);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 value);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 value);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 value);
    // The lower-left and upper-right corners relative to the anchors (insets when stretched).
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);
    // Sets anchors, offsets and pivot at once: stretched over the whole parent with these insets.
    void Stretch(Vector2 insetMin = {}, Vector2 insetMax = {});

    // The rectangle in its own local space (the pivot at the origin).
    RectF rect() const;
    Vector2 size() const;
    // Sets sizeDelta so that the size along `axis` becomes `size` with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Corners lower-left, upper-left, upper-right, lower-right; local or world.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Places this element from its anchors now; ApplyLayoutTree does it for every RectTransform
    // of the subtree, parents first.
    void ApplyLayout();
    static void ApplyLayoutTree(Transform& root);

    void Fields(FieldVisitor& visitor) override;

protected:
    void TakeOver(Transform& previous) override;

private:
    // Picks up a move made through the Transform since the layout last placed the element.
    void Sync() const;
    RectF ParentRect() const;
    Vector2 AnchorReference(const RectF& parentRect) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 placed_;
    mutable bool hasPlaced_ = false;
};

}  // namespace engine::ui
