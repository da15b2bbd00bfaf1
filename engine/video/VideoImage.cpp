/*
 * Fits the film's rectangle into the component's own and emits one sprite command for it. Size and
 * texture are asked of the player at each draw, so a new film or picture needs no notice here.
 */
#include "engine/video/VideoImage.h"

#include "engine/render/Picture.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectF VideoImage::drawnRect() const {
    const ui::RectTransform* rt = rectTransform();
    RectF r = rt ? rt->rect() : RectF{};
    const VideoPlayer* player = videoPlayer.Get();
    if (!player || player->width() <= 0 || player->height() <= 0 || r.width <= 0.0f || r.height <= 0.0f)
        return r;
    // A 640 x 360 film has a ratio of about 1.78; in a 400 x 400 rectangle (ratio 1) the width is
    // kept, the height becomes 225 and y moves by 87.5.
    float aspect = static_cast<float>(player->width()) / static_cast<float>(player->height());
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        r.x += (r.width - w) * 0.5f;
        r.width = w;
    } else {
        float h = r.width / aspect;
        r.y += (r.height - h) * 0.5f;
        r.height = h;
    }
    return r;
}

void VideoImage::Populate(ui::UIDrawContext& context) {
    const VideoPlayer* player = videoPlayer.Get();
    if (!player) return;
    TextureInfo texture = player->textureInfo();
    if (!texture.id) return;
    RectF r = drawnRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    DrawCommand c = MakeCommand(DrawKind::Sprite, context);
    // Saved and put back so that the command keeps the component's placement whatever SetPicture
    // sets.
    Affine2D transform = c.transform;
    c.SetPicture(Picture::FromTexture(texture, "video:" + player->url()));
    c.transform = transform;
    c.color = DrawColor(context.alpha);
    c.size = {r.width, r.height};
    // The pivot is the local origin as a fraction of the drawn rectangle: x = -200 with width 400
    // gives 0.5, the middle.
    c.pivot = {-r.x / r.width, -r.y / r.height};
    context.out->Add(std::move(c));
}

void VideoImage::Fields(FieldVisitor& visitor) {
    Graphic::Fields(visitor);
    visitor.Field("videoPlayer", videoPlayer);
}

}  // namespace engine
