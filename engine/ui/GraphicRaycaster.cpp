/*
 * Finds the UI graphics under a screen point and lists them from the top down. Raycast visits the
 * canvases from last drawn to first, lays each one out and walks it with a HitWalker, which keeps
 * a stack of clip rectangles and gathers the graphics that pass its tests. The hits come in walk
 * order, so they are read backwards, and one running index ranks them across the canvases.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
namespace {

class HitWalker final : public Canvas::Walker {
public:
    HitWalker(Vector2 screen, Vector3 world) : screen_(screen), world_(world) {}

    void OnGraphic(Graphic& graphic, float, bool blocks) override {
        if (!graphic.raycastTarget || !blocks) return;
        for (const RectF& clip : clips_)
            if (!clip.Contains(screen_)) return;
        // The clips are tested in screen space, the graphic in its own local space. The point
        // takes the graphic's z, so a graphic at another depth is still tested in its own plane.
        Vector3 local = graphic.transform()->InverseTransformPoint(
            {world_.x, world_.y, graphic.transform()->position().z});
        if (graphic.IsRaycastLocationValid(local.xy())) hits.push_back(&graphic);
    }
    // Pushes and pops must pair up: pop_back on an empty vector is undefined.
    void OnPushClip(const RectF& rect) override { clips_.push_back(rect); }
    void OnPopClip() override { clips_.pop_back(); }

    std::vector<Graphic*> hits;

private:
    Vector2 screen_;
    Vector3 world_;
    std::vector<RectF> clips_;
};

}  // namespace

GraphicRaycaster& GraphicRaycaster::Instance() {
    static GraphicRaycaster instance;
    return instance;
}

void GraphicRaycaster::Raycast(Vector2 screen, std::vector<RaycastResult>& out) {
    auto canvases = Canvas::CanvasesInDrawingOrder();
    int index = 0;
    // Last drawn first, so that the index counts from the top.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        Canvas* root = canvas->rootCanvas();
        canvas->UpdateLayout();
        Affine2D worldToScreen;
        // An overlay canvas keeps these values: the screen point serves as the world point
        // unchanged.
        Vector3 world{screen.x, screen.y, 0.0f};
        if (!root->isOverlay()) {
            Camera* camera = canvas->eventCamera();
            if (!camera || !camera->pixelRect().Contains(screen)) continue;
            worldToScreen = camera->worldToScreenMatrix();
            world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
        }
        HitWalker walker(screen, world);
        canvas->Walk(worldToScreen, walker);
        for (auto hit = walker.hits.rbegin(); hit != walker.hits.rend(); ++hit) {
            RaycastResult r;
            r.gameObject = (*hit)->gameObject();
            r.module = this;
            r.ui = true;
            r.overlay = root->isOverlay();
            r.sortingOrder = canvas->sortingOrder();
            // Overlay results keep the default layer and depth.
            if (!r.overlay) {
                r.sortingLayer = SortingLayers::Resolve(canvas->sortingLayerName);
                r.depth = canvas->transform()->position().z;
            }
            r.index = index++;
            r.screenPosition = screen;
            r.worldPosition = {world.x, world.y, (*hit)->transform()->position().z};
            out.push_back(r);
        }
    }
}

}  // namespace engine::ui
