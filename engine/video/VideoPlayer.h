#pragma once
// VideoPlayer: plays one film at a time from a file address, like AudioSource plays clips. The
// film opens through the installed decoder (VideoEngine); its clock is the frame loop's real
// time, so it plays on while the game's time scale is 0. Its sound plays in the mixer group
// `audioGroup`.
//
// SetUrl takes an absolute path (or URL) or one relative to Resources::StreamingAssetsPath().
// Prepare starts opening (Play does too): state() is Preparing until the film is known, then
// Ready, or Failed for a missing or unreadable file (logged once, naming the file). Play asked for
// while preparing starts the film once it is ready. At the end the film stops on its last frame
// and loopPointReached is raised once; Play then starts it again from the beginning.
//
// Layout fields: "url", "audioGroup" ("sfx", "music", "menu_music", "ui"), "playOnAwake".
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Notifier.h"
#include "engine/video/VideoState.h"
#include "engine/video/VideoStream.h"

namespace engine {

class VideoPlayer : public Component {
public:
    std::string audioGroup = "sfx";
    bool playOnAwake = false;
    Notifier<> loopPointReached;

    ~VideoPlayer() override;

    // Drops the film open now (if any): the state goes back to Empty.
    void SetUrl(std::string url);
    const std::string& url() const { return url_; }
    // Where SetUrl's address leads (the streaming-assets folder joined in for a relative one).
    std::string location() const;

    void Prepare();
    bool isPrepared() const { return state_ == VideoState::Ready; }
    VideoState state() const { return state_; }

    void Play();
    void Pause();
    // Back to frame 0, not playing (the film stays prepared).
    void Stop();
    // Playing, or asked to play while the film prepares.
    bool isPlaying() const;

    // 0 until prepared.
    std::int64_t frameCount() const;
    // The frame on show: time × frame rate, at most the last one.
    std::int64_t frame() const;
    // A seek: to the start of `frame` (clamped to the film).
    void SetFrame(std::int64_t frame);
    double time() const;
    // The film's length in seconds (0 until prepared).
    double length() const;
    double frameRate() const;

    void ReleaseTexture();
    TextureId texture() const;
    // The texture with its size (VideoImage draws it).
    TextureInfo textureInfo() const;
    // The picture's pixels where the decoder has them on the CPU (null otherwise).
    const Image* pixels() const;
    // The film's picture size (0 until prepared).
    int width() const;
    int height() const;

    void Fields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;
    // A hidden player's film stops where it is (its clock would stand still under its sound).
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Open();
    // Takes the stream's news: readiness, failure, the end.
    void Refresh();

    std::string url_;
    std::unique_ptr<VideoStream> stream_;
    VideoState state_ = VideoState::Empty;
    bool wantPlay_ = false;
    bool endNotified_ = false;
    std::int64_t pendingFrame_ = -1;
};

}  // namespace engine
