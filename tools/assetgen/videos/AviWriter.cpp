// SPDX-License-Identifier: GPL-3.0-or-later
#include "AviWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <cstring>

namespace vid {
namespace {

// Encodes RGB pictures and 16-bit sound into an AVI through FFmpeg. Open sets up the encoders,
// streams and pixel converter and writes the header to a ".part" file, AddFrame converts and
// encodes one picture with its sound, and Close empties the encoders, writes the trailer and
// renames the file into place. The calls must come in that order and share one State, which is
// gone after Close or a failed Open. Once a picture fails, later pictures are refused and Close
// reports the failure.
std::string Text(int code) {
    char t[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, t, sizeof t);
    return t;
}

}  // namespace

// Frees whatever has been created so far, so Open can give up at any step; members not reached yet
// are still null, which the FFmpeg free calls accept.
struct AviWriter::State {
    AviSpec spec;
    std::string path, partPath;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    // Both streams belong to `format` and go with it, so the destructor does not free them.
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* samples = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* sws = nullptr;
    // The next picture's timestamp, in units of 1/fps.
    int64_t pictures = 0;
    // The next sound timestamp, in sample frames. A picture that brings no sound does not move it
    // on.
    int64_t soundAt = 0;
    bool failed = false;
    bool headerWritten = false;

    ~State() {
        sws_freeContext(sws);
        av_frame_free(&picture);
        av_frame_free(&samples);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&sound);
        if (format) {
            // Freeing the format context does not close its file, so that comes first.
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Moves finished packets to the file until the encoder wants more input (EAGAIN) or has been
    // emptied (EOF); both count as success.
    bool Drain(AVCodecContext* c, AVStream* stream) {
        for (;;) {
            int r = avcodec_receive_packet(c, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            // Writing the header may change a stream's time base, so encoder ticks are converted
            // for each packet.
            av_packet_rescale_ts(packet, c->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank, ready for the
            // next round.
            if (av_interleaved_write_frame(format, packet) < 0) return false;
        }
    }

    // A null frame tells the encoder that no more input follows, so Drain then runs to its end.
    bool Send(AVCodecContext* c, AVStream* stream, AVFrame* f) {
        return avcodec_send_frame(c, f) >= 0 && Drain(c, stream);
    }
};

AviWriter::AviWriter() = default;

AviWriter::~AviWriter() {
    // A State that still exists here means Open succeeded and Close was never called.
    if (s_) std::remove(s_->partPath.c_str());
}

bool AviWriter::Open(const std::string& path, const AviSpec& spec, std::string* error) {
    av_log_set_level(AV_LOG_QUIET);  // failures come back as messages
    s_ = std::make_unique<State>();
    State& s = *s_;
    s.spec = spec;
    s.path = path;
    s.partPath = path + ".part";
    auto fail = [&](const std::string& what) {
        if (error) *error = path + ": " + what;
        // The path is copied because the reset destroys the State it lives in; the reset also
        // closes the file before it is removed.
        std::string part = s.partPath;
        s_.reset();
        std::remove(part.c_str());
        return false;
    };
    if (avformat_alloc_output_context2(&s.format, nullptr, "avi", nullptr) < 0)
        return fail("no AVI muxer");
    // No version strings or dates: the same input gives the same bytes.
    s.format->flags |= AVFMT_FLAG_BITEXACT;

    const AVCodec* vc = avcodec_find_encoder_by_name(spec.codec.c_str());
    if (!vc) return fail("no encoder " + spec.codec);
    s.video = avcodec_alloc_context3(vc);
    s.video->width = spec.width;
    s.video->height = spec.height;
    s.video->time_base = AVRational{1, spec.fps};
    s.video->framerate = AVRational{spec.fps, 1};
    s.video->gop_size = spec.fps;
    s.video->thread_count = 1;
    s.video->flags |= AV_CODEC_FLAG_BITEXACT;
    s.video->pix_fmt = vc->pix_fmts ? vc->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    if (spec.codec == "rawvideo") s.video->pix_fmt = AV_PIX_FMT_BGR24;
    // The encoder holds pictures back for this, which is why Close has to flush it.
    if (spec.codec == "mpeg4") s.video->max_b_frames = 2;  // pictures come out reordered
    if (spec.quality > 0) {
        s.video->flags |= AV_CODEC_FLAG_QSCALE;
        // Quality 4 becomes 4 x 118 = 472 in FFmpeg's lambda units; 0 leaves the encoder's own
        // default.
        s.video->global_quality = FF_QP2LAMBDA * spec.quality;
    }
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
        s.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    for (const auto& [key, value] : spec.options)
        av_dict_set(&options, key.c_str(), value.c_str(), 0);
    int r = avcodec_open2(s.video, vc, &options);
    // An option the encoder does not know is left in the dictionary.
    const bool unknown = av_dict_count(options) > 0;
    // Freed before either check, so neither early return leaks it.
    av_dict_free(&options);
    if (r < 0) return fail("cannot open " + spec.codec + ": " + Text(r));
    if (unknown) return fail("an option " + spec.codec + " does not have");
    s.videoStream = avformat_new_stream(s.format, nullptr);
    // Copied after the encoder is opened, because opening fills in parameters the header needs.
    avcodec_parameters_from_context(s.videoStream->codecpar, s.video);
    s.videoStream->time_base = s.video->time_base;
    s.videoStream->avg_frame_rate = s.video->framerate;

    if (spec.soundRate > 0) {
        const AVCodec* ac = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        s.sound = avcodec_alloc_context3(ac);
        s.sound->sample_rate = spec.soundRate;
        s.sound->sample_fmt = AV_SAMPLE_FMT_S16;
        av_channel_layout_default(&s.sound->ch_layout, spec.soundChannels);
        s.sound->time_base = AVRational{1, spec.soundRate};
        s.sound->flags |= AV_CODEC_FLAG_BITEXACT;
        r = avcodec_open2(s.sound, ac, nullptr);
        if (r < 0) return fail("cannot open the PCM encoder: " + Text(r));
        s.soundStream = avformat_new_stream(s.format, nullptr);
        avcodec_parameters_from_context(s.soundStream->codecpar, s.sound);
        s.soundStream->time_base = s.sound->time_base;
        s.samples = av_frame_alloc();
    }

    s.picture = av_frame_alloc();
    s.picture->format = s.video->pix_fmt;
    s.picture->width = spec.width;
    s.picture->height = spec.height;
    if (av_frame_get_buffer(s.picture, 0) < 0) return fail("out of memory");
    s.packet = av_packet_alloc();
    s.sws = sws_getContext(spec.width, spec.height, AV_PIX_FMT_RGB24, spec.width, spec.height,
                           s.video->pix_fmt, SWS_BICUBIC | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr,
                           nullptr, nullptr);
    if (!s.sws) return fail("no conversion to the codec's pixel format");

    r = avio_open(&s.format->pb, s.partPath.c_str(), AVIO_FLAG_WRITE);
    if (r < 0) return fail("cannot write: " + Text(r));
    r = avformat_write_header(s.format, nullptr);
    if (r < 0) return fail("cannot write the header: " + Text(r));
    s.headerWritten = true;
    return true;
}

bool AviWriter::AddFrame(const uint8_t* rgb, int pitch, const int16_t* sound, size_t soundFrames) {
    if (!s_ || s_->failed) return false;
    State& s = *s_;
    // The encoder may still hold the previous picture; this gives the frame a buffer of its own
    // before it is overwritten.
    if (av_frame_make_writable(s.picture) < 0) return s.failed = true, false;
    const uint8_t* src[4] = {rgb, nullptr, nullptr, nullptr};
    int srcPitch[4] = {pitch, 0, 0, 0};
    sws_scale(s.sws, src, srcPitch, 0, s.spec.height, s.picture->data, s.picture->linesize);
    s.picture->pts = s.pictures++;
    // Some encoders (Cinepak) take the quantiser from each picture, not the context.
    s.picture->quality = s.video->global_quality;
    if (!s.Send(s.video, s.videoStream, s.picture)) return s.failed = true, false;
    if (s.sound && sound && soundFrames > 0) {
        av_frame_unref(s.samples);
        s.samples->format = AV_SAMPLE_FMT_S16;
        s.samples->sample_rate = s.spec.soundRate;
        av_channel_layout_copy(&s.samples->ch_layout, &s.sound->ch_layout);
        s.samples->nb_samples = static_cast<int>(soundFrames);
        if (av_frame_get_buffer(s.samples, 0) < 0) return s.failed = true, false;
        // Interleaved sound is one plane: 2940 stereo frames are 2940 x 2 x 2 = 11760 bytes.
        std::memcpy(s.samples->data[0], sound,
                    soundFrames * static_cast<size_t>(s.spec.soundChannels) * sizeof(int16_t));
        s.samples->pts = s.soundAt;
        s.soundAt += static_cast<int64_t>(soundFrames);
        if (!s.Send(s.sound, s.soundStream, s.samples)) return s.failed = true, false;
    }
    return true;
}

bool AviWriter::Close(std::string* error) {
    if (!s_) return false;
    State& s = *s_;
    std::string why;
    if (s.failed)
        why = "a picture failed";
    else if (!s.Send(s.video, s.videoStream, nullptr))
        why = "the last pictures failed";
    else if (s.sound && !s.Send(s.sound, s.soundStream, nullptr))
        why = "the last sound failed";
    else if (int r = av_write_trailer(s.format); r < 0)
        why = "no index: " + Text(r);
    // Closed here even after an error, and explicitly, so that a failed last write is noticed.
    if (s.format->pb && avio_closep(&s.format->pb) < 0 && why.empty()) why = "cannot close";
    std::string part = s.partPath, path = s.path;
    s_.reset();
    // The final name appears only once the whole film is written.
    if (why.empty() && std::rename(part.c_str(), path.c_str()) != 0) why = "cannot rename";
    if (!why.empty()) {
        std::remove(part.c_str());
        if (error) *error = path + ": cannot write the video (" + why + ")";
        return false;
    }
    return true;
}

std::string AviWriter::EncoderVersion() {
    return std::to_string(avcodec_version()) + "." + std::to_string(avformat_version()) + "." +
           std::to_string(swscale_version());
}

}  // namespace vid
