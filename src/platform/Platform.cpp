#include "platform/Platform.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <memory>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/UserFolders.h"

namespace plat {
namespace {

std::unique_ptr<Backend> backend;
PortOptions options;
uint64_t presented = 0;
uint32_t seed = 0;
FILE* trace = nullptr;
bool captureFailed = false;
InputFeed* inputFeed = nullptr;
PresentObserver presentObserver = nullptr;
constexpr std::array<uint8_t, 256> kNoKeys{};

}  // namespace

bool StartPlatform(const PortOptions& opts, std::string* error) {
    StopPlatform();
    options = opts;
    presented = 0;
    seed = static_cast<uint32_t>(std::time(nullptr));
    if (opts.backend == "headless") {
        backend = CreateHeadlessBackend(opts, error);
    } else {
        backend = CreateSdlBackend(opts, error);
    }
    if (!backend) return false;
    captureFailed = false;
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

void StopPlatform() {
    ResetWindows();
    backend.reset();
    if (trace) std::fclose(trace);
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

void SetScriptSeed(uint32_t scriptSeed) {
    if (!options.seed) options.seed = scriptSeed;
}

uint32_t RandomSeed() {
    return seed;
}

void PresentFrame(const FrameView& frame) {
    if (!backend) return;
    uint64_t index = presented;
    if (!options.captureDir.empty() &&
        std::find(options.captureFrames.begin(), options.captureFrames.end(), index) !=
            options.captureFrames.end()) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06llu.png",
                      static_cast<unsigned long long>(index));
        std::string path = options.captureDir + name;
        std::vector<uint8_t> rgb = FrameToRgb24(frame);
        if (!WritePngRgb24(path.c_str(), rgb.data(), frame.width, frame.height)) {
            std::fprintf(stderr, "taldrin: cannot write %s\n", path.c_str());
            captureFailed = true;
        }
    }
    backend->Present(frame);
    ++presented;
    if (presentObserver) presentObserver(frame, presented);
}

void SetPresentObserver(PresentObserver observer) {
    presentObserver = observer;
}

bool CaptureFailed() {
    return captureFailed;
}

uint64_t PresentedFrames() {
    return presented;
}

bool TakeSurfaceLoss() {
    return backend && backend->TakeSurfaceLoss();
}

const uint8_t* KeyboardState() {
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

void TraceScreen(int32_t enteredWith, int32_t returned) {
    if (!trace) return;
    std::fprintf(trace, "%d %d\n", enteredWith, returned);
    std::fflush(trace);
}

void RecordPacing(uint32_t ticks, float rate) {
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
