#pragma once
// Reads a film in order with FFmpeg's libraries: pictures as RGBA images and sound as stereo float
// samples at kSoundRate, each with its time from the film's first picture. Synchronous: the
// desktop stream runs it on its decode thread. Not thread-safe; one reader per film.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/video/VideoInfo.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

namespace engine {

class FfmpegFilmReader {
public:
    static constexpr int kSoundRate = 48000;

    struct Picture {
        double time = 0.0;
        Image image;
    };
    struct Sound {
        double time = 0.0;
        std::vector<float> samples;  // interleaved stereo
    };
    enum class Item { Picture, Sound, End };

    FfmpegFilmReader();
    ~FfmpegFilmReader();
    FfmpegFilmReader(const FfmpegFilmReader&) = delete;
    FfmpegFilmReader& operator=(const FfmpegFilmReader&) = delete;

    // nullopt with `error` set when the file is missing, damaged or has no pictures.
    std::optional<VideoInfo> Open(const std::filesystem::path& file, std::string* error);
    // The next items start at `seconds` (earlier pictures and sound are decoded and dropped).
    void Seek(double seconds);
    // Decodes up to the next picture or piece of sound; End at the film's end (or where a damaged
    // film stops being readable).
    Item Next(Picture& picture, Sound& sound);

private:
    bool OpenDecoder(int stream, AVCodecContext** context);
    bool ConvertPicture(Picture& picture);
    bool ConvertSound(Sound& sound);
    double TimeOf(std::int64_t timestamp, int stream) const;
    void Close();

    AVFormatContext* format_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    SwsContext* scaler_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    int videoStream_ = -1;
    int audioStream_ = -1;
    double origin_ = 0.0;  // the first picture's time in the container
    double fps_ = 25.0;
    double target_ = 0.0;  // items before this are dropped (after a seek)
    bool draining_ = false;
};

}  // namespace engine
