#pragma once
// A film in a <video> element (library_velmora_video.js). The element keeps the clock: the
// stream reads its time once a frame and only asks it to play, pause and seek. Its picture is a
// texture of the canvas backend whose source is the element itself, so each frame draws the
// picture the browser shows now.
#include <string>

#include "engine/video/VideoStream.h"

namespace engine {

class WebVideoStream : public VideoStream {
public:
    WebVideoStream(int id, std::string location);
    ~WebVideoStream() override;

    VideoState Poll() override;
    const VideoInfo& info() const override { return info_; }
    std::string error() const override { return error_; }

    void Play() override;
    void Pause() override;
    void Seek(double seconds) override;
    void Advance(double) override {}
    double time() const override { return time_; }
    bool playing() const override { return playing_; }
    bool ended() const override { return ended_; }

    void SetAudioGroup(AudioGroup group) override;
    TextureInfo texture() const override { return texture_; }
    void ReleasePicture() override;

private:
    void DropTexture();

    const int id_;
    const std::string location_;
    VideoState state_ = VideoState::Preparing;
    VideoInfo info_;
    std::string error_;
    double time_ = 0.0;
    bool playing_ = false;
    bool ended_ = false;
    bool released_ = false;
    AudioGroup group_ = AudioGroup::SFX;
    TextureInfo texture_;
    int textureGeneration_ = 0;
};

}  // namespace engine
