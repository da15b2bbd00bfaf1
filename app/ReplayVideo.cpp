/*
 * Records the drawn frames of a replay through a pipe into an ffmpeg process and, at the end, runs
 * ffmpeg again to burn in subtitles. Frame() works one frame behind: it asks for a capture in one
 * frame and reads the pixels in the next, starting the encoder when the first image gives the
 * size. The first problem is kept in problem_, which stops further capturing and is what Finish()
 * returns. Finish() must close the pipe before it waits for the encoder, and only then can the
 * second pass read the plain video from the temporary folder.
 */
#include "app/ReplayVideo.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/async/FrameLoop.h"
#include "engine/async/Time.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlRenderBackend.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderPipeline.h"

extern char** environ;

namespace velmora {
namespace {

constexpr int kFramesPerVideoFrame = 2;  // 60 frames of play a second, 30 in the video
constexpr double kVideoFps = 30.0;
constexpr double kPlayFps = 60.0;
constexpr double kShownSeconds = 3.0;

// Starts a program found through PATH and returns its process id, or -1 when it could not be
// started. The argument array points into `argv`'s own strings and must end with a null pointer.
pid_t Spawn(const std::vector<std::string>& argv, int stdinFd) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate made as descriptor 0 does not inherit close-on-exec, so the child keeps it
    // while the original pipe ends close. With a negative stdinFd the child shares this process's
    // standard input.
    if (stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
    pid_t pid = -1;
    const int started = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
}

// Blocks until the child ends and returns its exit code; a child killed by a signal gives -1, so
// callers need only compare with 0.
int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Rounds to the nearest millisecond first and splits afterwards, so a carry reaches every field:
// 3661.5 s is 3661500 ms and gives 01:01:01,500.
std::string SrtTime(double seconds) {
    const long ms = static_cast<long>(seconds * 1000.0 + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld,%03ld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                  ms % 1000);
    return text;
}

// "d 1 702 finishedWithinTimeLimit 0" -> "702 finishedWithinTimeLimit: wrong"
std::string Shown(const std::string& note) {
    std::istringstream in(note);
    std::string kind, level, what, name, value, possible;
    in >> kind >> level >> what;
    // A note that is too short or of another kind falls through and is shown unchanged. The level
    // number is read only to step past it.
    if (kind == "d" && in >> name >> value)
        return "recipe " + what + " " + name + ": " + (value == "1" ? "right" : "wrong");
    if (kind == "s" && in >> value >> possible) return "stars " + what + ": " + value + "/" + possible;
    return note;
}

}  // namespace

ReplayVideo::ReplayVideo(std::string file) : file_(std::move(file)) {}

ReplayVideo::~ReplayVideo() {
    if (callback_) engine::FrameLoop::Remove(callback_);
    // Closing the pipe is what tells the encoder its input has ended; waiting first would block
    // forever. The folder is removed last, when the encoder no longer writes to it.
    if (pipe_ >= 0) close(pipe_);
    if (encoder_ > 0) Wait(encoder_);
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

void ReplayVideo::Start() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-video-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) {
        problem_ = "cannot make a temporary folder";
        return;
    }
    folder_ = pattern;
    std::signal(SIGPIPE, SIG_IGN);  // an encoder that stopped is an error return, not the end
    callback_ = engine::FrameLoop::Add(engine::FramePhase::EarlyUpdate, [this] { Frame(); });
}

bool ReplayVideo::Open(int width, int height) {
    int fds[2];
    // Close-on-exec: the encoder must not hold the writing end itself, or it never sees the end.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    width_ = width;
    height_ = height;
    // Raw video has no header, so size, pixel format and rate must be given as arguments and stay
    // fixed for the whole stream.
    encoder_ = Spawn({"ffmpeg",
                      "-hide_banner",
                      "-loglevel",
                      "error",
                      "-y",
                      "-f",
                      "rawvideo",
                      "-pix_fmt",
                      "rgba",
                      "-s",
                      std::to_string(width) + "x" + std::to_string(height),
                      "-r",
                      "30",
                      "-i",
                      "-",
                      "-c:v",
                      "libx264",
                      "-preset",
                      "veryfast",
                      "-crf",
                      "20",
                      "-pix_fmt",
                      "yuv420p",
                      folder_ + "/plain.mp4"},
                     fds[0]);
    // The encoder has its own copy of the reading end. If this one stayed open, a write after the
    // encoder had died would not fail, and would block once the pipe was full.
    close(fds[0]);
    if (encoder_ < 0) {
        close(fds[1]);
        return false;
    }
    pipe_ = fds[1];
    return true;
}

void ReplayVideo::Frame() {
    if (!problem_.empty()) return;
    auto* backend = dynamic_cast<engine::SdlRenderBackend*>(&engine::RenderPipeline::Backend());
    if (!backend) {
        problem_ = "no frames are drawn (use --offscreen)";
        return;
    }
    const long frame = engine::Time::frameCount();
    // The frame captured last time was drawn at the end of the previous frame.
    if (firstFrame_ >= 0 && (frame - 1 - firstFrame_) % kFramesPerVideoFrame == 0) {
        const auto image = backend->ReadPixels({});
        if (image && !image->empty()) {
            if (pipe_ < 0 && !Open(image->width, image->height)) {
                problem_ = "cannot start ffmpeg";
                return;
            }
            // An image of another size, as after a window resize, is skipped: its bytes would
            // shift every later frame in the raw stream.
            if (image->width == width_ && image->height == height_) {
                const auto* data = reinterpret_cast<const char*>(image->rgba.data());
                std::size_t left = image->rgba.size();
                // One write may take only part of the image, so the loop goes on from where it
                // stopped. It blocks while the pipe is full, which holds the replay to the
                // encoder's pace.
                while (left > 0) {
                    const ssize_t n = write(pipe_, data, left);
                    if (n <= 0) {
                        problem_ = "ffmpeg stopped taking frames";
                        return;
                    }
                    data += n;
                    left -= static_cast<std::size_t>(n);
                }
                ++written_;
            }
        }
    }
    if (firstFrame_ < 0) firstFrame_ = frame;
    if ((frame - firstFrame_) % kFramesPerVideoFrame == 0) engine::SdlBackend::CaptureNextFrame();
}

std::string ReplayVideo::Finish(const std::vector<DecisionNotes::Note>& notes) {
    // The handles are reset as they are released, so the destructor does not close or wait a
    // second time.
    if (callback_) engine::FrameLoop::Remove(callback_);
    callback_ = 0;
    if (pipe_ >= 0) close(pipe_);
    pipe_ = -1;
    const int encoded = encoder_ > 0 ? Wait(encoder_) : -1;
    encoder_ = -1;
    if (!problem_.empty()) return problem_;
    if (encoded != 0 || written_ == 0) return "ffmpeg could not encode the frames";

    // The decisions as subtitles: each from its frame for a few seconds, the latest four at once.
    std::ofstream srt(folder_ + "/notes.srt");
    int index = 0;
    // Each note makes one cue, which ends when the next note begins or after three seconds. With
    // notes at 1 s and 2 s, the first cue runs from 1 to 2 and the second from 2 to 5, showing
    // both texts.
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double from = static_cast<double>(notes[i].frame - firstFrame_) / kPlayFps;
        std::string text;
        // Goes back at most three notes and keeps those less than 180 frames older than note i.
        // For i = 5 the candidates are 2 to 5, oldest first.
        for (std::size_t k = i >= 3 ? i - 3 : 0; k <= i; ++k)
            if (notes[k].frame - notes[i].frame > -kShownSeconds * kPlayFps)
                text += Shown(notes[k].text) + "\n";
        const double until = i + 1 < notes.size()
                                 ? std::min(from + kShownSeconds,
                                            static_cast<double>(notes[i + 1].frame - firstFrame_) / kPlayFps)
                                 : from + kShownSeconds;
        // Notes made in the same frame would give cues of no length; only the last of them gets a
        // cue, and its text carries the ones just before it.
        if (until <= from) continue;
        srt << ++index << "\n" << SrtTime(from) << " --> " << SrtTime(until) << "\n" << text << "\n";
    }
    // Flushes the subtitles to disk before the second ffmpeg process opens the file.
    srt.close();
    (void)kVideoFps;
    const pid_t burn =
        Spawn({"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", folder_ + "/plain.mp4", "-vf",
               "subtitles=" + folder_ +
                   "/notes.srt:force_style='Alignment=7,FontSize=12,Outline=1,MarginL=8,MarginV=8'",
               "-c:v", "libx264", "-preset", "veryfast", "-crf", "20", file_},
              -1);
    if (burn < 0 || Wait(burn) != 0) return "ffmpeg could not write " + file_;
    engine::Log::Info("Replay video: " + file_ + " (" + std::to_string(written_) + " frames, " +
                      std::to_string(notes.size()) + " decisions shown)");
    return "";
}

}  // namespace velmora
