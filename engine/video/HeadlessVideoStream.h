#pragma once
// A film of the headless decoder: it reads the file at its first poll (one frame "preparing",
// as a real decoder would be), then moves only its clock.
#include <string>

#include "engine/video/VideoStream.h"

namespace engine {

class HeadlessVideoStream : public VideoStream {
public:
    explicit HeadlessVideoStream(std::string location) : location_(std::move(location)) {}

    VideoState Poll() override;
    const VideoInfo& info() const override { return info_; }
    std::string error() const override { return error_; }

    void Play() override;
    void Pause() override { playing_ = false; }
    void Seek(double seconds) override;
    void Advance(double seconds) override;
    double time() const override { return time_; }
    bool playing() const override { return playing_; }
    bool ended() const override { return ended_; }

    void SetAudioGroup(AudioGroup) override {}
    TextureInfo texture() const override { return {}; }
    void ReleasePicture() override {}

private:
    std::string location_;
    VideoState state_ = VideoState::Preparing;
    bool polled_ = false;
    VideoInfo info_;
    std::string error_;
    double time_ = 0.0;
    bool playing_ = false;
    bool ended_ = false;
};

}  // namespace engine
