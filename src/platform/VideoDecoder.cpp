// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/VideoDecoder.h"
#include "platform/Sanitizers.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/version.h>
#include <libavformat/avformat.h>
#include <libavformat/version.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/version.h>
#include <libswresample/swresample.h>
#include <libswresample/version.h>
#include <libswscale/swscale.h>
#include <libswscale/version.h>
}

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace plat {
namespace {

// FFmpeg, and the hundred libraries it brings with it, are loaded while a video is
// open and unloaded after: some 20 MB resident that nothing else in the game uses.
// These are the functions used, each with the library of kLibraries that has it.
// clang-format off
#define TALDRIN_FFMPEG(X)                  \
    X(0, av_log_set_level)                 \
    X(0, av_dict_set)                      \
    X(0, av_dict_free)                     \
    X(0, av_strerror)                      \
    X(0, av_frame_alloc)                   \
    X(0, av_frame_free)                    \
    X(0, av_frame_move_ref)                \
    X(0, av_frame_unref)                   \
    X(0, av_channel_layout_copy)           \
    X(0, av_channel_layout_uninit)         \
    X(0, av_channel_layout_default)        \
    X(1, swr_alloc_set_opts2)              \
    X(1, swr_init)                         \
    X(1, swr_free)                         \
    X(1, swr_get_out_samples)              \
    X(1, swr_convert)                      \
    X(2, sws_getCachedContext)             \
    X(2, sws_freeContext)                  \
    X(2, sws_scale)                        \
    X(3, avcodec_find_decoder)             \
    X(3, avcodec_alloc_context3)           \
    X(3, avcodec_parameters_to_context)    \
    X(3, avcodec_open2)                    \
    X(3, avcodec_free_context)             \
    X(3, avcodec_receive_frame)            \
    X(3, avcodec_send_packet)              \
    X(3, avcodec_get_name)                 \
    X(3, av_packet_alloc)                  \
    X(3, av_packet_free)                   \
    X(3, av_packet_unref)                  \
    X(3, av_get_bits_per_sample)           \
    X(4, av_find_input_format)             \
    X(4, avformat_open_input)              \
    X(4, avformat_find_stream_info)        \
    X(4, av_find_best_stream)              \
    X(4, avformat_close_input)             \
    X(4, av_read_frame)
// clang-format on

struct Ffmpeg {
// Each pointer takes its type from FFmpeg's own header, so calls through the table are
// type-checked although nothing links to the libraries.
#define TALDRIN_POINTER(library, name) decltype(&::name) name = nullptr;
    TALDRIN_FFMPEG(TALDRIN_POINTER)
#undef TALDRIN_POINTER
};

// The major version comes from the headers compiled against, so the loader picks the library whose
// structures have the layout this code reads directly.
#define TALDRIN_SONAME(name, major) "lib" name ".so." AV_STRINGIFY(major)
// In the order they need one another.
constexpr const char* kLibraries[] = {
    TALDRIN_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
    TALDRIN_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
    TALDRIN_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),
    TALDRIN_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
    TALDRIN_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
};
constexpr int kLibraryCount = sizeof kLibraries / sizeof kLibraries[0];
// Dependencies that allocate afresh each time they are loaded and never free it (12 KB
// a load for pixman, through the SVG decoder's cairo): kept once FFmpeg brought them.
constexpr const char* kKeptDependencies[] = {"libpixman-1.so.0"};

// Under AddressSanitizer they stay: LeakSanitizer would count what an unloaded library's
// globals still pointed at, and a fuzz target would load them again for every input.
constexpr bool kUnload = !kAddressSanitizer;

Ffmpeg ffmpeg;
// Callers read the table through this const view; only loading and closing write to it.
const Ffmpeg* const ff = &ffmpeg;
// Guards the table, the handles and the user count. Calls through ff do not take it: they rely on
// their State counting as a user, which keeps the table filled.
std::mutex librariesMutex;
void* handles[kLibraryCount] = {};
int users = 0;

// Called with the mutex held. It closes in reverse, so that a library goes before those it needs,
// skips the handles a failed load left null, and clears the table so that no pointer into an
// unloaded library remains.
void CloseLibraries() {
    for (int i = kLibraryCount - 1; i >= 0; --i) {
        if (handles[i]) dlclose(handles[i]);
        handles[i] = nullptr;
    }
    ffmpeg = Ffmpeg{};
}

// True when the libraries are loaded for one more user; else the loader's words.
bool AcquireLibraries(std::string* error) {
    std::lock_guard<std::mutex> lock(librariesMutex);
#if TALDRIN_FFMPEG_LINKED
    // The browser build links FFmpeg in: the same functions, nothing to load.
    (void)error;
    if (!ffmpeg.av_log_set_level) {
#define TALDRIN_TAKE(library, name) ffmpeg.name = &::name;
        TALDRIN_FFMPEG(TALDRIN_TAKE)
#undef TALDRIN_TAKE
    }
    ++users;
    return true;
#endif
    if (users > 0 || handles[0]) {
        ++users;
        return true;
    }
    for (int i = 0; i < kLibraryCount; ++i) {
        handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) {
            const char* why = dlerror();
            *error = why ? why : kLibraries[i];
            CloseLibraries();
            return false;
        }
    }
    bool complete = true;
#define TALDRIN_RESOLVE(library, name)                                                     \
    ffmpeg.name = reinterpret_cast<decltype(ffmpeg.name)>(dlsym(handles[library], #name)); \
    if (!ffmpeg.name && complete) {                                                        \
        *error = std::string(kLibraries[library]) + " has no " #name;                      \
        complete = false;                                                                  \
    }
    TALDRIN_FFMPEG(TALDRIN_RESOLVE)
#undef TALDRIN_RESOLVE
    if (!complete) {
        CloseLibraries();
        return false;
    }
    for (const char* name : kKeptDependencies)
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    ++users;
    return true;
}

void ReleaseLibraries() {
    std::lock_guard<std::mutex> lock(librariesMutex);
    if (users > 0 && --users == 0 && kUnload) CloseLibraries();
}

constexpr int kSoundRate = 44100;
// Pictures decoded while reading ahead for sound; a file whose sound lies far behind
// its pictures plays with the sound it has rather than holding the whole file.
constexpr size_t kMaxQueued = 48;
constexpr size_t kMaxQueuedBytes = size_t{96} << 20;
// Sound decoded while looking for the next picture; a file that holds its sound far
// ahead of its pictures keeps this much and loses the rest.
constexpr size_t kMaxSoundSamples = size_t{44100} * 2 * 30;
// Larger pictures are no video of this game but a damaged header.
constexpr int kMaxSide = 2048;
// Likewise sound tracks outside these: the resampler's filters grow with the ratio of
// the rates, to gigabytes for a rate of 500 MHz.
constexpr int kMinSoundRate = 1000;
constexpr int kMaxSoundRate = 384000;
constexpr int kMaxSoundChannels = 8;

// Finds the FFmpeg format whose depth and three colour masks all match exactly; AV_PIX_FMT_NONE
// means the output cannot be served.
AVPixelFormat OutputFormat(const PixelFormat& f) {
    struct Layout {
        int bits;
        uint32_t r, g, b;
        AVPixelFormat av;
    };
    // The masks describe a little-endian value, while FFmpeg names the 24 and 32 bit formats by
    // byte order in memory. Red 0xFF0000 is the third byte, so that row is BGR24.
    static constexpr Layout kLayouts[] = {
        {16, 0xF800, 0x07E0, 0x001F, AV_PIX_FMT_RGB565LE},
        {16, 0x001F, 0x07E0, 0xF800, AV_PIX_FMT_BGR565LE},
        {16, 0x7C00, 0x03E0, 0x001F, AV_PIX_FMT_RGB555LE},
        {16, 0x001F, 0x03E0, 0x7C00, AV_PIX_FMT_BGR555LE},
        {24, 0xFF0000, 0x00FF00, 0x0000FF, AV_PIX_FMT_BGR24},
        {24, 0x0000FF, 0x00FF00, 0xFF0000, AV_PIX_FMT_RGB24},
        {32, 0xFF0000, 0x00FF00, 0x0000FF, AV_PIX_FMT_BGR0},
        {32, 0x0000FF, 0x00FF00, 0xFF0000, AV_PIX_FMT_RGB0},
    };
    for (const Layout& l : kLayouts)
        if (l.bits == f.bitsPerPixel && l.r == f.redMask && l.g == f.greenMask && l.b == f.blueMask)
            return l.av;
    return AV_PIX_FMT_NONE;
}

// Damaged files are expected; their end is reported by the results.
void Quiet() {
    ff->av_log_set_level(AV_LOG_QUIET);
}

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff->av_strerror(code, text, sizeof text);
    return text;
}

// What a video file may reach of FFmpeg: the AVI reader on the file named, and the
// decoders of the stock videos and of the AVI files of the time. Every other reader and
// decoder on the system (playlists that open other files, pictures, modern codecs)
// stays out of reach of a data file.
constexpr const char* kVideoCodecs[] = {"cinepak", "msvideo1", "msrle",  "rawvideo", "mjpeg",
                                        "mpeg4",   "indeo3",   "indeo4", "indeo5"};
constexpr const char* kSoundCodecs[] = {"pcm_u8", "pcm_s16le", "adpcm_ms", "adpcm_ima_wav"};

bool Allowed(AVCodecID id) {
    const char* name = ff->avcodec_get_name(id);
    for (const char* allowed : kVideoCodecs)
        if (std::strcmp(name, allowed) == 0) return true;
    for (const char* allowed : kSoundCodecs)
        if (std::strcmp(name, allowed) == 0) return true;
    return false;
}

std::string AllowedCodecList() {
    std::string list;
    for (const char* name : kVideoCodecs)
        list += std::string(list.empty() ? "" : ",") + name;
    for (const char* name : kSoundCodecs)
        list += std::string(",") + name;
    return list;
}

AVCodecContext* OpenDecoder(AVStream* stream) {
    if (!Allowed(stream->codecpar->codec_id)) return nullptr;
    const AVCodec* codec = ff->avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* c = ff->avcodec_alloc_context3(codec);
    if (!c) return nullptr;
    // One thread: the same pictures on every machine, and no threads of our own.
    c->thread_count = 1;
    if (ff->avcodec_parameters_to_context(c, stream->codecpar) < 0 ||
        ff->avcodec_open2(c, codec, nullptr) < 0) {
        ff->avcodec_free_context(&c);
        return nullptr;
    }
    return c;
}

}  // namespace

struct VideoDecoder::State {
    VideoInfo info;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    int videoIndex = -1;
    int soundIndex = -1;
    AVPacket* packet = nullptr;
    AVFrame* scratch = nullptr;
    std::deque<AVFrame*> queued;
    size_t queuedBytes = 0;
    AVFrame* current = nullptr;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    bool swrFailed = false;
    bool mono = false;
    int inChannels = 0, inFormat = -1, inRate = 0;
    int outRate = kSoundRate;
    std::deque<int16_t> pcm;  // interleaved stereo
    int outWidth = 0, outHeight = 0;
    AVPixelFormat outFormat = AV_PIX_FMT_NONE;
    bool demuxEnded = false;
    // Set when picture decoding fails and not cleared again within this State; pictures already
    // queued are still given out.
    bool broken = false;
    // Below 0 until the first picture has been given out.
    double lastSeconds = -1;
    // The first timestamp seen, which becomes second 0.
    int64_t firstPts = AV_NOPTS_VALUE;
    bool holdsLibraries = false;

    ~State() {
        // Without the libraries the table may hold null pointers, and nothing can have been
        // allocated through it either.
        if (!holdsLibraries) return;
        for (AVFrame* f : queued)
            ff->av_frame_free(&f);
        ff->av_frame_free(&current);
        ff->av_frame_free(&scratch);
        ff->av_packet_free(&packet);
        ff->sws_freeContext(sws);
        ff->swr_free(&swr);
        ff->avcodec_free_context(&video);
        ff->avcodec_free_context(&sound);
        ff->avformat_close_input(&format);
        // Has to come last, since the calls above run code inside the libraries that this may
        // unload.
        ReleaseLibraries();
    }

    static size_t PictureBytes(const AVFrame* f) {
        size_t bytes = 0;
        for (AVBufferRef* b : f->buf)
            if (b) bytes += b->size;
        return bytes;
    }

    bool QueueFull() const { return queued.size() >= kMaxQueued || queuedBytes >= kMaxQueuedBytes; }

    // Empties the picture decoder into the queue. One packet may yield no picture or several, so
    // it asks until the decoder wants more input (EAGAIN) or has given its last (EOF); other
    // errors mark the video as broken.
    void ReceivePictures() {
        for (;;) {
            int r = ff->avcodec_receive_frame(video, scratch);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
            if (r < 0) {
                broken = true;
                return;
            }
            AVFrame* f = ff->av_frame_alloc();
            if (!f) {
                broken = true;
                ff->av_frame_unref(scratch);
                return;
            }
            // Hands over the references without copying pixels and leaves scratch blank.
            ff->av_frame_move_ref(f, scratch);
            queuedBytes += PictureBytes(f);
            queued.push_back(f);
        }
    }

    void AppendSound(AVFrame* f) {
        if (swrFailed) return;
        // The converter reads the planes of the layout it was made for; a frame that
        // changes it midway (a damaged file) is not played.
        if (swr && (f->ch_layout.nb_channels != inChannels || f->format != inFormat ||
                    f->sample_rate != inRate))
            return;
        if (!swr) {
            inChannels = f->ch_layout.nb_channels;
            inFormat = f->format;
            inRate = f->sample_rate;
            if (f->sample_rate < kMinSoundRate || f->sample_rate > kMaxSoundRate ||
                f->ch_layout.nb_channels > kMaxSoundChannels) {
                swrFailed = true;  // the pictures play on without their sound
                return;
            }
            AVChannelLayout in;
            if (ff->av_channel_layout_copy(&in, &f->ch_layout) < 0 || in.nb_channels < 1) {
                swrFailed = true;
                return;
            }
            if (in.order == AV_CHANNEL_ORDER_UNSPEC) {
                int n = in.nb_channels;
                ff->av_channel_layout_uninit(&in);
                ff->av_channel_layout_default(&in, n);
            }
            // A mono track plays at full level on both sides, as one speaker would.
            mono = in.nb_channels == 1;
            AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
            if (mono) out = AV_CHANNEL_LAYOUT_MONO;
            int r = ff->swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, outRate, &in,
                                            static_cast<AVSampleFormat>(f->format), f->sample_rate,
                                            0, nullptr);
            ff->av_channel_layout_uninit(&in);
            if (r < 0 || f->sample_rate <= 0 || ff->swr_init(swr) < 0) {
                ff->swr_free(&swr);
                swrFailed = true;
                return;
            }
        }
        int room = ff->swr_get_out_samples(swr, f->nb_samples);
        if (room <= 0) return;
        const size_t channels = mono ? 1 : 2;
        std::vector<int16_t> out(static_cast<size_t>(room) * channels);
        uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(out.data())};
        int got = ff->swr_convert(swr, planes, room, const_cast<const uint8_t**>(f->extended_data),
                                  f->nb_samples);
        if (got < 0) {
            swrFailed = true;  // the picture goes on without its sound
            return;
        }
        if (pcm.size() + static_cast<size_t>(got) * 2 > kMaxSoundSamples) return;
        if (!mono) {
            pcm.insert(pcm.end(), out.begin(), out.begin() + static_cast<long>(got) * 2);
            return;
        }
        for (int i = 0; i < got; ++i) {
            pcm.push_back(out[i]);
            pcm.push_back(out[i]);
        }
    }

    void ReceiveSound() {
        for (;;) {
            int r = ff->avcodec_receive_frame(sound, scratch);
            // Errors end the loop just as an empty decoder does and leave broken alone, so damaged
            // sound does not stop the pictures.
            if (r < 0) return;
            AppendSound(scratch);
            ff->av_frame_unref(scratch);
        }
    }

    // One packet from the file into its decoder. At the end of the file (or where it
    // cannot be read further) both decoders give up what they still hold.
    void ReadPacket() {
        if (demuxEnded) return;
        int r = ff->av_read_frame(format, packet);
        if (r < 0) {
            demuxEnded = true;
            // A null packet tells a decoder that no more input follows, upon which it releases the
            // frames it was holding back.
            if (ff->avcodec_send_packet(video, nullptr) >= 0) ReceivePictures();
            if (sound && ff->avcodec_send_packet(sound, nullptr) >= 0) ReceiveSound();
            return;
        }
        if (packet->stream_index == videoIndex) {
            int s = ff->avcodec_send_packet(video, packet);
            // The decoder takes no input until its finished pictures are collected, and the packet
            // was not consumed, so it is sent a second time.
            if (s == AVERROR(EAGAIN)) {
                ReceivePictures();
                s = ff->avcodec_send_packet(video, packet);
            }
            if (s < 0) {
                broken = true;
                demuxEnded = true;
            } else {
                ReceivePictures();
            }
        } else if (sound && packet->stream_index == soundIndex) {
            // A sound packet the decoder refuses is skipped and the next one tried.
            if (ff->avcodec_send_packet(sound, packet) >= 0) ReceiveSound();
        }
        // Reached for packets of other streams as well; each successful av_read_frame needs its
        // unref before the packet is reused.
        ff->av_packet_unref(packet);
    }
};

// The State exists from the start, so calls made before Open find empty values: Next returns -1
// and SoundBuffered returns 0.
VideoDecoder::VideoDecoder() : s_(std::make_unique<State>()) {}
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& hostPath, VideoOpenError* why, std::string* message) {
    s_ = std::make_unique<State>();
    State& s = *s_;
    auto fail = [&](VideoOpenError e, const std::string& text) {
        if (why) *why = e;
        if (message) *message = text;
        s_ = std::make_unique<State>();
        return false;
    };
    std::string unloadable;
    if (!AcquireLibraries(&unloadable)) return fail(VideoOpenError::NoDecoder, unloadable);
    s.holdsLibraries = true;
    Quiet();
    const AVInputFormat* avi = ff->av_find_input_format("avi");
    if (!avi) return fail(VideoOpenError::NoDecoder, "no AVI reader");
    AVDictionary* options = nullptr;
    ff->av_dict_set(&options, "format_whitelist", "avi", 0);
    ff->av_dict_set(&options, "protocol_whitelist", "file", 0);
    // Also the decoders the stream probe opens.
    ff->av_dict_set(&options, "codec_whitelist", AllowedCodecList().c_str(), 0);
    // "file:" keeps a name with a colon from naming another protocol.
    int r = ff->avformat_open_input(&s.format, ("file:" + hostPath).c_str(), avi, &options);
    ff->av_dict_free(&options);
    if (r < 0) {
        bool missing = r == AVERROR(ENOENT) || r == AVERROR(EACCES) || r == AVERROR(EISDIR);
        return fail(missing ? VideoOpenError::CannotOpen : VideoOpenError::NotAVideo, ErrorText(r));
    }
    r = ff->avformat_find_stream_info(s.format, nullptr);
    if (r < 0) return fail(VideoOpenError::NotAVideo, ErrorText(r));
    s.videoIndex = ff->av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (s.videoIndex < 0) return fail(VideoOpenError::NotAVideo, "no picture stream");
    AVStream* vs = s.format->streams[s.videoIndex];
    if (vs->codecpar->width <= 0 || vs->codecpar->height <= 0 || vs->codecpar->width > kMaxSide ||
        vs->codecpar->height > kMaxSide)
        return fail(VideoOpenError::NotAVideo, "no picture size the player takes");
    s.video = OpenDecoder(vs);
    if (!s.video)
        return fail(VideoOpenError::NoDecoder,
                    std::string("no decoder for ") + ff->avcodec_get_name(vs->codecpar->codec_id));
    s.soundIndex = ff->av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (s.soundIndex >= 0) s.sound = OpenDecoder(s.format->streams[s.soundIndex]);
    s.packet = ff->av_packet_alloc();
    s.scratch = ff->av_frame_alloc();
    if (!s.packet || !s.scratch) return fail(VideoOpenError::CannotOpen, "out of memory");

    VideoInfo& info = s.info;
    info.container = s.format->iformat ? s.format->iformat->name : "";
    info.codec = ff->avcodec_get_name(vs->codecpar->codec_id);
    info.width = vs->codecpar->width;
    info.height = vs->codecpar->height;
    AVRational rate = vs->avg_frame_rate.num > 0 ? vs->avg_frame_rate : vs->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) info.frameRate = av_q2d(rate);
    if (vs->duration > 0 && vs->duration != AV_NOPTS_VALUE) {
        info.duration = static_cast<double>(vs->duration) * av_q2d(vs->time_base);
    } else if (s.format->duration > 0) {
        info.duration = static_cast<double>(s.format->duration) / AV_TIME_BASE;
    }
    info.frames = std::max<int64_t>(vs->nb_frames, 0);
    if (s.soundIndex >= 0) {
        const AVCodecParameters* a = s.format->streams[s.soundIndex]->codecpar;
        info.hasSound = true;
        info.soundCodec = ff->avcodec_get_name(a->codec_id);
        info.soundRate = a->sample_rate;
        info.soundChannels = a->ch_layout.nb_channels;
        info.soundBits = a->bits_per_coded_sample ? a->bits_per_coded_sample
                                                  : ff->av_get_bits_per_sample(a->codec_id);
    }
    if (why) *why = VideoOpenError::None;
    return true;
}

const VideoInfo& VideoDecoder::Info() const {
    return s_->info;
}

bool VideoOutputSupported(const PixelFormat& format) {
    return OutputFormat(format) != AV_PIX_FMT_NONE;
}

void VideoDecoder::SetSoundRate(int rate) {
    s_->outRate = rate;
}

// A refused call leaves the earlier output as it was.
bool VideoDecoder::SetOutput(int width, int height, const PixelFormat& format) {
    AVPixelFormat f = OutputFormat(format);
    if (f == AV_PIX_FMT_NONE || width <= 0 || height <= 0) return false;
    s_->outWidth = width;
    s_->outHeight = height;
    s_->outFormat = f;
    return true;
}

// Makes the next picture current and returns 1, or returns 0 at the end and -1 when nothing is
// open or decoding failed.
int VideoDecoder::Next(double* seconds) {
    State& s = *s_;
    if (!s.video) return -1;
    // A packet may hold sound or give no picture yet, so reading goes on until one is queued or
    // the file ends.
    while (s.queued.empty() && !s.demuxEnded && !s.broken)
        s.ReadPacket();
    // An error shows only after the queue has run dry, so pictures decoded before the damage are
    // still seen.
    if (s.queued.empty()) return s.broken ? -1 : 0;
    ff->av_frame_free(&s.current);
    s.current = s.queued.front();
    s.queued.pop_front();
    s.queuedBytes -= State::PictureBytes(s.current);
    int64_t pts = s.current->best_effort_timestamp;
    double at = -1;
    if (pts != AV_NOPTS_VALUE) {
        // Files need not start at 0: with a first timestamp of 3000 and a time base of 1/1000,
        // 3040 becomes 0.04 s.
        if (s.firstPts == AV_NOPTS_VALUE) s.firstPts = pts;
        at = static_cast<double>(pts - s.firstPts) *
             av_q2d(s.format->streams[s.videoIndex]->time_base);
    }
    // Pictures without a time, or out of order, follow the one before.
    if (at < 0 || at <= s.lastSeconds) {
        // At 15 pictures a second, a repeated time of 2.0 becomes about 2.067; 15 is also assumed
        // when the rate is unknown. The times returned therefore always rise.
        double step = s.info.frameRate > 0 ? 1.0 / s.info.frameRate : 1.0 / 15;
        at = s.lastSeconds < 0 ? 0 : s.lastSeconds + step;
    }
    s.lastSeconds = at;
    if (seconds) *seconds = at;
    return 1;
}

// Scales the current picture into pixels, which must hold outHeight rows of pitch bytes. It
// returns false before the first Next or SetOutput.
bool VideoDecoder::Convert(uint8_t* pixels, int pitch) {
    State& s = *s_;
    AVFrame* f = s.current;
    if (!f || !pixels || s.outFormat == AV_PIX_FMT_NONE || f->width <= 0 || f->height <= 0)
        return false;
    // Returns the same scaler while sizes and formats stay equal, and otherwise frees it and makes
    // another, so the old pointer must be overwritten with the result.
    s.sws = ff->sws_getCachedContext(s.sws, f->width, f->height,
                                     static_cast<AVPixelFormat>(f->format), s.outWidth, s.outHeight,
                                     s.outFormat, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.sws) return false;
    // The output formats are all packed, so only the first plane is used.
    uint8_t* planes[4] = {pixels, nullptr, nullptr, nullptr};
    int pitches[4] = {pitch, 0, 0, 0};
    return ff->sws_scale(s.sws, f->data, f->linesize, 0, f->height, planes, pitches) == s.outHeight;
}

size_t VideoDecoder::SoundBuffered() const {
    // Two values, left and right, make one frame.
    return s_->pcm.size() / 2;
}

// Reads ahead until that many sound frames are buffered. It may stop short, at the end of the file
// or with kMaxQueued pictures waiting, and then gets further only after Next has taken some;
// SoundBuffered tells what is there.
void VideoDecoder::FillSound(size_t frames) {
    State& s = *s_;
    if (!s.sound) return;
    while (s.pcm.size() / 2 < frames && !s.demuxEnded && !s.broken && s.queued.size() < kMaxQueued)
        s.ReadPacket();
}

// Moves up to the given number of frames out of the buffer and returns how many there were. It
// does not read the file, so FillSound comes first; a null out discards the frames.
size_t VideoDecoder::TakeSound(int16_t* out, size_t frames) {
    State& s = *s_;
    size_t n = std::min(frames, s.pcm.size() / 2);
    if (out) std::copy_n(s.pcm.begin(), n * 2, out);
    s.pcm.erase(s.pcm.begin(), s.pcm.begin() + static_cast<std::ptrdiff_t>(n * 2));
    return n;
}

}  // namespace plat
