#pragma once
// A replay as a video (--video FILE.mp4): every second frame drawn is read back and piped, raw,
// to ffmpeg (started without a shell, its arguments as they are), which encodes 30 frames per
// second of play; at the end a second ffmpeg pass burns in the decisions as they were made
// (DecisionNotes), the latest few shown for a few seconds in the top right corner. Desktop only.
#include <sys/types.h>

#include <string>
#include <vector>

#include "app/DecisionNotes.h"

namespace velmora {

class ReplayVideo {
public:
    explicit ReplayVideo(std::string file);
    ~ReplayVideo();
    ReplayVideo(const ReplayVideo&) = delete;
    ReplayVideo& operator=(const ReplayVideo&) = delete;

    // Adds the frame callback (after the first scene is loaded).
    void Start();
    // Ends the encoding and burns in `notes`. Empty when the video was written, else why not.
    std::string Finish(const std::vector<DecisionNotes::Note>& notes);

private:
    void Frame();
    bool Open(int width, int height);

    std::string file_;
    std::string folder_;
    pid_t encoder_ = -1;
    int pipe_ = -1;
    int width_ = 0;
    int height_ = 0;
    long firstFrame_ = -1;
    long written_ = 0;
    int callback_ = 0;
    std::string problem_;
};

}  // namespace velmora
