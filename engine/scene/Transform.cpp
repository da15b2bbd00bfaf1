/*
 * Implements the transform hierarchy on local values only: world values are recomputed on each
 * call by walking the parent_ chain, so changing a parent needs no cache update. Points and
 * directions go through WorldMatrix, while world rotation is a plain sum and world scale a
 * per-axis product. The world setters convert back against the parent alone. Links run both ways,
 * parent_ up and children_ down, with parentless objects listed in their scene's roots_ instead,
 * so SetParent, the sibling functions and TakeOver must keep both sides in step.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

// A 2D affine map for x and y (rotation and scale about z) with z scaled and shifted apart:
//   x' = a x + c y + tx,  y' = b x + d y + ty,  z' = sz z + tz.
struct Transform::Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, sz = 1, tz = 0;

    // Applies m first, then this one, so a chain is composed as parent * child. The child's shift
    // is turned and scaled by the parent before the parent's own shift is added.
    Matrix operator*(const Matrix& m) const {
        Matrix r;
        r.a = a * m.a + c * m.b;
        r.b = b * m.a + d * m.b;
        r.c = a * m.c + c * m.d;
        r.d = b * m.c + d * m.d;
        r.tx = a * m.tx + c * m.ty + tx;
        r.ty = b * m.tx + d * m.ty + ty;
        r.sz = sz * m.sz;
        r.tz = sz * m.tz + tz;
        return r;
    }
    Vector3 Point(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
    Vector3 Vector(Vector3 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y, sz * v.z}; }
    // A collapsed axis (scale 0) has no inverse: that axis maps back to 0.
    Vector3 InverseVector(Vector3 v) const {
        // x and y are inverted together through one determinant, so a scale of 0 on either of them
        // leaves both unset here. z is independent.
        float det = a * d - b * c;
        Vector3 r;
        if (std::fabs(det) > 1e-12f) {
            r.x = (d * v.x - c * v.y) / det;
            r.y = (-b * v.x + a * v.y) / det;
        }
        r.z = std::fabs(sz) > 1e-12f ? v.z / sz : 0.0f;
        return r;
    }
    Vector3 InversePoint(Vector3 p) const { return InverseVector({p.x - tx, p.y - ty, p.z - tz}); }
};

// Scales first, then rotates, then shifts. At 90 degrees with scale (2, 3), local (1, 0) lands at
// (0, 2) plus the position.
Transform::Matrix Transform::LocalMatrix() const {
    float radians = localRotation_ * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(radians);
    float sn = std::sin(radians);
    Matrix m;
    m.a = cs * localScale_.x;
    m.b = sn * localScale_.x;
    m.c = -sn * localScale_.y;
    m.d = cs * localScale_.y;
    m.tx = localPosition_.x;
    m.ty = localPosition_.y;
    m.sz = localScale_.z;
    m.tz = localPosition_.z;
    return m;
}

Transform::Matrix Transform::WorldMatrix() const {
    return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

// An object's own rotation and scale do not move its origin, so only the parent's matrix is
// applied.
Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->WorldMatrix().Point(localPosition_);
}

// With a parent at x = 10 and scale 2, world x = 14 is stored as local 2.
void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->WorldMatrix().InversePoint(world) : world;
}

// The sum is not wrapped: 350 under 20 gives 370.
float Transform::rotation() const {
    float r = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_) r += p->localRotation_;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    localRotation_ = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

// Multiplies axis by axis and ignores rotation between levels. A child turned 90 degrees under a
// parent scaled (2, 1) still reports (2, 1), though its own x axis lies along the parent's y.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return WorldMatrix().Point(local);
}
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return WorldMatrix().InversePoint(world);
}
Vector3 Transform::TransformVector(Vector3 local) const {
    return WorldMatrix().Vector(local);
}
Vector3 Transform::InverseTransformVector(Vector3 world) const {
    return WorldMatrix().InverseVector(world);
}

// Taken from the angle alone, so the result has length 1 and a negative scale does not flip it.
Vector3 Transform::right() const {
    float radians = rotation() * std::numbers::pi_v<float> / 180.0f;
    return {std::cos(radians), std::sin(radians), 0.0f};
}

Vector3 Transform::up() const {
    float radians = rotation() * std::numbers::pi_v<float> / 180.0f;
    return {-std::sin(radians), std::cos(radians), 0.0f};
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// The object counts as its own child here, which SetParent relies on. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SceneObject* go = gameObject();
    // The current parent counts as success and leaves the sibling order alone.
    if (parent == parent_) return true;
    // Refuses the object itself as well as its descendants: a cycle would make every walk up
    // parent_ endless.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: \"" + go->name() + "\" cannot be put under itself or one of its children");
        return false;
    }
    // Must be read before unlinking, since these follow the old parent chain.
    Vector3 worldPosition = position();
    float worldRotation = rotation();
    Vector3 worldScale = lossyScale();

    if (parent_)
        std::erase(parent_->children_, this);
    else if (go->scene())
        std::erase(go->scene()->roots_, go);

    parent_ = parent;
    // Without a new parent the object stays in its own scene and joins the end of that scene's
    // roots.
    Scene* scene = parent ? parent->gameObject()->scene() : go->scene();
    if (parent)
        parent->children_.push_back(this);
    else if (scene)
        scene->roots_.push_back(go);
    if (scene != go->scene()) SceneRuntime::SetSceneOfSubtree(*go, scene);

    // Runs after parent_ has changed, because the setters convert against the new parent.
    // Otherwise the local values stay and the object may jump in the world.
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 2 becomes local 3. Under a parent scale near 0 no
        // local value could restore it, so the old local scale is kept.
        auto divide = [](float s, float by, float keep) { return std::fabs(by) > 1e-12f ? s / by : keep; };
        localScale_ = {divide(worldScale.x, parentScale.x, localScale_.x),
                       divide(worldScale.y, parentScale.y, localScale_.y),
                       divide(worldScale.z, parentScale.z, localScale_.z)};
    }
    // Comes last, so that whatever is notified sees the finished links and local values.
    SceneRuntime::RefreshHierarchy(*go);
    return true;
}

// Takes one name per level and commits to the first live match: with two children named "A", "A/B"
// looks only in the first. Empty parts are skipped, so "A//B" equals "A/B" and an empty path
// returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            SceneObject* o = child->gameObject();
            if (!o->IsMarkedForDestroy() && o->name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& list = parent_->children_;
        return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    SceneObject* go = gameObject();
    // An object with neither parent nor scene is in no list and reports 0.
    if (!go->scene()) return 0;
    auto& roots = go->scene()->roots_;
    return static_cast<int>(std::find(roots.begin(), roots.end(), go) - roots.begin());
}

namespace {
// The index is the place after removal. Moving A to 2 in [A, B, C] leaves [B, C], then gives [B,
// C, A]. Clamping to the shortened list makes any int usable, and an item not in the list changes
// nothing.
template <class T>
void MoveTo(std::vector<T*>& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        MoveTo(parent_->children_, this, index);
    } else if (SceneObject* go = gameObject(); go->scene()) {
        MoveTo(go->scene()->roots_, go, index);
    }
}

void Transform::SetAsLastSibling() {
    // Larger than any real list; MoveTo clamps it to the end.
    SetSiblingIndex(1 << 30);
}

// Replacing the pointer in place keeps the sibling index. A root needs no such step, since roots_
// holds objects, not transforms. The previous transform ends up with no links, so nothing can
// reach the hierarchy through it.
void Transform::TakeOver(Transform& previous) {
    localPosition_ = previous.localPosition_;
    localRotation_ = previous.localRotation_;
    localScale_ = previous.localScale_;
    parent_ = previous.parent_;
    children_ = std::move(previous.children_);
    previous.children_.clear();
    for (Transform* child : children_) child->parent_ = this;
    if (parent_) std::replace(parent_->children_.begin(), parent_->children_.end(), &previous, this);
    previous.parent_ = nullptr;
}

}  // namespace engine
