/*
 * Turns play, pause and seek requests into calls on a stream that may not be ready yet. Wishes
 * made early are kept (wantPlay_, pendingFrame_) and carried out when a poll first reports Ready.
 * Each update moves the stream's clock and then polls it, and that poll is also where failure and
 * the end are noticed. Getters answer with zero or empty values until the film is ready.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/async/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/video/VideoEngine.h"

namespace engine {

VideoPlayer::~VideoPlayer() = default;

// Nothing is opened here; that waits for Prepare or Play. Wishes meant for the old film are
// dropped with it.
void VideoPlayer::SetUrl(std::string url) {
    url_ = std::move(url);
    stream_.reset();
    state_ = VideoState::Empty;
    wantPlay_ = false;
    endNotified_ = false;
    pendingFrame_ = -1;
}

std::string VideoPlayer::location() const {
    if (url_.empty()) return {};
    // Addresses with a scheme, and blob: ones, which have no "://", pass through untouched;
    // treated as paths they would be joined to the assets folder.
    if (url_.find("://") != std::string::npos || url_.starts_with("blob:")) return url_;
    std::filesystem::path path(url_);
    if (path.is_absolute()) return url_;
    return (Resources::StreamingAssetsPath() / path).string();
}

void VideoPlayer::Open() {
    // Only an Empty player opens, so repeated calls are harmless and a failed film is not retried
    // until SetUrl.
    if (state_ != VideoState::Empty) return;
    if (url_.empty()) {
        Log::Error("VideoPlayer " + name() + ": no film to open (the address is empty)");
        state_ = VideoState::Failed;
        return;
    }
    stream_ = VideoEngine::Decoder().Open(location());
    // The group name is read only here, so a later change of audioGroup counts from the next
    // opening; an unknown name falls back to SFX.
    stream_->SetAudioGroup(AudioGroupFromName(audioGroup).value_or(AudioGroup::SFX));
    state_ = VideoState::Preparing;
    Refresh();
}

void VideoPlayer::Refresh() {
    if (!stream_) return;
    VideoState was = state_;
    // state_ is updated before the steps below because SetFrame tests it and would otherwise only
    // store the frame again.
    state_ = stream_->Poll();
    if (state_ == VideoState::Failed) {
        if (was != VideoState::Failed) Log::Error("VideoPlayer: cannot play the film " + stream_->error());
        wantPlay_ = false;
        return;
    }
    if (state_ != VideoState::Ready) return;
    if (was != VideoState::Ready) {
        // The seek comes before Play so that the film starts at the requested frame.
        if (pendingFrame_ >= 0) SetFrame(pendingFrame_);
        pendingFrame_ = -1;
        if (wantPlay_) stream_->Play();
    }
    if (stream_->ended() && !endNotified_) {
        // The flag is set before the listeners run: one that calls Play rewinds the film and
        // clears it, and that must stand so the next end is reported too. Nothing reads the stream
        // afterwards, so a listener may also change the film.
        endNotified_ = true;
        wantPlay_ = false;
        loopPointReached.Invoke();
    }
}

void VideoPlayer::Prepare() {
    Open();
}

void VideoPlayer::Play() {
    // Set before Open, whose first poll may already report Ready and looks at this wish.
    wantPlay_ = true;
    if (state_ == VideoState::Empty) Open();
    if (state_ != VideoState::Ready) return;
    if (stream_->ended()) {
        stream_->Seek(0.0);
        endNotified_ = false;
    }
    stream_->Play();
}

void VideoPlayer::Pause() {
    wantPlay_ = false;
    if (state_ == VideoState::Ready) stream_->Pause();
}

void VideoPlayer::Stop() {
    wantPlay_ = false;
    // Stopping while the film prepares also forgets the requested frame, so it opens at the
    // beginning.
    pendingFrame_ = -1;
    if (state_ != VideoState::Ready) return;
    stream_->Pause();
    stream_->Seek(0.0);
    endNotified_ = false;
}

bool VideoPlayer::isPlaying() const {
    if (state_ == VideoState::Ready) return stream_->playing();
    return wantPlay_ && state_ == VideoState::Preparing;
}

std::int64_t VideoPlayer::frameCount() const {
    return isPrepared() ? stream_->info().frames : 0;
}

std::int64_t VideoPlayer::frame() const {
    if (!isPrepared()) return 0;
    const auto& info = stream_->info();
    // A hair of slack: a time that is a whole number of frames, after a seek, is that frame.
    auto at = static_cast<std::int64_t>(std::floor(stream_->time() * info.fps + 1e-6));
    // At the very end the time equals the length: 10 s at 25 frames per second gives 250, one past
    // the last frame, so 249 is returned.
    return std::clamp<std::int64_t>(at, 0, std::max<std::int64_t>(info.frames - 1, 0));
}

void VideoPlayer::SetFrame(std::int64_t frame) {
    if (!isPrepared()) {
        // Like a film that is still opening: the seek applies once it is ready.
        pendingFrame_ = frame;
        return;
    }
    const auto& info = stream_->info();
    frame = std::clamp<std::int64_t>(frame, 0, std::max<std::int64_t>(info.frames - 1, 0));
    // At 25 frames per second, frame 50 seeks to 2.0 s, and frame() gives 50 back.
    stream_->Seek(static_cast<double>(frame) / info.fps);
    endNotified_ = false;
}

double VideoPlayer::time() const {
    return isPrepared() ? stream_->time() : 0.0;
}

double VideoPlayer::length() const {
    return isPrepared() ? stream_->info().seconds : 0.0;
}

double VideoPlayer::frameRate() const {
    return isPrepared() ? stream_->info().fps : 0.0;
}

int VideoPlayer::width() const {
    return isPrepared() ? stream_->info().width : 0;
}

int VideoPlayer::height() const {
    return isPrepared() ? stream_->info().height : 0;
}

void VideoPlayer::ReleaseTexture() {
    if (stream_) stream_->ReleasePicture();
}

TextureId VideoPlayer::texture() const {
    return textureInfo().id;
}

TextureInfo VideoPlayer::textureInfo() const {
    return isPrepared() ? stream_->texture() : TextureInfo{};
}

const Image* VideoPlayer::pixels() const {
    return isPrepared() ? stream_->pixels() : nullptr;
}

void VideoPlayer::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("url", url_);
    visitor.Field("audioGroup", audioGroup);
    visitor.Field("playOnAwake", playOnAwake);
}

void VideoPlayer::Awake() {
    // An empty address is passed over here, since Play would log an error and leave the player
    // Failed.
    if (playOnAwake && !url_.empty()) Play();
}

void VideoPlayer::Update() {
    if (!stream_) return;
    // The clock moves before the poll, so the picture shown and the end reported belong to this
    // frame's time.
    if (state_ == VideoState::Ready) stream_->Advance(Time::unscaledDeltaTime());
    Refresh();
}

void VideoPlayer::OnDisable() {
    // This also withdraws a play request made while preparing; enabling the player again does not
    // resume the film.
    Pause();
}

void VideoPlayer::OnDestroy() {
    stream_.reset();
}

}  // namespace engine
