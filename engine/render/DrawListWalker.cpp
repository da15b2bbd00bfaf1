/*
 * Replays a draw list in order as calls on a painter, changing clip and mask state along the way.
 * Masked sprites wait in a batch while other commands go out at once, so the batch is flushed
 * before anything else is drawn or the masks change. The batch and the mask set point into the
 * list, which must stay unchanged during the walk.
 */
#include "engine/render/DrawListWalker.h"

#include <algorithm>

namespace engine {
namespace {

// Where one rectangle holds the other the result is that one exactly, so that a backend that
// rounds clip edges to pixels sees the edges it was given.
RectF Intersect(const RectF& a, const RectF& b) {
    auto axis = [](float a0, float aSize, float b0, float bSize, float& start, float& size) {
        float lo = std::max(a0, b0), hi = std::min(a0 + aSize, b0 + bSize);
        // Recomputing the size as hi - lo could round differently, so a containing case copies its
        // input. Spans 0..100 and 20..50 give the second as it is; disjoint spans 0..10 and 30..35
        // give start 30, size 0.
        if (lo == a0 && hi == a0 + aSize) {
            start = a0, size = aSize;
        } else if (lo == b0 && hi == b0 + bSize) {
            start = b0, size = bSize;
        } else {
            start = lo, size = std::max(0.0f, hi - lo);
        }
    };
    RectF r;
    axis(a.x, a.width, b.x, b.width, r.x, r.width);
    axis(a.y, a.height, b.y, b.height, r.y, r.height);
    return r;
}

}  // namespace

void DrawListWalker::Walk(const DrawList& list, Vector2 outputSize, DrawListPainter& painter) {
    const RectF output{0.0f, 0.0f, outputSize.x, outputSize.y};
    // The bottom entry is never popped, so back() is valid throughout. Pushing may move the
    // entries, hence a SetClip after each change.
    std::vector<RectF> clips{output};
    std::vector<const DrawCommand*> masks;
    bool masksChanged = true;
    std::vector<const DrawCommand*> batch;
    MaskInteraction batchMode = MaskInteraction::None;

    auto flush = [&] {
        if (batch.empty()) return;
        if (masksChanged) {
            painter.SetMasks(masks);
            masksChanged = false;
        }
        painter.DrawMasked(batch, batchMode);
        batch.clear();
    };

    painter.SetClip(&clips.back());
    for (const DrawCommand& c : list) {
        if (c.kind == DrawKind::Sprite && c.maskInteraction != MaskInteraction::None) {
            if (masks.empty()) {
                // Inside no mask: nothing shows. Outside every mask: all of it shows.
                if (c.maskInteraction == MaskInteraction::VisibleInsideMask) continue;
            } else {
                // Flush before batchMode changes, because the waiting sprites are drawn with the
                // old mode.
                if (c.maskInteraction != batchMode) flush();
                batchMode = c.maskInteraction;
                batch.push_back(&c);
                continue;
            }
        }
        flush();
        switch (c.kind) {
            case DrawKind::CameraBegin:
                masks.clear();
                masksChanged = true;
                // Starts from the output, not the current clip, so pushes left open by the
                // previous camera don't carry over.
                clips.assign(1, Intersect(output, c.viewport));
                painter.SetClip(&clips.back());
                painter.BeginCamera(c);
                break;
            case DrawKind::Sprite:
                painter.DrawSprite(c);
                break;
            case DrawKind::LineStrip:
                painter.DrawLine(c);
                break;
            case DrawKind::Mesh:
                painter.DrawMesh(c);
                break;
            case DrawKind::Text:
                painter.DrawText(c);
                break;
            case DrawKind::MaskPush:
                masks.push_back(&c);
                masksChanged = true;
                break;
            case DrawKind::MaskPop:
                // Matches by id, so masks may end in a different order than they began.
                std::erase_if(masks, [&](const DrawCommand* m) { return m->maskId == c.maskId; });
                masksChanged = true;
                break;
            case DrawKind::ClipPush:
                clips.push_back(Intersect(clips.back(), c.viewport));
                painter.SetClip(&clips.back());
                break;
            case DrawKind::ClipPop:
                if (clips.size() > 1) clips.pop_back();
                painter.SetClip(&clips.back());
                break;
        }
    }
    // No later command would push out a batch that ends the list.
    flush();
    painter.SetClip(nullptr);
}

}  // namespace engine
