#pragma once
// Transform: position, rotation and scale of a scene object, and its place in the hierarchy.
//
// Local values are relative to the parent. Rotation is an angle in degrees about z (counter-
// clockwise); z of a position orders drawing. World rotation is the sum of the local rotations
// up the chain; world scale (lossyScale) is the product of the local scales.
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class Transform : public Component {
public:
    Transform() = default;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vector3 lossyScale() const;

    void SetLocalPositionAndRotation(Vector3 p, float degrees) {
        localPosition_ = p;
        localRotation_ = degrees;
    }
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }

    // Local point → world point, and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Directions ignore position (rotation and scale only).
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;
    // The world direction of local +x and +y.
    Vector3 right() const;
    Vector3 up() const;

    Transform* parent() const { return parent_; }
    Transform* root() const;
    // Re-parents (nullptr: to the root of the scene). With worldPositionStays the world position,
    // rotation and scale are kept; otherwise the local values are. Moving under an object of another
    // scene moves the subtree to that scene. Parenting to itself or a descendant is refused (false).
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* ancestor) const;

    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    // The child at a path of names ("Shelf/Slot 2"), inactive children included; nullptr if none.
    Transform* Find(std::string_view path) const;

    // Position among the parent's children (or among the scene's roots).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

protected:
    // A replacement transform (a subclass added later) takes over the place and values of this one.
    virtual void TakeOver(Transform& previous);

private:
    friend class SceneObject;
    friend class SceneRuntime;

    struct Matrix;
    Matrix LocalMatrix() const;
    Matrix WorldMatrix() const;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    float localRotation_ = 0.0f;
    Vector3 localScale_ = Vector3::one();
};

}  // namespace engine
