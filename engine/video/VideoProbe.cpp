/*
 * Reads a film's size, length and rate with libavformat, without decoding it for playback. A file
 * is opened, its streams are examined, and the description is worked out from the container's
 * figures, with fallbacks where some are absent. Failures return no value and put a short reason
 * in the caller's string if one was given.
 */
#include "engine/video/VideoProbe.h"

#include <cmath>
#include <system_error>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace engine {
namespace {

// Closes the input on every way out of Read. A failed avformat_open_input leaves the pointer null,
// so nothing is closed then.
struct InputCloser {
    AVFormatContext* context = nullptr;
    ~InputCloser() {
        if (context) avformat_close_input(&context);
    }
};

std::optional<VideoInfo> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

}  // namespace

std::string VideoProbe::ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void VideoProbe::QuietLibraries() {
    // The static's initialiser runs once, even with several threads calling; the log level it sets
    // holds for the whole process.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
}

std::optional<VideoInfo> VideoProbe::Read(const std::filesystem::path& file, std::string* error) {
    QuietLibraries();
    std::error_code ec;
    // The error_code form reports trouble such as a denied folder as "no such file" instead of
    // throwing.
    if (!std::filesystem::is_regular_file(file, ec)) return Fail(error, "no such file");
    InputCloser input;
    if (int rc = avformat_open_input(&input.context, file.c_str(), nullptr, nullptr); rc < 0)
        return Fail(error, "not a film (" + ErrorText(rc) + ")");
    // Some formats carry too little in their header, so the library reads some packets to fill in
    // the stream details Describe needs.
    if (int rc = avformat_find_stream_info(input.context, nullptr); rc < 0)
        return Fail(error, "unreadable (" + ErrorText(rc) + ")");
    return Describe(input.context, error);
}

// The context stays the caller's to close, and its stream information must have been found
// already.
std::optional<VideoInfo> VideoProbe::Describe(AVFormatContext* input, std::string* error) {
    int index = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) return Fail(error, "no video stream");
    AVStream* stream = input->streams[index];

    VideoInfo info;
    info.width = stream->codecpar->width;
    info.height = stream->codecpar->height;
    AVRational rate = av_guess_frame_rate(input, stream, nullptr);
    info.fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
    // Stream durations count in time_base units: 250000 at 1/25000 is 10 s. The container's own
    // duration, in AV_TIME_BASE units, serves when the stream has none.
    if (stream->duration > 0)
        info.seconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    else if (input->duration > 0)
        info.seconds = static_cast<double>(input->duration) / AV_TIME_BASE;
    // Without a stored count it is estimated: 10 s at 29.97 gives 299.7, rounded to 300.
    info.frames = stream->nb_frames > 0 ? stream->nb_frames
                                        : static_cast<std::int64_t>(std::llround(info.seconds * info.fps));
    // With no usable rate, a stored count still gives one: 300 frames in 12 s is 25. Without that
    // count frames is 0 too, and the check below rejects the film.
    if (info.fps <= 0.0 && info.seconds > 0.0) info.fps = static_cast<double>(info.frames) / info.seconds;
    info.hasSound = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    if (info.width <= 0 || info.height <= 0 || info.frames <= 0 || info.fps <= 0.0)
        return Fail(error, "no pictures in its video stream");
    return info;
}

}  // namespace engine
