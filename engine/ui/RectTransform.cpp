/*
 * Keeps an element's anchored layout and its plain transform position in agreement.
 * anchoredPosition_ holds the offset from the anchors, and placed_ the local position both sides
 * last agreed on. Setters call Sync first to absorb outside moves, then change a value, then call
 * ApplyLayout to write the position back. Sizes are worked out on demand up the parent chain.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/FieldVisitor.h"

namespace engine::ui {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

// Clearing hasPlaced_ makes the next Sync derive the offset afresh instead of adding a difference
// from an outdated placed_.
void RectTransform::TakeOver(Transform& previous) {
    Transform::TakeOver(previous);
    hasPlaced_ = false;
}

RectF RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return {};
}

// With a parent spanning x -100 to 100, anchors 0 and 1 and pivot 0.5, lo is -100, hi is 100 and
// the reference is 0.
Vector2 RectTransform::AnchorReference(const RectF& pr) const {
    Vector2 origin{pr.x, pr.y}, size{pr.width, pr.height};
    Vector2 lo = origin + Mul(size, anchorMin_);
    Vector2 hi = origin + Mul(size, anchorMax_);
    return lo + Mul(hi - lo, pivot_);
}

void RectTransform::Sync() const {
    Vector2 local = localPosition().xy();
    if (!hasPlaced_) {
        // Until the layout first placed it, the transform's position is where it is.
        anchoredPosition_ = local - AnchorReference(ParentRect());
        placed_ = local;
        hasPlaced_ = true;
        return;
    }
    // Compared with placed_, not with the anchors, so a resized parent is not mistaken for a move.
    // If placed_.x is 10 and a tween wrote 15, the offset grows by 5.
    if (local != placed_) {
        anchoredPosition_ += local - placed_;
        placed_ = local;
    }
}

void RectTransform::ApplyLayout() {
    // Must run before the position is written, or a move made through the Transform would be
    // overwritten.
    Sync();
    Vector2 local = AnchorReference(ParentRect()) + anchoredPosition_;
    if (local != placed_) {
        SetLocalPosition({local.x, local.y, localPosition().z});
        placed_ = local;
    }
}

// Plain transforms are walked through as well, so elements below them are still placed.
void RectTransform::ApplyLayoutTree(Transform& root) {
    if (auto* rt = dynamic_cast<RectTransform*>(&root)) rt->ApplyLayout();
    for (Transform* child : root.children()) ApplyLayoutTree(*child);
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Sync();
    anchorMin_ = v;
    ApplyLayout();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Sync();
    anchorMax_ = v;
    ApplyLayout();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Sync();
    anchoredPosition_ = v;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Sync();
    sizeDelta_ = v;
    ApplyLayout();
}

void RectTransform::SetPivot(Vector2 v) {
    Sync();
    pivot_ = v;
    ApplyLayout();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta_, Vector2::one() - pivot_);
}

// Moves the lower-left corner and holds the upper-right one. With size 100, pivot 0.5 and offset
// 10 the corners are -40 and 60; setting -20 gives size 80 and offset 20, so the corners are -20
// and 60.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    Sync();
    sizeDelta_ -= offset;
    anchoredPosition_ += Mul(offset, Vector2::one() - pivot_);
    ApplyLayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    Sync();
    sizeDelta_ += offset;
    anchoredPosition_ += Mul(offset, pivot_);
    ApplyLayout();
}

void RectTransform::Stretch(Vector2 insetMin, Vector2 insetMax) {
    Sync();
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    // Insets count inward on both sides. Insets 10 and 20 with pivot 0.5 give sizeDelta -30 and
    // offset -5, hence offsetMin 10 and offsetMax -20.
    sizeDelta_ = -(insetMin + insetMax);
    anchoredPosition_ = Mul(insetMin, Vector2::one() - pivot_) - Mul(insetMax, pivot_);
    ApplyLayout();
}

Vector2 RectTransform::size() const {
    RectF pr = ParentRect();
    return Mul({pr.width, pr.height}, anchorMax_ - anchorMin_) + sizeDelta_;
}

RectF RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// In a parent 200 wide with anchors 0 and 1, asking for 150 stores a sizeDelta of -50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
    RectF pr = ParentRect();
    Sync();
    if (axis == Axis::Horizontal)
        sizeDelta_.x = value - pr.width * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = value - pr.height * (anchorMax_.y - anchorMin_.y);
    ApplyLayout();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    RectF r = rect();
    return {{{r.x, r.y, 0.0f}, {r.x, r.yMax(), 0.0f}, {r.xMax(), r.yMax(), 0.0f}, {r.xMax(), r.y, 0.0f}}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    for (auto& c : corners) c = TransformPoint(c);
    return corners;
}

void RectTransform::Fields(FieldVisitor& v) {
    Transform::Fields(v);
    Vector2 aMin = anchorMin_, aMax = anchorMax_, pos = anchoredPosition(), sd = sizeDelta_, pv = pivot_;
    v.Field("anchorMin", aMin);
    v.Field("anchorMax", aMax);
    v.Field("anchoredPosition", pos);
    v.Field("sizeDelta", sd);
    v.Field("pivot", pv);
    // A visitor that changes nothing causes no layout. Changed values are stored together, so the
    // element is placed once from the complete set.
    if (aMin != anchorMin_ || aMax != anchorMax_ || pos != anchoredPosition_ || sd != sizeDelta_ ||
        pv != pivot_) {
        Sync();
        anchorMin_ = aMin;
        anchorMax_ = aMax;
        anchoredPosition_ = pos;
        sizeDelta_ = sd;
        pivot_ = pv;
        ApplyLayout();
    }
}

}  // namespace engine::ui
