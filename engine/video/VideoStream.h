#pragma once
// One opened film, as a decoder gives it to a VideoPlayer. Everything is called on the main
// thread; a stream that decodes elsewhere keeps that to itself.
//
// The player calls Poll once a frame: it answers Preparing until the film is known, then Ready
// (info() filled in) or Failed (error() says why). Play, Pause and Seek act from then on; Advance
// moves the film's clock by the frame's real time while it plays (a stream that keeps its own
// clock, such as the browser's, may ignore it and report its own time). At the end the stream
// stops by itself with time() == info().seconds and ended() set, until the next Seek.
#include <string>

#include "engine/audio/AudioGroup.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoInfo.h"
#include "engine/video/VideoState.h"

namespace engine {

class VideoStream {
public:
    virtual ~VideoStream() = default;

    virtual VideoState Poll() = 0;
    virtual const VideoInfo& info() const = 0;
    // Why the stream failed (empty otherwise): names the file.
    virtual std::string error() const = 0;

    virtual void Play() = 0;
    virtual void Pause() = 0;
    // To a time in seconds (clamped to the film); clears ended().
    virtual void Seek(double seconds) = 0;
    virtual void Advance(double seconds) = 0;
    virtual double time() const = 0;
    virtual bool playing() const = 0;
    virtual bool ended() const = 0;

    // The mixer group the film's sound plays in (the player passes its audioGroup on).
    virtual void SetAudioGroup(AudioGroup group) = 0;

    // The picture at the current time (none before the first one, after ReleasePicture, or from
    // a stream that decodes no pictures).
    virtual TextureInfo texture() const = 0;
    // Frees the picture's texture; the next picture shown makes a new one.
    virtual void ReleasePicture() = 0;
    // The current picture's pixels where the stream has them on the CPU (tests read them);
    // null otherwise.
    virtual const Image* pixels() const { return nullptr; }
};

}  // namespace engine
