/*
 * Runs a film on two threads that meet at one mutex: the worker opens the file, then decodes
 * pictures into a queue and sound into the feed, while the main thread polls, moves the clock and
 * turns due pictures into textures. Poll copies the opening result into main-thread fields, so the
 * getters need no lock. Each seek raises a generation number, by which the worker recognises items
 * decoded for the old position. Where both locks are needed, the stream's is taken before the
 * feed's.
 */
#include "engine/video/FfmpegVideoStream.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/AudioEngine.h"
#include "engine/render/RenderPipeline.h"

namespace engine {

// The thread starts inside the initialiser list, so whatever Work touches must be declared before
// worker_.
FfmpegVideoStream::FfmpegVideoStream(std::string location)
    : location_(std::move(location)),
      sound_(std::make_shared<FilmSoundFeed>(FfmpegFilmReader::kSoundRate)),
      worker_([this] { Work(); }) {}

FfmpegVideoStream::~FfmpegVideoStream() {
    {
        // Setting the flag under the lock keeps the worker from missing it between testing its
        // condition and going to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // The worker uses the queue, the feed and the mutex, so it must have finished before any
    // member is destroyed; a thread that already returned after a failed opening still has to be
    // joined.
    worker_.join();
    AudioEngine::RemoveFeed(sound_.get());
    DropTexture();
}

bool FfmpegVideoStream::WantsMore() const {
    if (decodedToEnd_) return false;
    if (pictures_.size() >= kPicturesAhead) return false;
    double sound = sound_->buffered();
    return sound < kSoundAhead || (pictures_.empty() && sound < kSoundAheadMax);
}

void FfmpegVideoStream::Work() {
    FfmpegFilmReader reader;
    std::string why;
    // Opening runs without the lock, so Poll never waits for the disk; only the result is
    // published under it.
    auto opened = reader.Open(location_, &why);
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        if (!opened) {
            sharedState_ = VideoState::Failed;
            sharedError_ = location_ + ": " + why;
            return;
        }
        sharedInfo_ = *opened;
        sharedState_ = VideoState::Ready;
    }
    FfmpegFilmReader::Picture picture;
    FfmpegFilmReader::Sound sound;
    while (true) {
        std::optional<double> seek;
        {
            std::unique_lock lock(mutex_);
            // The main thread wakes it every frame; the time-out only covers sound played while
            // no frame ran (a device fed from its own thread).
            while (!stop_ && !seekTo_ && !WantsMore()) wake_.wait_for(lock, std::chrono::milliseconds(50));
            if (stop_) return;
            // The seek and its generation are taken under the same lock, so the number always
            // belongs to the position the reader is about to decode from.
            seek = seekTo_;
            seekTo_.reset();
            generation = generation_;
        }
        if (seek) reader.Seek(*seek);
        // Decoding is the slow step and runs unlocked; the main thread may seek meanwhile, which
        // the generation test below catches.
        auto item = reader.Next(picture, sound);
        std::lock_guard lock(mutex_);
        if (generation != generation_) continue;  // a seek came while it decoded: not wanted
        switch (item) {
            case FfmpegFilmReader::Item::Picture:
                pictures_.push_back(std::move(picture));
                // A moved-from picture has unspecified contents, so the reader gets a fresh one
                // for the next call.
                picture = {};
                break;
            case FfmpegFilmReader::Item::Sound:
                sound_->Push(sound.time, std::move(sound.samples));
                sound = {};
                break;
            case FfmpegFilmReader::Item::End:
                // This puts the worker to sleep instead of ending it, because a later seek clears
                // the flag and decoding resumes.
                decodedToEnd_ = true;
                break;
        }
    }
}

VideoState FfmpegVideoStream::Poll() {
    if (state_ == VideoState::Preparing) {
        std::lock_guard lock(mutex_);
        state_ = sharedState_;
        info_ = sharedInfo_;
        error_ = sharedError_;
        // The feed joins the mixer once, on the single poll that leaves Preparing.
        if (state_ == VideoState::Ready && info_.hasSound) AudioEngine::AddFeed(sound_);
    }
    if (state_ == VideoState::Ready) Present();
    return state_;
}

void FfmpegVideoStream::Play() {
    if (state_ != VideoState::Ready || ended_) return;
    playing_ = true;
    released_ = false;
    // A picture that came due while the texture was released was kept on the CPU only, so it is
    // uploaded now.
    if (hasPicture_ && !texture_.id) Upload();
    sound_->SetClock(clock_, true);
}

void FfmpegVideoStream::Pause() {
    playing_ = false;
    sound_->SetClock(clock_, false);
}

void FfmpegVideoStream::Seek(double seconds) {
    if (state_ != VideoState::Ready) return;
    clock_ = std::clamp(seconds, 0.0, info_.seconds);
    ended_ = false;
    {
        std::lock_guard lock(mutex_);
        seekTo_ = clock_;
        // Queue, feed and end flag are reset in the same locked step as the new generation, so
        // nothing from the old position can slip in behind the clearing.
        ++generation_;
        pictures_.clear();
        decodedToEnd_ = false;
        sound_->Clear();
    }
    wake_.notify_one();
    sound_->SetClock(clock_, playing_);
}

void FfmpegVideoStream::Advance(double seconds) {
    if (!playing_ || seconds <= 0.0) return;
    clock_ += seconds;
    if (clock_ >= info_.seconds) {
        clock_ = info_.seconds;
        playing_ = false;
        ended_ = true;
    }
    sound_->SetClock(clock_, playing_);
}

void FfmpegVideoStream::Present() {
    bool fresh = false;
    {
        std::lock_guard lock(mutex_);
        // The latest picture that is due; at the end, the last one.
        while (!pictures_.empty() && (pictures_.front().time <= clock_ + 1e-6 || ended_)) {
            // Overdue pictures are skipped, not shown one by one: with the clock at 1.00 and
            // pictures at 0.92, 0.96 and 1.04 waiting, 0.96 is kept and 1.04 stays queued.
            picture_ = std::move(pictures_.front().image);
            pictures_.pop_front();
            fresh = true;
        }
    }
    // Taking pictures makes room in the queue, and the mixer may have used up sound, so the worker
    // checks again whether it wants more.
    wake_.notify_one();
    if (!fresh) return;
    hasPicture_ = true;
    if (!released_) Upload();
}

void FfmpegVideoStream::Upload() {
    DropTexture();
    texture_ = RenderPipeline::Backend().Textures().CreateTexture(picture_);
    // Remembered so that DropTexture never hands this id to a backend created later.
    textureGeneration_ = RenderPipeline::backendGeneration();
}

void FfmpegVideoStream::DropTexture() {
    // A texture of a backend that has gone went with it.
    if (texture_.id && textureGeneration_ == RenderPipeline::backendGeneration())
        RenderPipeline::Backend().Textures().ReleaseTexture(texture_.id);
    texture_ = {};
}

void FfmpegVideoStream::ReleasePicture() {
    // Stays set until Play, so pictures that come due meanwhile are kept for pixels() without
    // making a texture.
    released_ = true;
    DropTexture();
    picture_ = {};
    hasPicture_ = false;
}

void FfmpegVideoStream::SetAudioGroup(AudioGroup group) {
    sound_->SetGroup(group);
}

}  // namespace engine
