/*
 * Keeps the list of enabled canvases, lays out each root and turns the hierarchy below a canvas
 * into draw commands. Enabling a canvas enters it in that list and as a source in the
 * RenderPipeline. CollectOverlay or CollectWorld, whichever fits the root's render mode, then
 * updates the layout and calls Draw, which sends a DrawWalker through Walk and the recursive
 * Visit. Layout has to come before the walk, because clip rectangles are taken from the world
 * corners it produces.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Non-owning pointers in the order of enabling, which breaks ties between equal sorting orders. A
// canvas has to leave the list before it dies.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Checks the component's own flag only, not whether the object is active.
Canvas* EnabledCanvasOn(const SceneObject& o) {
    for (Canvas* c : o.GetComponents<Canvas>())
        if (c->enabled()) return c;
    return nullptr;
}

// All the corners are compared because a rotation can make any of them the outermost. The result
// is upright: a 100 × 100 square turned by 45 degrees gives a box of about 141 × 141.
RectF ScreenBounds(const RectTransform& rt, const Affine2D& worldToScreen) {
    auto corners = rt.GetWorldCorners();
    Vector2 p = worldToScreen.Apply(corners[0].xy());
    float x0 = p.x, x1 = p.x, y0 = p.y, y1 = p.y;
    for (auto& c : corners) {
        Vector2 q = worldToScreen.Apply(c.xy());
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Depth first: an object's groups, its graphics, then its children. `alpha` and `blocks` are
// passed by value, so what a group changes reaches its descendants but not its siblings.
void Visit(const Transform& t, bool isStart, float alpha, bool blocks, const Affine2D& worldToScreen,
           Canvas::Walker& walker) {
    const SceneObject* go = t.gameObject();
    if (!go->activeInHierarchy() || go->IsMarkedForDestroy()) return;
    // The starting canvas is exempt from this test; otherwise one with overrideSorting would stop
    // its own walk at once.
    if (!isStart) {
        Canvas* nested = EnabledCanvasOn(*go);
        if (nested && nested->overrideSorting) return;  // it draws on its own
    }
    // Groups are applied before the graphics, so they affect graphics on the same object too. With
    // 0.8 coming from above, a group of 0.5 gives 0.4, or 0.5 if it ignores its parents.
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups()) {
            alpha = g->alpha();
            blocks = g->blocksRaycasts();
        } else {
            alpha *= g->alpha();
            blocks = blocks && g->blocksRaycasts();
        }
    }
    for (Graphic* graphic : go->GetComponents<Graphic>())
        if (graphic->isActiveAndEnabled()) walker.OnGraphic(*graphic, alpha, blocks);
    // One clip at most per object, however many masks it has, so that the single pop below
    // balances it. It is pushed after the object's own graphics, which therefore are not clipped
    // by their own mask.
    bool clipped = false;
    for (RectMask2D* mask : go->GetComponents<RectMask2D>()) {
        auto* rt = dynamic_cast<const RectTransform*>(&t);
        if (mask->isActiveAndEnabled() && rt && !clipped) {
            walker.OnPushClip(ScreenBounds(*rt, worldToScreen));
            clipped = true;
        }
    }
    for (const Transform* child : t.children()) Visit(*child, false, alpha, blocks, worldToScreen, walker);
    if (clipped) walker.OnPopClip();
}

class DrawWalker final : public Canvas::Walker {
public:
    DrawWalker(UIDrawContext context) : context_(context) {}
    void OnGraphic(Graphic& graphic, float alpha, bool) override {
        // A copy for each graphic, so that the shared context keeps its own alpha.
        UIDrawContext c = context_;
        c.alpha = alpha;
        if (alpha <= 0.0f) return;
        graphic.Populate(c);
    }
    void OnPushClip(const RectF& rect) override {
        DrawCommand c = Command(DrawKind::ClipPush);
        c.viewport = rect;
        context_.out->Add(std::move(c));
    }
    void OnPopClip() override { context_.out->Add(Command(DrawKind::ClipPop)); }

private:
    // Clip commands carry the same layer, order and depth as the context handed to the graphics
    // they enclose.
    DrawCommand Command(DrawKind kind) const {
        DrawCommand c;
        c.kind = kind;
        c.sortingLayer = context_.sortingLayer;
        c.sortingOrder = context_.sortingOrder;
        c.depth = context_.depth;
        return c;
    }
    UIDrawContext context_;
};

}  // namespace

// Repeats the cleanup of OnDisable. If that already ran, the id is 0 and the erase finds nothing.
Canvas::~Canvas() {
    if (sourceId_) RenderPipeline::RemoveSource(sourceId_);
    std::erase(Enabled(), this);
}

void Canvas::Awake() {
    RequireRectTransform(*this);
}

// The checks on the list and on sourceId_ keep a repeated call from registering the canvas twice.
void Canvas::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    if (!sourceId_) sourceId_ = RenderPipeline::AddSource(this, sortingOrder_);
    EventSystem::AddRaycaster(&GraphicRaycaster::Instance());
}

void Canvas::OnDisable() {
    std::erase(Enabled(), this);
    if (sourceId_) RenderPipeline::RemoveSource(sourceId_);
    // 0 means not registered; the destructor, SetSortingOrder and the next OnEnable rely on it.
    sourceId_ = 0;
}

void Canvas::LateUpdate() {
    if (isRootCanvas()) UpdateLayout();
}

void Canvas::SetSortingOrder(int order) {
    // Without this return, setting the same order again would move the canvas behind its equals.
    // While it is disabled only the number is stored, and OnEnable passes it on.
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    if (sourceId_) {
        // Re-entering puts it after the canvases of equal order, as in the enabled list.
        RenderPipeline::RemoveSource(sourceId_);
        sourceId_ = RenderPipeline::AddSource(this, sortingOrder_);
        auto& list = Enabled();
        std::erase(list, this);
        list.push_back(this);
    }
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    if (!isOverlay()) return 1.0f;
    // Worked out from the current screen size on each call, so a resized screen needs no
    // notification. An enabled scaler takes precedence over scaleFactor_.
    for (CanvasScaler* s : GetComponents<CanvasScaler>())
        if (s->enabled()) return s->ScaleFactorFor(RenderPipeline::ScreenSize());
    return scaleFactor_;
}

void Canvas::SetScaleFactor(float scale) {
    // UpdateLayout divides the screen size by the scale, so it must stay above zero. NaN fails the
    // comparison and becomes the minimum as well.
    scaleFactor_ = scale > 1e-6f ? scale : 1e-6f;
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

// Climbs to the very top and keeps overwriting the result, so the topmost enabled canvas wins, not
// the nearest. With none above, the answer is this canvas, never null.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = EnabledCanvasOn(*t->gameObject())) root = c;
    return const_cast<Canvas*>(root);
}

bool Canvas::drawsItself() const {
    return overrideSorting || isRootCanvas();
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Camera* Canvas::eventCamera() const {
    // Mode and camera are both read from the root; a nested canvas's own worldCamera is not
    // consulted.
    if (rootCanvas()->isOverlay()) return nullptr;
    if (Camera* c = rootCanvas()->worldCamera.Get()) return c;
    return Camera::main();
}

void Canvas::UpdateLayout() {
    Canvas* root = rootCanvas();
    if (root != this) {
        root->UpdateLayout();
        return;
    }
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // On a 1920 × 1080 screen with scale 2 the rectangle becomes 960 × 540 units, scaled by 2 and
    // centred on (960, 540). Values are compared first, so an unchanged root canvas is not written
    // to every frame.
    if (isOverlay()) {
        float s = scaleFactor();
        Vector2 screen = RenderPipeline::ScreenSize();
        if (rt->pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
        if (rt->sizeDelta() != screen / s) rt->SetSizeDelta(screen / s);
        // Under a parent, an anchored position would be relative to that parent, so the world
        // position is set instead.
        if (rt->parent()) {
            rt->SetPosition({screen.x * 0.5f, screen.y * 0.5f, rt->position().z});
        } else if (rt->anchoredPosition() != screen * 0.5f) {
            rt->SetAnchoredPosition(screen * 0.5f);
        }
        Vector3 scale = rt->localScale();
        if (scale.x != s || scale.y != s) rt->SetLocalScale({s, s, scale.z});
        if (rt->localRotation() != 0.0f) rt->SetLocalRotation(0.0f);
    }
    RectTransform::ApplyLayoutTree(*rt);
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : CanvasesInDrawingOrder())
        if (c->isRootCanvas()) c->UpdateLayout();
}

std::vector<Canvas*> Canvas::CanvasesInDrawingOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : Enabled())
        if (c->isActiveAndEnabled() && c->drawsItself()) out.push_back(c);
    // Has to be stable to keep the enabling order among equals: A (1), B (0), C (1) come out as B,
    // A, C.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    return out;
}

// Visit applies the groups on this object itself, so the starting values are taken from the
// parent; taking them from here would count those groups twice.
void Canvas::Walk(const Affine2D& worldToScreen, Walker& walker) const {
    float alpha = 1.0f;
    bool blocks = true;
    if (Transform* parent = transform()->parent()) {
        // A nested canvas drawing on its own still fades with the groups above it.
        alpha = CanvasGroup::EffectiveAlpha(*parent->gameObject());
        blocks = CanvasGroup::AllowsRaycasts(*parent->gameObject());
    }
    Visit(*transform(), true, alpha, blocks, worldToScreen, walker);
}

void Canvas::Draw(DrawList& out, const Affine2D& worldToScreen, int layer, float depth) {
    UIDrawContext context;
    context.out = &out;
    context.worldToScreen = worldToScreen;
    context.sortingLayer = layer;
    context.sortingOrder = sortingOrder_;
    context.depth = depth;
    DrawWalker walker(context);
    Walk(worldToScreen, walker);
    // Over everything of its canvas, so that nothing covers the keyboard's place.
    FocusRing::Populate(*this, context);
}

// World space is already screen pixels here, hence the identity transform. The size argument is
// not needed, since UpdateLayout asks the pipeline for it.
void Canvas::CollectOverlay(Vector2, DrawList& out) {
    if (!isActiveAndEnabled() || !drawsItself() || !rootCanvas()->isOverlay()) return;
    UpdateLayout();
    Draw(out, Affine2D::Identity(), 0, 0.0f);
}

void Canvas::CollectWorld(const CameraView& view, DrawList& out) {
    if (!isActiveAndEnabled() || !drawsItself() || rootCanvas()->isOverlay()) return;
    // Tested before the layout, so a canvas on a layer this view does not see costs no layout
    // work.
    if (!view.SeesLayer(gameObject()->layer())) return;
    UpdateLayout();
    Draw(out, view.worldToScreen, SortingLayers::Resolve(sortingLayerName), transform()->position().z);
}

void Canvas::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("renderMode", renderMode);
    // The visitor gets a local copy and the setter takes the result, so a changed order also
    // re-registers the canvas, while an unchanged one has no effect.
    int order = sortingOrder_;
    v.Field("sortingOrder", order);
    SetSortingOrder(order);
    v.Field("sortingLayerName", sortingLayerName);
    v.Field("overrideSorting", overrideSorting);
    float scale = scaleFactor_;
    v.Field("scaleFactor", scale);
    SetScaleFactor(scale);
    v.Field("worldCamera", worldCamera);
}

}  // namespace engine::ui
