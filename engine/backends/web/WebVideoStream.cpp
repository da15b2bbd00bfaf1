/*
 * Mirrors a film element of the page in C++ state. Commands go out through the velmora_video
 * calls, keyed by the stream's id, and Poll brings the element's state back; Poll is also where
 * Preparing ends. Play and Seek do nothing until it has answered Ready. The picture becomes a
 * canvas texture once the page reports one, and goes again with ReleasePicture or the destructor.
 */
#include "engine/backends/web/WebVideoStream.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/backends/web/WebRenderBackend.h"
#include "engine/render/RenderPipeline.h"

extern "C" {
void velmora_video_open(int id, const char* url, const char* folder, const char* name, int group);
void velmora_video_set_group(int id, int group);
void velmora_video_close(int id);
void velmora_video_play(int id);
void velmora_video_pause(int id);
void velmora_video_seek(int id, double seconds);
void velmora_video_set_volume(int id, float volume);
void velmora_video_poll(int id, double* out);
void velmora_video_bind_texture(int id, int texture);
}

namespace engine {
namespace {

std::string MediaError(int code) {
    switch (code) {
        case 1:
            return "loading was aborted";
        case 2:
            return "a network error stopped loading it";
        case 3:
            return "the browser cannot decode it";
        case 4:
            return "missing, or not a film this browser plays";
        default:
            return "the browser cannot load it";
    }
}

}  // namespace

WebVideoStream::WebVideoStream(int id, std::string location) : id_(id), location_(std::move(location)) {
    // The folder keeps its slash: "films/intro.mp4" gives "films/" and "intro.mp4", while a bare
    // "intro.mp4" gives an empty folder. Both are locals, so the pointers handed to the page hold
    // only during the call.
    auto slash = location_.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : location_.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? location_ : location_.substr(slash + 1);
    velmora_video_open(id_, location_.c_str(), folder.c_str(), name.c_str(), static_cast<int>(group_));
}

WebVideoStream::~WebVideoStream() {
    DropTexture();
    velmora_video_close(id_);
}

VideoState WebVideoStream::Poll() {
    double out[11] = {};
    velmora_video_poll(id_, out);
    auto state = static_cast<int>(out[0]);
    // Preparing is left once: length, size and frame rate are taken in that one poll and not
    // refreshed later.
    if (state_ == VideoState::Preparing) {
        if (state == 2) {
            state_ = VideoState::Failed;
            error_ = location_ + ": " + MediaError(static_cast<int>(out[1]));
        } else if (state == 1) {
            state_ = VideoState::Ready;
            info_.seconds = out[2];
            info_.width = static_cast<int>(out[3]);
            info_.height = static_cast<int>(out[4]);
            info_.fps = out[5];
            info_.frames = static_cast<std::int64_t>(out[6]);
            info_.hasSound = true;
        }
    }
    if (state_ != VideoState::Ready) return state_;
    time_ = std::clamp(out[7], 0.0, info_.seconds);
    playing_ = out[8] != 0.0;
    // The end is latched until Play or Seek clears it. Time jumps to the full length, so a clock
    // that stops slightly short still reads as finished.
    if (out[9] != 0.0 && !ended_) {
        ended_ = true;
        playing_ = false;
        time_ = info_.seconds;
    }
    // Sent on each ready poll, so a changed group gain reaches the element with the next one.
    velmora_video_set_volume(id_, AudioMixer::Master().GroupGain(group_));
    bool hasPicture = out[10] != 0.0;
    // After ReleasePicture, released_ keeps the next poll from adopting a texture again; Play
    // lifts it.
    if (hasPicture && !released_ && !texture_.id) {
        if (auto* canvas = dynamic_cast<WebRenderBackend*>(&RenderPipeline::Backend())) {
            texture_ = canvas->AdoptTexture(info_.width, info_.height);
            textureGeneration_ = RenderPipeline::backendGeneration();
            velmora_video_bind_texture(id_, texture_.id.value);
        }
    }
    return state_;
}

void WebVideoStream::Play() {
    if (state_ != VideoState::Ready) return;
    released_ = false;
    ended_ = false;
    playing_ = true;
    velmora_video_play(id_);
}

void WebVideoStream::Pause() {
    playing_ = false;
    velmora_video_pause(id_);
}

void WebVideoStream::Seek(double seconds) {
    if (state_ != VideoState::Ready) return;
    time_ = std::clamp(seconds, 0.0, info_.seconds);
    ended_ = false;
    velmora_video_seek(id_, time_);
}

void WebVideoStream::SetAudioGroup(AudioGroup group) {
    // The element's sound is routed once, when it first plays: a later change sets only its level.
    group_ = group;
    velmora_video_set_group(id_, static_cast<int>(group));
}

void WebVideoStream::ReleasePicture() {
    released_ = true;
    DropTexture();
}

void WebVideoStream::DropTexture() {
    // Texture ids belong to the backend that gave them out. After a backend change the same number
    // may name another texture, so the id is then only forgotten.
    if (texture_.id && textureGeneration_ == RenderPipeline::backendGeneration())
        RenderPipeline::Backend().Textures().ReleaseTexture(texture_.id);
    texture_ = {};
}

}  // namespace engine
