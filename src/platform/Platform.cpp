// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Platform.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>

#include "platform/Backend.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/UserFolders.h"

namespace plat {
namespace {

// Holds the state of the one running platform and passes the game's calls on to its backend,
// headless or SDL. StartPlatform ends the previous run, resets the per-run state and creates the
// backend; while there is none, the calls that need one do nothing or return a fallback. Each
// presented frame is compared with the one before it, copied to a PNG if it was asked for, handed
// to the backend, counted and shown to the observer. Everything is plain shared state without
// locks, so calls from several threads would need their own ordering.
std::unique_ptr<Backend> backend;
PortOptions options;
// Number of frames presented in this run, and so also the zero-based index of the next one.
uint64_t presented = 0;
uint64_t starts = 0;
// Fixed by StartPlatform for the run; SetScriptSeed does not touch it directly.
uint32_t seed = 0;
FILE* trace = nullptr;
bool outputFailed = false;
InputFeed* inputFeed = nullptr;
PresentObserver presentObserver = nullptr;
constexpr std::array<uint8_t, 256> kNoKeys{};

// The frame presented last, as far as the next one needs to know it.
struct Shown {
    int width = 0, height = 0;
    PixelFormat format;
    FrameDamage damage;
};
Shown shown;
// Room for the rectangles of two frames, the last one and the new one. A presented FrameView
// points into this array, so its list of changes holds only until the next PresentFrame.
FrameRect changedRects[2 * FrameDamage::kMaxRects];
// With --capture: the picture as the backend's own copy of it is kept, from the changed
// parts alone, so that captures show what a missed change would leave behind.
std::vector<uint8_t> mirror;
int mirrorWidth = 0, mirrorHeight = 0, mirrorBits = 0;

// Edges that merely touch do not count: a rectangle ending at x 10 and one starting at x 10 stay
// apart.
bool Overlap(const FrameRect& a, const FrameRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

FrameRect Bound(const FrameRect& a, const FrameRect& b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return FrameRect{left, top, right - left, bottom - top};
}

// Where `frame` differs from the one shown before it, as rectangles in changedRects that
// do not overlap; -1 when that is not known or hardly worth cutting.
int ChangedSinceShown(const FrameView& frame, const FrameDamage* damage) {
    // Both damages are measured against the same base picture, so two frames can differ only where
    // either of them departs from it. A sprite that moved needs its old place restored and its new
    // place drawn, hence both lists are gathered. Another size, pixel format or base makes the
    // comparison void, and 8-bit frames are always sent whole.
    const FrameDamage& before = shown.damage;
    const bool same = damage && damage->known && before.known && damage->base == before.base &&
                      frame.format.bitsPerPixel != 8 && frame.width == shown.width &&
                      frame.height == shown.height &&
                      frame.format.bitsPerPixel == shown.format.bitsPerPixel &&
                      frame.format.redMask == shown.format.redMask &&
                      frame.format.greenMask == shown.format.greenMask &&
                      frame.format.blueMask == shown.format.blueMask;
    if (!same) return -1;
    int n = 0;
    for (const FrameDamage* d : {&before, damage})
        for (int i = 0; i < d->count; ++i)
            changedRects[n++] = d->rects[i];
    // Joins overlapping pairs until none is left. The search starts again after each join because
    // the larger box may now reach a rectangle already passed: 10 x 10 boxes at (0,0) and (5,5)
    // become one of 15 x 15 at (0,0). Each join removes one rectangle, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < n && !merged; ++i)
            for (int j = i + 1; j < n; ++j)
                if (Overlap(changedRects[i], changedRects[j])) {
                    changedRects[i] = Bound(changedRects[i], changedRects[j]);
                    // The last rectangle fills the gap, which keeps the array dense without
                    // shifting.
                    changedRects[j] = changedRects[--n];
                    merged = true;
                    break;
                }
    }
    int64_t area = 0;
    for (int i = 0; i < n; ++i)
        area += int64_t{changedRects[i].w} * changedRects[i].h;
    // The sum is exact since nothing overlaps any more. For 800 x 600 the limit is 240000 pixels:
    // above it the frame goes out whole, at exactly half it is still cut. A result of 0 means that
    // nothing changed, unlike -1.
    return area * 2 > int64_t{frame.width} * frame.height ? -1 : n;
}

// For start-up benchmarks: the wall clock when the process's first present returned,
// written to the file TALDRIN_REPORT_FIRST_FRAME names.
void ReportFirstFrame() {
    static bool reported = false;
    if (reported) return;
    // Set before the environment is looked at, so later frames skip the lookup too.
    reported = true;
    const char* path = std::getenv("TALDRIN_REPORT_FIRST_FRAME");
    if (!path || !*path) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (FILE* f = std::fopen(path, "w")) {
        std::fprintf(f, "%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
        std::fclose(f);
    }
}

// The mirror brought up to `frame`; the view of it.
FrameView Mirrored(const FrameView& frame) {
    const int bytes = frame.format.bitsPerPixel / 8;
    const size_t pitch = static_cast<size_t>(frame.width) * bytes;
    // Without a list of changes, or after a change of size or depth, there is nothing to build on
    // and the whole picture is copied.
    const bool whole = !frame.changed || frame.width != mirrorWidth ||
                       frame.height != mirrorHeight || frame.format.bitsPerPixel != mirrorBits;
    if (whole) {
        try {
            mirror.assign(pitch * frame.height, 0);
        } catch (const std::bad_alloc&) {
            mirror = {};
            // No frame that gets captured has width 0, so the next one is copied whole again; this
            // one is captured from its own pixels.
            mirrorWidth = 0;
            return frame;
        }
        mirrorWidth = frame.width;
        mirrorHeight = frame.height;
        mirrorBits = frame.format.bitsPerPixel;
        // Rows are copied one at a time because the mirror is packed while the source may have a
        // wider pitch: 800 pixels of 16 bits take 1600 bytes here.
        for (int y = 0; y < frame.height; ++y)
            std::copy_n(frame.pixels + static_cast<size_t>(y) * frame.pitch, pitch,
                        mirror.data() + y * pitch);
    } else {
        for (int i = 0; i < frame.changedCount; ++i) {
            const FrameRect& r = frame.changed[i];
            for (int y = r.y; y < r.y + r.h; ++y)
                std::copy_n(frame.pixels + static_cast<size_t>(y) * frame.pitch + r.x * bytes,
                            static_cast<size_t>(r.w) * bytes,
                            mirror.data() + y * pitch + r.x * bytes);
        }
    }
    FrameView v = frame;
    v.pixels = mirror.data();
    v.pitch = static_cast<int>(pitch);
    return v;
}

}  // namespace

bool StartPlatform(const PortOptions& opts, std::string* error) {
    // Must come before the new options are stored: closing the old trace reports a failure under
    // the file name still held in `options`.
    StopPlatform();
    // Counts attempts, including those that fail further down.
    ++starts;
    options = opts;
    presented = 0;
    shown = Shown{};
    mirror = {};
    mirrorWidth = mirrorHeight = mirrorBits = 0;
    // The fallback, replaced below if the options or a script bring a seed.
    seed = static_cast<uint32_t>(std::time(nullptr));
    if (opts.backend == "headless") {
        backend = CreateHeadlessBackend(opts, error);
    } else {
        backend = CreateSdlBackend(opts, error);
    }
    // `error` is then left as the backend's creation set it.
    if (!backend) return false;
    outputFailed = false;
    if (!opts.captureDir.empty() && !MakeFolders(opts.captureDir)) {
        *error = "cannot make the capture folder " + opts.captureDir;
        backend.reset();
        return false;
    }
    // A script's seed line wins over the calendar time; --seed wins over both.
    if (options.seed) seed = *options.seed;
    if (!opts.traceFile.empty()) {
        trace = std::fopen(opts.traceFile.c_str(), "w");
        if (!trace) {
            *error = "cannot write the trace file " + opts.traceFile;
            backend.reset();
            return false;
        }
    }
    return true;
}

void ResetWindows();

// May be called when nothing runs. The trace is closed after the backend is gone, and its last
// failure can still reach OutputFailed.
void StopPlatform() {
    ResetWindows();
    backend.reset();
    if (trace) {
        // Read before fclose, after which the stream may not be used.
        const bool bad = std::ferror(trace) != 0;
        if (std::fclose(trace) != 0 || bad) ReportOutputFailure(options.traceFile);
    }
    trace = nullptr;
}

bool PlatformStarted() {
    return backend != nullptr;
}
Backend* ActiveBackend() {
    return backend.get();
}
const PortOptions& ActiveOptions() {
    return options;
}
bool ReplayingScript() {
    return backend && !options.inputScript.empty();
}

void SetScriptSeed(uint32_t scriptSeed) {
    // Leaves a seed from --seed alone. It takes effect only if called before StartPlatform copies
    // the option into `seed`.
    if (!options.seed) options.seed = scriptSeed;
}

uint32_t RandomSeed() {
    return seed;
}

// Without a backend the frame is neither counted nor remembered.
void PresentFrame(const FrameView& whole, const FrameDamage* damage) {
    if (!backend) return;
    FrameView frame = whole;
    const int changed = ChangedSinceShown(frame, damage);
    // A null list means the whole frame may differ; a list with a count of 0 means that nothing
    // does.
    frame.changed = changed >= 0 ? changedRects : nullptr;
    frame.changedCount = std::max(changed, 0);
    // Stored only after the comparison above, which needs the previous frame's values.
    shown.width = frame.width;
    shown.height = frame.height;
    shown.format = frame.format;
    shown.damage = damage ? *damage : FrameDamage{};
    uint64_t index = presented;
    const bool capturing =
        !options.captureDir.empty() && frame.pixels && frame.width > 0 && frame.height > 0;
    // Runs for every frame while a capture folder is set, not just for the listed ones; the mirror
    // would otherwise miss the changes of the frames between.
    const FrameView seen = capturing ? Mirrored(frame) : frame;
    if (capturing && std::find(options.captureFrames.begin(), options.captureFrames.end(), index) !=
                         options.captureFrames.end()) {
        // Exactly enough for the longest index, 20 digits, with the fixed parts and the final
        // zero. Index 42 gives "/frame-000042.png".
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06llu.png",
                      static_cast<unsigned long long>(index));
        std::string path = options.captureDir + name;
        std::vector<uint8_t> rgb = FrameToRgb24(seen);
        if (!WritePngRgb24(path.c_str(), rgb.data(), seen.width, seen.height))
            ReportOutputFailure(path);
    }
    backend->Present(frame);
    ReportFirstFrame();
    ++presented;
    // Comes after the count, so the observer gets 1 for the frame captured as index 0.
    if (presentObserver) presentObserver(frame, presented);
}

void SetPresentObserver(PresentObserver observer) {
    presentObserver = observer;
}

bool OutputFailed() {
    return outputFailed;
}

void ReportOutputFailure(const std::string& path) {
    std::fprintf(stderr, "taldrin: cannot write %s\n", path.c_str());
    outputFailed = true;
}

uint64_t PresentedFrames() {
    return presented;
}

bool TakeSurfaceLoss() {
    return backend && backend->TakeSurfaceLoss();
}

const uint8_t* KeyboardState() {
    // Without a backend the caller still gets 256 readable bytes.
    return backend ? backend->KeyState() : kNoKeys.data();
}

int32_t KeyboardLayoutChar(uint8_t code) {
    return backend ? backend->LayoutChar(code) : -1;
}

void SetInputFeed(InputFeed* feed) {
    inputFeed = feed;
}

InputFeed* ActiveInputFeed() {
    return inputFeed;
}

namespace {
bool nameEntry = false;
}  // namespace

void SetNameEntry(bool active) {
    nameEntry = active;
}
bool NameEntryActive() {
    return nameEntry;
}

void PauseSound(bool paused) {
    if (Backend* backend = ActiveBackend()) backend->PauseAudio(paused);
}

void SetFullscreen(bool fullscreen) {
    if (Backend* backend = ActiveBackend()) backend->SetFullscreen(fullscreen);
}

void TraceScreen(int32_t enteredWith, int32_t returned) {
    // Told of every screen, whether or not a trace is written.
    browser::ScreenReturned(enteredWith, returned);
    if (!trace) return;
    std::fprintf(trace, "%d %d\n", enteredWith, returned);
    // Flushed per line so that the file is up to date even if the process ends abruptly.
    std::fflush(trace);
}

void RecordPacing(uint32_t ticks, float rate) {
    // Filed under the count of presented frames, the same key ReplayedPacing asks with.
    if (backend) backend->RecordPacing(presented, ticks, rate);
}

bool ReplayedPacing(uint32_t* ticks, float* rate) {
    return backend && backend->ReplayPacing(presented, ticks, rate);
}

bool QueryPerformanceFrequency(int64_t* frequency) {
    if (!backend || !frequency) return false;
    *frequency = backend->CounterFrequency();
    return *frequency > 0;
}

uint64_t ClockStarts() {
    return starts;
}

bool QueryPerformanceCounter(int64_t* counter) {
    if (!backend || !counter) return false;
    *counter = backend->Counter();
    return true;
}

void Sleep(uint32_t milliseconds) {
    if (backend) backend->SleepMicroseconds(milliseconds * 1000);
}

void SleepMicroseconds(uint32_t microseconds) {
    if (backend) backend->SleepMicroseconds(microseconds);
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace plat
