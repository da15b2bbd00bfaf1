/*
 * Pulls packets from a container, feeds them to a picture decoder and an optional sound decoder,
 * and converts what comes out. Open has to succeed first: it sets up the decoders, the converters
 * and origin_, the zero of all times. Next then drives the loop, passing decoded frames to
 * ConvertPicture or ConvertSound, which measure them against target_ and may reject them. Seek
 * moves target_ and clears the decoders.
 */
#include "engine/video/FfmpegFilmReader.h"

#include <algorithm>
#include <cmath>
#include <system_error>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "engine/video/VideoProbe.h"

namespace engine {

FfmpegFilmReader::FfmpegFilmReader() = default;

FfmpegFilmReader::~FfmpegFilmReader() {
    Close();
}

// Each handle is tested and left null, so this can run on a reader that is half open, closed or
// never opened. sws_freeContext takes its pointer by value, hence the clearing by hand.
void FfmpegFilmReader::Close() {
    if (scaler_) sws_freeContext(scaler_);
    scaler_ = nullptr;
    if (resampler_) swr_free(&resampler_);
    if (video_) avcodec_free_context(&video_);
    if (audio_) avcodec_free_context(&audio_);
    if (frame_) av_frame_free(&frame_);
    if (packet_) av_packet_free(&packet_);
    if (format_) avformat_close_input(&format_);
}

// On failure an allocated context stays in *context for the caller to free: Open does so through
// Close for pictures and directly for sound.
bool FfmpegFilmReader::OpenDecoder(int stream, AVCodecContext** context) {
    const AVCodecParameters* parameters = format_->streams[stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) return false;
    *context = avcodec_alloc_context3(codec);
    if (!*context || avcodec_parameters_to_context(*context, parameters) < 0) return false;
    // One thread of our own already keeps decoding off the frame.
    (*context)->thread_count = 1;
    (*context)->pkt_timebase = format_->streams[stream]->time_base;
    return avcodec_open2(*context, codec, nullptr) >= 0;
}

std::optional<VideoInfo> FfmpegFilmReader::Open(const std::filesystem::path& file, std::string* error) {
    VideoProbe::QuietLibraries();
    Close();
    auto fail = [&](std::string why) -> std::optional<VideoInfo> {
        if (error) *error = std::move(why);
        Close();
        return std::nullopt;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return fail("no such file");
    if (int rc = avformat_open_input(&format_, file.c_str(), nullptr, nullptr); rc < 0) {
        format_ = nullptr;
        return fail("not a film (" + VideoProbe::ErrorText(rc) + ")");
    }
    if (int rc = avformat_find_stream_info(format_, nullptr); rc < 0)
        return fail("unreadable (" + VideoProbe::ErrorText(rc) + ")");
    auto info = VideoProbe::Describe(format_, error);
    if (!info) return fail(error ? *error : std::string("no video stream"));

    videoStream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (!OpenDecoder(videoStream_, &video_)) return fail("its pictures cannot be decoded");
    fps_ = info->fps;
    const AVStream* vs = format_->streams[videoStream_];
    // A start_time of 500 in a time base of 1/1000 puts the first picture at 0.5 s.
    origin_ =
        vs->start_time != AV_NOPTS_VALUE ? static_cast<double>(vs->start_time) * av_q2d(vs->time_base) : 0.0;
    scaler_ = sws_getContext(video_->width, video_->height, video_->pix_fmt, video_->width, video_->height,
                             AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) return fail("its pictures cannot be converted");

    audioStream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audioStream_ >= 0) {
        // A sound track that cannot be decoded leaves a silent film, not a failed one.
        AVChannelLayout stereo;
        av_channel_layout_default(&stereo, 2);
        if (!OpenDecoder(audioStream_, &audio_) ||
            swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_FLT, kSoundRate, &audio_->ch_layout,
                                audio_->sample_fmt, audio_->sample_rate, 0, nullptr) < 0 ||
            swr_init(resampler_) < 0) {
            // audio_ goes back to null because Next and Seek take a non-null audio_ to mean that
            // the resampler is usable too.
            if (audio_) avcodec_free_context(&audio_);
            if (resampler_) swr_free(&resampler_);
            audioStream_ = -1;
        }
        av_channel_layout_uninit(&stereo);
    }
    info->hasSound = audioStream_ >= 0;
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!frame_ || !packet_) return fail("out of memory");
    target_ = 0.0;
    draining_ = false;
    return info;
}

// Both streams subtract the picture stream's origin, so sound and pictures share one zero: with an
// origin of 0.5 s, timestamp 2500 at 1/1000 becomes 2.0 s. A frame without a timestamp is given
// target_, which passes the drop tests in both converters.
double FfmpegFilmReader::TimeOf(std::int64_t timestamp, int stream) const {
    if (timestamp == AV_NOPTS_VALUE) return target_;
    return static_cast<double>(timestamp) * av_q2d(format_->streams[stream]->time_base) - origin_;
}

void FfmpegFilmReader::Seek(double seconds) {
    if (!format_) return;
    target_ = std::max(0.0, seconds);
    const AVStream* vs = format_->streams[videoStream_];
    // The container counts from its own zero, so origin_ is added back: target 2.0 s with origin
    // 0.5 s at 1/1000 seeks to 2500.
    auto at = static_cast<std::int64_t>((target_ + origin_) / av_q2d(vs->time_base));
    // Back to the key picture before the target; decoding moves on from there to the target.
    av_seek_frame(format_, videoStream_, at, AVSEEK_FLAG_BACKWARD);
    // Frames and samples buffered before the jump would otherwise come out after it. The flush
    // also lets decoders that had reached their end take packets again.
    avcodec_flush_buffers(video_);
    if (audio_) {
        avcodec_flush_buffers(audio_);
        swr_close(resampler_);
        swr_init(resampler_);
    }
    draining_ = false;
}

// Returns false for a picture to be dropped. Half a picture's duration is allowed for rounding: at
// 25 pictures a second, a seek to 2.0 s keeps those from about 1.98 s on.
bool FfmpegFilmReader::ConvertPicture(Picture& picture) {
    picture.time = TimeOf(frame_->best_effort_timestamp, videoStream_);
    // Pictures before a seek's target only lead up to it.
    if (picture.time < target_ - 0.5 / fps_) return false;
    Image& image = picture.image;
    image.width = frame_->width;
    image.height = frame_->height;
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    std::uint8_t* planes[1] = {image.rgba.data()};
    int strides[1] = {image.width * 4};
    sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
    return true;
}

bool FfmpegFilmReader::ConvertSound(Sound& sound) {
    sound.time = TimeOf(frame_->best_effort_timestamp, audioStream_);
    // An upper bound that includes samples still held in the resampler; the buffer is cut to the
    // real count after the conversion.
    int capacity = swr_get_out_samples(resampler_, frame_->nb_samples);
    if (capacity <= 0) return false;
    sound.samples.resize(static_cast<std::size_t>(capacity) * 2);
    auto* out = reinterpret_cast<std::uint8_t*>(sound.samples.data());
    int got = swr_convert(resampler_, &out, capacity, const_cast<const std::uint8_t**>(frame_->extended_data),
                          frame_->nb_samples);
    if (got <= 0) return false;
    sound.samples.resize(static_cast<std::size_t>(got) * 2);
    // Sound before the target (a seek's, or the encoder's lead-in before the first picture).
    double end = sound.time + static_cast<double>(got) / kSoundRate;
    if (end <= target_) return false;
    if (sound.time < target_) {
        // got and drop count stereo pairs, so the vector holds twice as many floats: sound at 1.99
        // s with a target of 2.0 s loses 480 pairs, or 960 floats.
        auto drop = static_cast<std::size_t>((target_ - sound.time) * kSoundRate);
        drop = std::min(drop, static_cast<std::size_t>(got));
        sound.samples.erase(sound.samples.begin(),
                            sound.samples.begin() + static_cast<std::ptrdiff_t>(drop * 2));
        sound.time = target_;
    }
    return !sound.samples.empty();
}

// Both decoders are emptied before a new packet is read, pictures first, and a dropped item just
// sends the loop round again. Once the film has ended, further calls return End until Seek or Open
// clears draining_.
FfmpegFilmReader::Item FfmpegFilmReader::Next(Picture& picture, Sound& sound) {
    if (!format_) return Item::End;
    while (true) {
        int videoRc = avcodec_receive_frame(video_, frame_);
        if (videoRc == 0) {
            bool keep = ConvertPicture(picture);
            av_frame_unref(frame_);
            if (keep) return Item::Picture;
            continue;
        }
        int audioRc = AVERROR_EOF;
        if (audio_) {
            audioRc = avcodec_receive_frame(audio_, frame_);
            if (audioRc == 0) {
                bool keep = ConvertSound(sound);
                av_frame_unref(frame_);
                if (keep) return Item::Sound;
                continue;
            }
        }
        if (draining_) {
            // Both decoders are empty for good (or broken): the film ends here.
            if (videoRc != AVERROR(EAGAIN) && audioRc != AVERROR(EAGAIN)) return Item::End;
        }
        if (draining_ || av_read_frame(format_, packet_) < 0) {
            // The first failed read sends the decoders a null packet, which makes them give up the
            // frames they still hold; the loop collects those before returning End.
            if (!draining_) {
                draining_ = true;
                avcodec_send_packet(video_, nullptr);
                if (audio_) avcodec_send_packet(audio_, nullptr);
                continue;
            }
            return Item::End;
        }
        if (packet_->stream_index == videoStream_)
            avcodec_send_packet(video_, packet_);
        else if (audio_ && packet_->stream_index == audioStream_)
            avcodec_send_packet(audio_, packet_);
        // Each successful read hands over a reference, released here even when the packet belongs
        // to neither stream.
        av_packet_unref(packet_);
    }
}

}  // namespace engine
