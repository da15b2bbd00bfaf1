/*
 * Stands in for playback by moving a clock over the film's probed length. The first poll does the
 * reading, blocking while it does, and later polls return the stored result. Reaching the end
 * stops the clock until a seek clears the end.
 */
#include "engine/video/HeadlessVideoStream.h"

#include <algorithm>

#ifdef VELMORA_VIDEO_FFMPEG
#include "engine/video/VideoProbe.h"
#endif

namespace engine {

VideoState HeadlessVideoStream::Poll() {
    if (!polled_) {
        polled_ = true;
#ifdef VELMORA_VIDEO_FFMPEG
        std::string why;
        if (auto info = VideoProbe::Read(location_, &why)) {
            info_ = *info;
            info_.hasSound = false;  // nothing is heard headless
            state_ = VideoState::Ready;
        } else {
            error_ = location_ + ": " + why;
            state_ = VideoState::Failed;
        }
#else
        error_ = location_ + ": this build has no headless video reader";
        state_ = VideoState::Failed;
#endif
        // The outcome is already stored, but callers see it only from the second poll on.
        return VideoState::Preparing;
    }
    return state_;
}

void HeadlessVideoStream::Play() {
    if (state_ != VideoState::Ready) return;
    // A film at its end stays stopped; seek first to play it again.
    playing_ = !ended_;
}

void HeadlessVideoStream::Seek(double seconds) {
    // The length is 0 until the first poll has read the file, so an earlier seek lands on 0.
    time_ = std::clamp(seconds, 0.0, info_.seconds);
    ended_ = false;
}

void HeadlessVideoStream::Advance(double seconds) {
    if (!playing_ || seconds <= 0.0) return;
    time_ += seconds;
    if (time_ >= info_.seconds) {
        time_ = info_.seconds;
        playing_ = false;
        ended_ = true;
    }
}

}  // namespace engine
