/*
 * Turns a picture into a MaskPush and a MaskPop whose sort positions bracket the commands the mask
 * acts on. Collect picks those positions, either around everything in the camera's part or around
 * the custom range, and gives both commands the same mask id. Fields passes the picture through
 * the visitor as a resource path.
 */
#include "engine/render/SpriteMask.h"

#include "engine/render/SortingLayers.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

void SpriteMask::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    spritePath_ = sprite.path();
    v.Field("sprite", spritePath_);
    // The picture is loaded again only if the visitor changed the path; a visitor that merely
    // reads leaves the current picture alone.
    if (spritePath_ != sprite.path()) SetSprite(spritePath_);
    v.Field("alphaCutoff", alphaCutoff);
    v.Field("isCustomRangeActive", isCustomRangeActive);
    v.Field("frontSortingLayerName", frontSortingLayerName);
    v.Field("frontSortingOrder", frontSortingOrder);
    v.Field("backSortingLayerName", backSortingLayerName);
    v.Field("backSortingOrder", backSortingOrder);
}

void SpriteMask::SetSprite(std::string_view resourcePath) {
    sprite = resourcePath.empty() ? Picture{} : Picture::Load(resourcePath);
}

RectF SpriteMask::bounds() const {
    if (!sprite) return {};
    return QuadBounds(localToWorld(), sprite.size(), sprite.pivot());
}

void SpriteMask::Collect(const CameraView& view, DrawList& out) {
    if (!sprite) return;
    float depth = 0.0f;
    Affine2D world = localToWorld(&depth);
    // A mask out of view covers nothing that is drawn.
    if (!QuadBounds(world, sprite.size(), sprite.pivot()).Overlaps(view.worldRect)) return;

    DrawCommand push = MakeCommand(DrawKind::MaskPush, depth);
    DrawCommand pop = MakeCommand(DrawKind::MaskPop, depth);
    if (isCustomRangeActive) {
        int backLayer = SortingLayers::Resolve(backSortingLayerName);
        int frontLayer = SortingLayers::Resolve(frontSortingLayerName);
        // The range excludes the back order and includes the front one. Within one layer, back 3
        // and front 5 cover orders 4 and 5, while back 3 and front 3 cover nothing.
        bool empty =
            frontLayer < backLayer || (frontLayer == backLayer && frontSortingOrder <= backSortingOrder);
        // Leaving before either command is added keeps pushes and pops paired.
        if (empty) return;
        push.sortingLayer = backLayer;
        push.sortingOrder = backSortingOrder;
        // Sorting behind the back order's own commands keeps those outside the mask; the same slot
        // on the pop keeps the front order's commands inside.
        push.sortSlot = SortSlot::AfterOrder;
        pop.sortingLayer = frontLayer;
        pop.sortingOrder = frontSortingOrder;
        pop.sortSlot = SortSlot::AfterOrder;
    } else {
        push.sortSlot = SortSlot::First;
        pop.sortSlot = SortSlot::Last;
    }
    push.SetPicture(sprite);
    push.transform = view.worldToScreen * world;
    push.alphaCutoff = alphaCutoff;
    push.maskId = GetInstanceID();
    pop.maskId = push.maskId;
    out.Add(std::move(push));
    out.Add(std::move(pop));
}

}  // namespace engine
