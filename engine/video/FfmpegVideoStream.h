#pragma once
// A film decoded by FFmpeg's libraries. A decode thread opens it and decodes ahead of the film's
// clock into a bounded queue of pictures (and the sound feed); the main thread moves the clock,
// shows the latest picture that is due, and asks for seeks. The thread waits when the queue is
// full and is stopped and joined when the stream goes.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/video/FfmpegFilmReader.h"
#include "engine/video/FilmSoundFeed.h"
#include "engine/video/VideoStream.h"

namespace engine {

class FfmpegVideoStream : public VideoStream {
public:
    // Pictures decoded ahead (a few frames: 640 x 360 RGBA is about 1 MB each).
    static constexpr std::size_t kPicturesAhead = 6;
    // Sound decoded ahead; more only while no picture waits (a film that stores its sound in
    // long runs), up to kSoundAheadMax.
    static constexpr double kSoundAhead = 1.0;
    static constexpr double kSoundAheadMax = 4.0;

    explicit FfmpegVideoStream(std::string location);
    ~FfmpegVideoStream() override;

    VideoState Poll() override;
    const VideoInfo& info() const override { return info_; }
    std::string error() const override { return error_; }

    void Play() override;
    void Pause() override;
    void Seek(double seconds) override;
    void Advance(double seconds) override;
    double time() const override { return clock_; }
    bool playing() const override { return playing_; }
    bool ended() const override { return ended_; }

    void SetAudioGroup(AudioGroup group) override;
    TextureInfo texture() const override { return texture_; }
    void ReleasePicture() override;
    const Image* pixels() const override { return hasPicture_ ? &picture_ : nullptr; }

private:
    void Work();
    bool WantsMore() const;  // under mutex_
    void Present();
    void Upload();
    void DropTexture();

    const std::string location_;
    std::shared_ptr<FilmSoundFeed> sound_;

    // Shared with the decode thread, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    VideoState sharedState_ = VideoState::Preparing;
    VideoInfo sharedInfo_;
    std::string sharedError_;
    std::deque<FfmpegFilmReader::Picture> pictures_;
    bool decodedToEnd_ = false;
    std::optional<double> seekTo_;
    std::uint64_t generation_ = 0;

    // Main thread only.
    VideoState state_ = VideoState::Preparing;
    VideoInfo info_;
    std::string error_;
    double clock_ = 0.0;
    bool playing_ = false;
    bool ended_ = false;
    Image picture_;
    bool hasPicture_ = false;
    bool released_ = false;
    TextureInfo texture_;
    int textureGeneration_ = 0;

    std::thread worker_;  // last: it starts once everything above exists
};

}  // namespace engine
