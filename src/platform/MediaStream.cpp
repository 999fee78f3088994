// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MediaStream.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Mixer.h"
#include "platform/Platform.h"
#include "platform/VideoDecoder.h"

namespace plat {

namespace {

// Plays a video file onto a display surface, with its sound on a mixer voice. The caller
// initialises COM, creates the stream object, calls Initialize, adds the video and perhaps the
// audio stream, opens the file, makes a sample and sets the state to run; calls out of that order
// get an error code. From then on the caller's repeated Update calls do all the work: each tops up
// the sound ring, decodes ahead by one picture and draws it when the stream's clock reaches its
// time. The stream object, its streams and its samples share one MediaCore.
int comInits = 0;
bool mediaUnavailable = false;

// Two channels of 16 bits.
constexpr uint32_t kFrameBytes = 4;
// Pictures more than this many frame times late are decoded but not drawn.
constexpr double kLateFrames = 2.0;
// Limits the skipping within one Update, so that a machine too slow to catch up still draws: after
// eight dropped pictures the ninth is shown however late it is.
constexpr int kMaxSkipped = 8;

double ClockSeconds() {
    int64_t frequency = 0, counter = 0;
    if (!QueryPerformanceFrequency(&frequency) || !QueryPerformanceCounter(&counter)) return 0;
    return static_cast<double>(counter) / static_cast<double>(frequency);
}

// Without a backend the clock counts as a real one.
bool ClockIsVirtual() {
    Backend* backend = ActiveBackend();
    return backend && backend->VirtualClock();
}

}  // namespace

void SetMediaStreamUnavailable(bool unavailable) {
    mediaUnavailable = unavailable;
}

// Held by shared_ptr from the stream object, the media streams and the samples, so a sample stays
// usable after the others are released. The decoder, voice and display reference go with the last
// holder.
struct MediaCore {
    bool initialised = false;
    IDirectDraw7* display = nullptr;
    bool wantSound = false;
    bool opened = false;
    std::string name;
    VideoDecoder decoder;
    double frameStep = 1.0 / 15;

    // The stream's clock: seconds run, stopped while the stream is stopped.
    bool running = false;
    // Means something only while running; runSeconds holds the sum of the finished runs.
    double runStartedAt = 0;
    double runSeconds = 0;

    bool pending = false;  // a decoded picture waits for its time
    double pendingAt = 0;
    bool shownAny = false;
    double shownAt = 0;
    int ended = 0;  // 1 at the end of the stream, -1 when it broke

    Mixer* mixer = nullptr;
    Voice* voice = nullptr;
    // The sound track's ring on its voice, at the mixer's rate: one second, kept a
    // quarter of a second ahead.
    uint32_t ringFrames = Mixer::kRate;
    // The lead the sound has over the voice: at a rate of 48000, 12000 frames.
    uint32_t aheadFrames = Mixer::kRate / 4;
    uint64_t written = 0;   // frames written into the ring, from the start
    uint64_t consumed = 0;  // frames the voice has played
    uint32_t lastPosition = 0;
    std::vector<int16_t> chunk;

    ~MediaCore() {
        // The voice belongs to its mixer. When another mixer, or none, is active by now, the
        // stored pointers are left alone.
        if (voice && mixer && ActiveMixer() == mixer) mixer->RemoveVoice(voice);
        if (display) display->Release();
    }

    // After a run of 3 seconds and a stop, 2 seconds into the next run this gives 5; the time
    // stopped in between doesn't count.
    double Now() const { return runSeconds + (running ? ClockSeconds() - runStartedAt : 0); }

    // Leaves voice null without a mixer, a sound track or a free voice. The video then plays
    // silently, as the other methods test voice first.
    void OpenSound() {
        mixer = ActiveMixer();
        if (!mixer || !decoder.Info().hasSound) return;
        voice = mixer->AddVoice(VoiceFormat{ringFrames, 2, 16}, ringFrames * kFrameBytes);
        if (!voice) return;
        mixer->SetLabel(voice, name);
        mixer->SetBus(voice, SoundBus::Music);
    }

    // Takes a stream position, not a ring offset, and wraps: in a ring of 1000 frames, 300 frames
    // from 2900 clear 900 to 999, then 0 to 199. More than a whole ring is cut to one lap.
    void ZeroRing(uint64_t from, uint64_t frames) {
        uint8_t* ring = mixer->Data(voice);
        frames = std::min<uint64_t>(frames, ringFrames);
        while (frames > 0) {
            uint32_t at = static_cast<uint32_t>(from % ringFrames);
            uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(frames, ringFrames - at));
            std::fill_n(ring + size_t{at} * kFrameBytes, size_t{n} * kFrameBytes, 0);
            from += n;
            frames -= n;
        }
    }

    // Keeps the ring ahead of the voice. What the voice has played is silenced behind
    // it, so that a ring that runs dry plays silence, never old sound; sound the voice
    // missed is dropped, so that it stays with the pictures.
    void FeedSound() {
        if (!voice || ActiveMixer() != mixer) return;
        uint32_t position = mixer->Position(voice) / kFrameBytes;
        // The voice tells only its place in the ring, so the distance is taken modulo its length:
        // from 47000 to 1000 in a ring of 48000 is 2000 frames. Calls must therefore come less
        // than one ring, a second, apart while the voice plays; a full lap would go uncounted.
        uint64_t played = (position + ringFrames - lastPosition) % ringFrames;
        lastPosition = position;
        ZeroRing(consumed, played);
        consumed += played;
        // The voice ran past the written sound. As many frames are dropped from the track as it
        // overran, and writing resumes at the voice's own position, which keeps sound and clock
        // together.
        if (consumed > written) {
            decoder.TakeSound(nullptr, consumed - written);
            written = consumed;
        }
        uint64_t target = consumed + aheadFrames;
        if (written >= target) return;
        // Only the gap up to the lead is asked for. When the decoder has less, as at the end of
        // the track, written advances by what came and the rest of the ring stays silent.
        size_t want = static_cast<size_t>(target - written);
        decoder.FillSound(want);
        chunk.resize(want * 2);
        size_t got = decoder.TakeSound(chunk.data(), want);
        uint8_t* ring = mixer->Data(voice);
        size_t done = 0;
        while (done < got) {
            uint32_t at = static_cast<uint32_t>(written % ringFrames);
            // A copy stops at the ring's end, and the next pass goes on from its start.
            size_t n = std::min<size_t>(got - done, ringFrames - at);
            std::copy_n(reinterpret_cast<const uint8_t*>(chunk.data() + done * 2), n * kFrameBytes,
                        ring + size_t{at} * kFrameBytes);
            done += n;
            written += n;
        }
    }

    void Run(bool run) {
        // Repeating the current state must change nothing: a second run would otherwise reset
        // runStartedAt and lose the time run so far.
        if (run == running) return;
        if (run) {
            runStartedAt = ClockSeconds();
            running = true;
            // Filled before Play, so that the voice starts on sound and not on an empty ring.
            FeedSound();
            if (voice) mixer->Play(voice, true);
        } else {
            // Taken while running is still true; afterwards Now() would leave out the run that is
            // ending.
            runSeconds = Now();
            running = false;
            if (voice && ActiveMixer() == mixer) mixer->Stop(voice);
        }
    }

    void DecodeNext() {
        // At most one picture waits at a time, and nothing is decoded after the end or a failure.
        if (pending || ended) return;
        double at = 0;
        int r = decoder.Next(&at);
        if (r == 1) {
            pending = true;
            pendingAt = at;
        } else {
            ended = r == 0 ? 1 : -1;
        }
    }
};

// ---- COM ----

HRESULT CoInitialize(void*) {
    // Calls nest: the first gets S_OK, further ones S_FALSE, and each needs its own CoUninitialize
    // before the count is back at zero.
    ++comInits;
    return comInits == 1 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (comInits > 0) --comInits;
}

// Clears the result before the other checks, so a refused call leaves null behind. The new object
// starts with one reference, which the caller has to release.
HRESULT CoCreateInstance(ComId classId, void* outer, uint32_t, ComId interfaceId, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (comInits == 0) return CO_E_NOTINITIALIZED;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (classId != CLSID_AMMultiMediaStream || mediaUnavailable) return REGDB_E_CLASSNOTREG;
    if (interfaceId != IID_IAMMultiMediaStream) return E_NOINTERFACE;
    *object = new IAMMultiMediaStream();
    return S_OK;
}

int MultiByteToWideChar(uint32_t, uint32_t, const char* text, int length, char16_t* out,
                        int count) {
    if (!text) return 0;
    // A negative length takes in the terminator, so "abc" counts 4; with an explicit length none
    // is added. Without an output buffer the count needed is returned and nothing is written.
    size_t n = length < 0 ? std::char_traits<char>::length(text) + 1 : static_cast<size_t>(length);
    if (!out || count <= 0) return static_cast<int>(n);
    if (n > static_cast<size_t>(count)) return 0;
    // The step through unsigned char stops sign extension: byte 0xE4 becomes 0x00E4, not 0xFFE4.
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    return static_cast<int>(n);
}

// ---- streams ----

uint32_t IMediaStream::Release() {
    uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT IMediaStream::QueryInterface(ComId iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // The cast tells the video stream from the audio stream, which is a plain IMediaStream and
    // gets E_NOINTERFACE.
    auto* video = dynamic_cast<IDirectDrawMediaStream*>(this);
    if (iid != IID_IDirectDrawMediaStream || !video) return E_NOINTERFACE;
    AddRef();
    *object = video;
    return S_OK;
}

// Needs an opened file and a display. Whether the surface is the caller's or made here, the sample
// ends up owning exactly one reference to it, which its destructor releases.
HRESULT IDirectDrawMediaStream::CreateSample(IDirectDrawSurface7* surface, const RECT* rect,
                                             uint32_t, IDirectDrawStreamSample** sample) {
    if (!sample) return E_POINTER;
    *sample = nullptr;
    MediaCore& core = *core_;
    if (!core.opened || !core.display) return MS_E_NOTINIT;
    RECT r{};
    if (surface) {
        r = rect ? *rect : RECT{0, 0, surface->Width(), surface->Height()};
        // The rectangle must be non-empty and lie wholly on the surface, since Update computes its
        // pixel address from it without another check.
        if (r.left < 0 || r.top < 0 || r.right > surface->Width() || r.bottom > surface->Height() ||
            r.right <= r.left || r.bottom <= r.top)
            return E_INVALIDARG;
        surface->AddRef();
    } else {
        DDSURFACEDESC2 mode;
        if (core.display->GetDisplayMode(&mode) != DD_OK) return MS_E_NOTINIT;
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        desc.dwWidth = mode.dwWidth;
        desc.dwHeight = mode.dwHeight;
        if (core.display->CreateSurface(&desc, &surface, nullptr) != DD_OK) return E_OUTOFMEMORY;
        r = RECT{0, 0, surface->Width(), surface->Height()};
    }
    DDSURFACEDESC2 info;
    surface->GetSurfaceDesc(&info);
    PixelFormat format;
    format.bitsPerPixel = static_cast<int>(info.ddpfPixelFormat.dwRGBBitCount);
    format.redMask = info.ddpfPixelFormat.dwRBitMask;
    format.greenMask = info.ddpfPixelFormat.dwGBitMask;
    format.blueMask = info.ddpfPixelFormat.dwBBitMask;
    if (!core.decoder.SetOutput(r.right - r.left, r.bottom - r.top, format)) {
        // No sample exists yet to own the reference, so it is dropped here.
        surface->Release();
        return MS_E_INCOMPATIBLE;
    }
    *sample = new IDirectDrawStreamSample(core_, surface, r);
    return S_OK;
}

IDirectDrawStreamSample::IDirectDrawStreamSample(std::shared_ptr<MediaCore> core,
                                                 IDirectDrawSurface7* surface, RECT rect)
    : core_(std::move(core)), surface_(surface), rect_(rect) {}

IDirectDrawStreamSample::~IDirectDrawStreamSample() {
    surface_->Release();
}

uint32_t IDirectDrawStreamSample::Release() {
    uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
}

// Either pointer may be null to skip that part. A surface handed out carries a reference the
// caller must release.
HRESULT IDirectDrawStreamSample::GetSurface(IDirectDrawSurface7** surface, RECT* rect) {
    if (surface) {
        surface_->AddRef();
        *surface = surface_;
    }
    if (rect) *rect = rect_;
    return S_OK;
}

HRESULT IDirectDrawStreamSample::Update(uint32_t flags, HANDLE event, void* apc, uintptr_t) {
    if (flags || event || apc) return E_INVALIDARG;  // synchronous updates only
    MediaCore& core = *core_;
    if (!core.running) return MS_E_NOTRUNNING;
    const bool virtualClock = ClockIsVirtual();
    int skipped = 0;
    for (;;) {
        core.FeedSound();
        core.DecodeNext();
        double now = core.Now();
        if (core.pending) {
            // The first picture is shown at once, whatever its time stamp.
            bool due = !core.shownAny || core.pendingAt <= now;
            if (due) {
                core.pending = false;
                // At 15 pictures a second the limit is 2/15, about 0.133 seconds: a picture for
                // 2.0 is skipped at 2.2 but drawn at 2.1. A virtual clock skips none.
                bool late = core.shownAny && !virtualClock &&
                            now - core.pendingAt > kLateFrames * core.frameStep;
                if (late && skipped < kMaxSkipped) {
                    ++skipped;
                    continue;
                }
                core.shownAny = true;
                core.shownAt = core.pendingAt;
                DDSURFACEDESC2 desc;
                // A lost surface takes no picture; the caller's copy of it reports the loss.
                if (surface_->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr) ==
                    DD_OK) {
                    // The top left corner of the sample's rectangle: whole rows by the pitch, then
                    // pixels by their size.
                    auto* pixels = static_cast<uint8_t*>(desc.lpSurface) +
                                   static_cast<size_t>(rect_.top) * desc.lPitch +
                                   static_cast<size_t>(rect_.left) * (surface_->BytesPerPixel());
                    bool converted = core.decoder.Convert(pixels, desc.lPitch);
                    surface_->Unlock(nullptr);
                    if (!converted) {
                        // Stops further decoding, so later calls fail too once this picture's time
                        // has run out.
                        core.ended = -1;
                        return E_FAIL;
                    }
                }
                return S_OK;
            }
        } else if (!core.shownAny || now >= core.shownAt + core.frameStep) {
            // Nothing is pending, so the stream has ended or broken, and the last picture has had
            // its frame time: one shown for 10.0 at 15 a second ends at about 10.067. A stream
            // without a single picture gets here at once. MS_S_ENDOFSTREAM is a success code, so a
            // test for failure alone doesn't notice the end.
            return core.ended > 0 ? MS_S_ENDOFSTREAM : E_FAIL;
        }
        // The picture on screen stays until the next one is due.
        if (virtualClock) return S_OK;
        double wait = core.pending ? core.pendingAt - now : core.shownAt + core.frameStep - now;
        // At most 10 ms a turn, so that the loop keeps feeding the sound during a long wait; at
        // least 1 ms, so that a tiny remainder doesn't round to zero and spin.
        Sleep(static_cast<uint32_t>(std::clamp(wait * 1000.0, 1.0, 10.0)));
    }
}

IAMMultiMediaStream::IAMMultiMediaStream() : core_(std::make_shared<MediaCore>()) {}

IAMMultiMediaStream::~IAMMultiMediaStream() {
    // Destroying a running stream must also report the end of playback, as no SetState call will
    // follow.
    if (core_->running) browser::VideoRunning(false);
    if (video_) video_->Release();
    if (audio_) audio_->Release();
}

uint32_t IAMMultiMediaStream::Release() {
    uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT IAMMultiMediaStream::Initialize(STREAM_TYPE type, uint32_t flags, void* filterGraph) {
    if (type != STREAMTYPE_READ || flags || filterGraph) return E_INVALIDARG;
    core_->initialised = true;
    return S_OK;
}

// Streams can be added only between Initialize and OpenFile, one of each purpose. The object keeps
// the first reference itself, and the caller gets a second one if it asked for the stream.
HRESULT IAMMultiMediaStream::AddMediaStream(IDirectDraw7* displayObject, const MSPID* purpose,
                                            uint32_t flags, IMediaStream** stream) {
    if (stream) *stream = nullptr;
    if (!purpose) return E_POINTER;
    if (!core_->initialised) return MS_E_NOTINIT;
    if (core_->opened) return MS_E_SOURCEALREADYDEFINED;
    IMediaStream* added = nullptr;
    if (purpose->id == MSPID_PrimaryVideo.id) {
        if (video_) return MS_E_PURPOSEID;
        if (!displayObject) return E_INVALIDARG;
        // Released by MediaCore's destructor, since samples need the display for as long as the
        // core lives.
        displayObject->AddRef();
        core_->display = displayObject;
        video_ = new IDirectDrawMediaStream(core_);
        added = video_;
    } else if (purpose->id == MSPID_PrimaryAudio.id) {
        if (audio_) return MS_E_PURPOSEID;
        if (displayObject || !(flags & AMMSF_ADDDEFAULTRENDERER)) return E_INVALIDARG;
        core_->wantSound = true;
        audio_ = new IMediaStream(core_);
        added = audio_;
    } else {
        return MS_E_PURPOSEID;
    }
    if (stream) {
        added->AddRef();
        *stream = added;
    }
    return S_OK;
}

HRESULT IAMMultiMediaStream::OpenFile(const char16_t* fileName, uint32_t flags) {
    if (!fileName) return E_POINTER;
    if (flags) return E_INVALIDARG;
    MediaCore& core = *core_;
    if (!core.initialised) return MS_E_NOTINIT;
    if (core.opened) return MS_E_SOURCEALREADYDEFINED;
    if (!video_) return MS_E_NOSTREAM;
    std::string name;
    // Characters outside ASCII become '?', so a file whose name has them won't be found under its
    // own name.
    for (const char16_t* c = fileName; *c; ++c)
        name += *c < 0x80 ? static_cast<char>(*c) : '?';
    VideoOpenError why = VideoOpenError::None;
    // The sound track comes at the mixer's rate, so that nothing resamples it twice.
    if (Mixer* mixer = ActiveMixer()) {
        core.ringFrames = mixer->Rate();
        core.aheadFrames = core.ringFrames / 4;
        core.decoder.SetSoundRate(static_cast<int>(core.ringFrames));
    }
    // On failure opened stays false, so the caller may call OpenFile again.
    if (!core.decoder.Open(ResolvePath(name.c_str(), false), &why, nullptr)) {
        switch (why) {
            case VideoOpenError::CannotOpen:
                return VFW_E_NOT_FOUND;
            case VideoOpenError::NoDecoder:
                return VFW_E_UNSUPPORTED_STREAM;
            default:
                return VFW_E_INVALID_FILE_FORMAT;
        }
    }
    core.opened = true;
    // Set before OpenSound, which labels the voice with it.
    core.name = name;
    const VideoInfo& info = core.decoder.Info();
    // 25 pictures a second give 0.04. An unknown rate keeps the default of 1/15, and the bounds
    // keep an odd rate from making the step tiny or longer than a second.
    if (info.frameRate > 0) core.frameStep = std::clamp(1.0 / info.frameRate, 1.0 / 240, 1.0);
    if (core.wantSound) core.OpenSound();
    return S_OK;
}

// A stream that was never added gives MS_E_NOSTREAM and a null result; a found one carries a
// reference for the caller.
HRESULT IAMMultiMediaStream::GetMediaStream(const MSPID* purpose, IMediaStream** stream) {
    if (!purpose || !stream) return E_POINTER;
    *stream = nullptr;
    IMediaStream* found = purpose->id == MSPID_PrimaryVideo.id   ? video_
                          : purpose->id == MSPID_PrimaryAudio.id ? audio_
                                                                 : nullptr;
    if (!found) return MS_E_NOSTREAM;
    found->AddRef();
    *stream = found;
    return S_OK;
}

HRESULT IAMMultiMediaStream::SetState(STREAM_STATE state) {
    if (!core_->opened) return MS_E_NOTINIT;
    if (state != STREAMSTATE_RUN && state != STREAMSTATE_STOP) return E_INVALIDARG;
    core_->Run(state == STREAMSTATE_RUN);
    // Reported on every accepted call, also when the state didn't change.
    browser::VideoRunning(state == STREAMSTATE_RUN);
    return S_OK;
}

}  // namespace plat
