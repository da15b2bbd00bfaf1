#pragma once
// Canvas: the root of a UI. Everything below it with a Graphic is drawn in hierarchy order
// (parents before children, earlier siblings first, so later ones lie on top).
//
//   ScreenSpaceOverlay   drawn over every camera; its world space is the screen in pixels, and its
//                        rectangle covers the screen in canvas units (screen / scaleFactor, the
//                        CanvasScaler's when there is one). Overlays draw by sortingOrder, lowest
//                        first. ScreenSpaceCamera is drawn the same way.
//   WorldSpace           a rectangle in the world, seen by the cameras and sorted with their
//                        sprites by sortingLayerName / sortingOrder / its z; pointer positions are
//                        seen through worldCamera (the main camera when unset).
//
// A canvas below another one is part of it, unless it has overrideSorting: then it draws on its
// own with its own sortingOrder (a dropdown's open list over everything).
//
// Overlay canvases are meant to be root objects: the canvas places its own transform on the screen.
#include <functional>
#include <string>
#include <vector>

#include "engine/json/EnumNames.h"
#include "engine/render/DrawSource.h"
#include "engine/render/RectF.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
ENGINE_ENUM_NAMES(RenderMode, {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                  {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
                  {RenderMode::WorldSpace, "WorldSpace"})

class Canvas : public Component, public DrawSource {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // World space: the camera that pointer positions are seen through (null: the main camera).
    Ref<Camera> worldCamera;
    std::string sortingLayerName{"Default"};
    bool overrideSorting = false;

    Canvas() = default;
    ~Canvas() override;

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    // Canvas units → screen pixels: the CanvasScaler's on this object, else the one set here;
    // a nested canvas uses its root's. 1 for world space.
    float scaleFactor() const;
    void SetScaleFactor(float scale);

    bool isOverlay() const { return renderMode != RenderMode::WorldSpace; }
    // No enabled canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Draws itself: a root canvas or one with overrideSorting.
    bool drawsItself() const;
    RectTransform* rectTransform() const;
    // The camera of a world-space canvas (null for overlays or without any camera).
    Camera* eventCamera() const;

    // Sizes and places the canvas and every RectTransform below it (done every frame, before
    // drawing and before pointer routing).
    void UpdateLayout();
    static void ForceUpdateCanvases();

    // Enabled canvases that draw themselves, in drawing order (overlays and world ones alike by
    // sortingOrder, then the order they were enabled in).
    static std::vector<Canvas*> CanvasesInDrawingOrder();

    // What drawing and pointer routing visit, in drawing order: each graphic with the cascaded
    // group opacity and raycast blocking, between the clip rectangles (screen pixels) of the masks
    // above it.
    class Walker {
    public:
        virtual ~Walker() = default;
        virtual void OnGraphic(Graphic& graphic, float alpha, bool blocksRaycasts) = 0;
        virtual void OnPushClip(const RectF& screenRect) = 0;
        virtual void OnPopClip() = 0;
    };
    // Walks this canvas (call on one that draws itself) with `worldToScreen` for the clip rectangles.
    void Walk(const Affine2D& worldToScreen, Walker& walker) const;

    void CollectWorld(const CameraView& view, DrawList& out) override;
    void CollectOverlay(Vector2 screenSize, DrawList& out) override;

    void Fields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Draw(DrawList& out, const Affine2D& worldToScreen, int layer, float depth);

    int sortingOrder_ = 0;
    float scaleFactor_ = 1.0f;
    int sourceId_ = 0;
};

}  // namespace engine::ui
