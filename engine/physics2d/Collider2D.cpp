/*
 * Keeps a collider in the Physics2D list exactly while it is enabled, and supplies the sorting
 * values that Physics2D::IsNearer compares.
 */
#include "engine/physics2d/Collider2D.h"

#include "engine/physics2d/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {
namespace {

long long& EnableCounter() {
    // Shared by all colliders and raised before use, so the first serial is 1 and 0 means never
    // enabled.
    static long long counter = 0;
    return counter;
}

const Renderer* RendererOf(const Collider2D& c) {
    if (const auto* r = c.GetComponent<Renderer>()) return r;
    return c.GetComponentInParent<Renderer>();
}

}  // namespace

Collider2D::~Collider2D() {
    // Covers destruction without a preceding OnDisable; the list holds raw pointers and would
    // otherwise keep a dangling one.
    if (registered_) Physics2D::Unregister(*this);
}

void Collider2D::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("offset", offset);
}

void Collider2D::OnEnable() {
    enableSerial_ = ++EnableCounter();
    if (!registered_) Physics2D::Register(*this);
    registered_ = true;
}

void Collider2D::OnDisable() {
    if (registered_) Physics2D::Unregister(*this);
    registered_ = false;
}

int Collider2D::sortingLayerIndex() const {
    // Looked up afresh on each call, so a renderer added or moved later counts at once.
    const Renderer* r = RendererOf(*this);
    return r ? r->sortingLayerIndex() : SortingLayers::IndexOf(SortingLayers::kDefault);
}

int Collider2D::sortingOrder() const {
    const Renderer* r = RendererOf(*this);
    return r ? r->sortingOrder : 0;
}

float Collider2D::depth() const {
    return transform()->position().z;
}

}  // namespace engine
