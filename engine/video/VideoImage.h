#pragma once
// VideoImage: draws a VideoPlayer's picture in its RectTransform, letterboxed: the film keeps its
// width-to-height ratio and is centred, and the rest of the rectangle shows what is behind it.
// Nothing is drawn while the player has no picture.
//
// Layout fields: "videoPlayer" (a reference to the player's object or component).
#include "engine/render/RectF.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

class VideoImage : public ui::Graphic {
public:
    Ref<VideoPlayer> videoPlayer;

    // The film's rectangle in local units (the whole rectangle until the film's size is known).
    RectF drawnRect() const;

    void Populate(ui::UIDrawContext& context) override;
    void Fields(FieldVisitor& visitor) override;
};

}  // namespace engine
