// SPDX-License-Identifier: GPL-3.0-or-later
// The test backend: no display, a virtual clock that runs at the display's 60 Hz
// retrace, and input from a script.
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <new>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/Backend.h"
#include "platform/InputScript.h"
#include "platform/Mixer.h"
#include "platform/Platform.h"
#include "platform/ScriptedInput.h"
#include "platform/Shutdown.h"

namespace plat {
namespace {

// One count of the virtual clock is a microsecond, so sleeps add to it unconverted and a retrace
// lasts 16666.67 counts.
constexpr int64_t kFrequency = 1'000'000;
constexpr int64_t kRefreshRate = 60;

// Time moves only when the game reads the counter, sleeps, presents or pumps while minimised;
// nothing here follows real time. Sound is mixed on the caller's own thread, one retrace at a
// time.
class HeadlessBackend : public Backend {
  public:
    // pacing_ is given the address of the member, so script_ must stay declared before it. The
    // extra frame in retrace_ holds the rounding: 22050 Hz needs up to 368 frames a retrace, and
    // 22050 / 60 gives 367.
    HeadlessBackend(InputScript script, std::string audioCapture, uint32_t audioRate)
        : script_(std::move(script)),
          pacing_(&script_),
          audioCapture_(std::move(audioCapture)),
          audioRate_(audioRate),
          retrace_((audioRate / kRefreshRate + 1) * Mixer::kChannels) {}
    // If sound is still open, this writes the capture files, so the mixer has to outlive the
    // backend or be closed first.
    ~HeadlessBackend() override { CloseAudio(); }

    bool OpenWindow(const char*, int) override { return true; }
    void HideWindow() override {}

    // No frame is presented while the window is minimised, so there the script's
    // next event is due at once, one per pump, and each pump stands for a retrace.
    // A minimise ends the pump, so that the game sees at least one minimised turn.
    void PumpEvents(MessageSink& sink, uint64_t presentedFrames) override {
        // A close signal ends the pump before any script event is taken; events due now keep their
        // place in the queue.
        if (TakeCloseSignal()) {
            input_.closed = true;
            sink.Post(WM_CLOSE, 0, 0);
            return;
        }
        CloseWhenIdle(sink);
        if (input_.minimised) {
            now_ += kFrequency / kRefreshRate;
            MixRetrace();
            // The event's frame number is ignored here, because presentedFrames stands still
            // without presents and the event might never fall due.
            if (next_ < script_.events.size()) {
                Apply(script_.events[next_++], sink);
                return;
            }
            // A feed may restore the window; when it has nothing to give, nothing can.
            if (InputFeed* feed = ActiveInputFeed()) {
                fed_.clear();
                feed->Feed(presentedFrames, &fed_);
                for (const ScriptEvent& e : fed_)
                    Apply(e, sink);
                if (!fed_.empty()) return;
            }
            // Neither the script nor a feed can restore the window now, so it is closed, and the
            // flag keeps this to a single WM_CLOSE.
            if (!input_.closed) {
                input_.closed = true;
                sink.Post(WM_CLOSE, 0, 0);
            }
            return;
        }
        // The pad moves the cursor before the events play, so a click due in this pump lands at
        // the moved position.
        const POINT pad = PadFrame(input_, presentedFrames, sink);
        if (pad.x || pad.y) cursor_ = Confine(cursor_.x + pad.x, cursor_.y + pad.y);
        // Events must be sorted by frame: one with a later frame holds back those behind it. With
        // frames 5, 9, 7 at presented frame 7, only the first plays.
        while (next_ < script_.events.size() && script_.events[next_].frame <= presentedFrames) {
            const ScriptEvent& e = script_.events[next_++];
            Apply(e, sink);
            if (e.type == ScriptEventType::Minimise) return;
        }
        if (InputFeed* feed = ActiveInputFeed()) {
            fed_.clear();
            feed->Feed(presentedFrames, &fed_);
            for (const ScriptEvent& e : fed_)
                Apply(e, sink);
        }
    }

    bool VirtualClock() const override { return true; }
    int64_t CounterFrequency() override { return kFrequency; }
    // Every reading moves the clock on by one count, so that a busy wait on it ends.
    int64_t Counter() override { return ++now_; }
    void SleepMicroseconds(uint32_t microseconds) override { now_ += microseconds; }

    POINT CursorPos() override { return cursor_; }
    void SetCursorPos(int x, int y) override { cursor_ = Confine(x, y); }
    // After a null the old rectangle stays in clip_, but clipped_ tells CursorArea that it no
    // longer counts. A new area pulls the cursor in at once.
    void ClipCursor(const RECT* rect) override {
        clipped_ = rect != nullptr;
        if (rect) clip_ = *rect;
        cursor_ = Confine(cursor_.x, cursor_.y);
    }

    const uint8_t* KeyState() override { return input_.keys.Bytes(); }
    void KeyStateRead() override { input_.keys.Read(); }
    bool KeyboardFocused() override { return !input_.minimised; }
    uint32_t KeyboardFocusLosses() override { return input_.focusLosses; }

    // The sound of one retrace is mixed at each flip, into memory.
    bool OpenAudio(Mixer* mixer) override {
        // mixer_ is set only once the rate has been accepted, so a failed allocation leaves no
        // newly opened mixer behind.
        try {
            mixer->SetRate(audioRate_);
        } catch (const std::bad_alloc&) {
            return false;
        }
        mixer_ = mixer;
        retraces_ = 0;
        mixer_->SetLogStarts(true);
        if (!audioCapture_.empty()) mixer_->SetCapture(true);
        return true;
    }
    void CloseAudio() override {
        // Makes a second call do nothing, so the destructor does not write the files again after
        // an explicit close.
        if (!mixer_) return;
        if (!audioCapture_.empty()) {
            if (!WriteWav16(audioCapture_, mixer_->Captured(), audioRate_))
                ReportOutputFailure(audioCapture_);
            if (!WriteStarts(audioCapture_ + ".txt", mixer_->Starts(), audioRate_))
                ReportOutputFailure(audioCapture_ + ".txt");
            if (!WriteLimiting(audioCapture_ + ".limiter.txt", mixer_->Limiting()))
                ReportOutputFailure(audioCapture_ + ".limiter.txt");
        }
        mixer_ = nullptr;
    }

    void PauseAudio(bool paused) override { audioPaused_ = paused; }

    // A flip waits for the next retrace: the clock moves to the next 1/60 s boundary.
    void Present(const FrameView&) override {
        // The boundary is rounded up to a whole count: from 0 the clock goes to 16667, then 33334.
        // Rounded down it would stop at 16666, which still lies before the first boundary, and
        // every later flip would find that same one.
        int64_t boundary = (now_ * kRefreshRate) / kFrequency + 1;
        now_ = std::max(now_, (boundary * kFrequency + kRefreshRate - 1) / kRefreshRate);
        MixRetrace();
    }

    bool TakeSurfaceLoss() override { return std::exchange(input_.surfacesLost, false); }

    bool ReplayPacing(uint64_t frame, uint32_t* ticks, float* rate) override {
        return pacing_.Take(frame, ticks, rate);
    }

  private:
    void MixRetrace() {
        // While paused the retrace count stands still too, although the clock runs on.
        if (!mixer_ || audioPaused_) return;
        // 1/60 s each, the rate's remainder spread over the retraces (735 at 44100 Hz).
        uint64_t from = retraces_ * audioRate_ / kRefreshRate;
        ++retraces_;
        // Taking the difference of two running totals loses no samples: at 22050 Hz the retraces
        // get 367 and 368 frames in turn.
        auto frames = static_cast<uint32_t>(retraces_ * audioRate_ / kRefreshRate - from);
        mixer_->Render(retrace_.data(), frames);
    }

  public:
    // Without --frames and without a quit in the script nothing would ever close the
    // window, so then the run ends ten minutes of game time after the last event.
    void EndWhenIdle(bool frameLimit) {
        // An empty script has no quit either, so its run is limited as well, counted from clock
        // zero.
        idleLimit_ = !frameLimit && std::none_of(script_.events.begin(), script_.events.end(),
                                                 [](const ScriptEvent& e) {
                                                     return e.type == ScriptEventType::Quit;
                                                 });
    }

  private:
    static constexpr int64_t kIdleLimit = 600 * kFrequency;

    void CloseWhenIdle(MessageSink& sink) {
        if (!idleLimit_ || input_.closed || next_ < script_.events.size()) return;
        // Apply sets lastEvent_ for fed events too, so a feed that keeps giving events holds this
        // limit off.
        if (now_ - lastEvent_ < kIdleLimit) return;
        std::fprintf(stderr,
                     "taldrin: ten minutes of game time passed after the input script's last "
                     "event; closing the window\n");
        input_.closed = true;
        sink.Post(WM_CLOSE, 0, 0);
    }

    static bool WriteStarts(const std::string& path, const std::vector<SoundStart>& starts,
                            uint32_t rate) {
        FILE* f = std::fopen(path.c_str(), "w");
        if (!f) return false;
        std::fprintf(f, "# frame seconds label volume loop position\n");
        // An empty label is written as "-", so that the line keeps its six columns.
        for (const SoundStart& s : starts)
            std::fprintf(f, "%llu %.3f %s %d %d %u\n", static_cast<unsigned long long>(s.frame),
                         static_cast<double>(s.frame) / rate,
                         s.label.empty() ? "-" : s.label.c_str(), s.volume, s.loop ? 1 : 0,
                         s.position);
        // The error flag must be read before fclose ends the stream; fclose itself can still fail
        // while writing out buffered data.
        const bool bad = std::ferror(f) != 0;
        return std::fclose(f) == 0 && !bad;
    }

    static bool WriteLimiting(const std::string& path, const LimiterReport& r) {
        FILE* f = std::fopen(path.c_str(), "w");
        if (!f) return false;
        std::fprintf(f,
                     "frames %llu\nreduced_frames %llu\nworst_db %.2f\nmedian_db %.2f\n"
                     "median_reduced_db %.2f\nsum_peak_dbfs %.2f\n",
                     static_cast<unsigned long long>(r.frames),
                     static_cast<unsigned long long>(r.reducedFrames), r.worstDb, r.medianDb,
                     r.medianReducedDb, r.peakDb);
        const bool bad = std::ferror(f) != 0;
        return std::fclose(f) == 0 && !bad;
    }

    // Each later change of cursor_ goes through here, so it stays within the current clip area.
    POINT Confine(int x, int y) const {
        const RECT a = CursorArea(clipped_, clip_);
        return POINT{ClampToRange(x, a.left, a.right), ClampToRange(y, a.top, a.bottom)};
    }

    // Moves are handled here because the cursor belongs to the backend; other events are played at
    // its present position.
    void Apply(const ScriptEvent& e, MessageSink& sink) {
        lastEvent_ = now_;
        if (e.type == ScriptEventType::Move) {
            cursor_ = Confine(e.x, e.y);
        } else {
            PlayScriptEvent(e, cursor_, input_, sink);
        }
    }

    InputScript script_;
    ScriptPacing pacing_;
    // Index of the first script event not yet played; it only grows.
    size_t next_ = 0;
    std::vector<ScriptEvent> fed_;
    int64_t now_ = 0;
    POINT cursor_{400, 300};
    bool clipped_ = false;
    RECT clip_{};
    ScriptedInput input_;
    bool idleLimit_ = false;
    int64_t lastEvent_ = 0;
    std::string audioCapture_;
    // Borrowed, not owned; null while sound is closed, which makes MixRetrace do nothing.
    Mixer* mixer_ = nullptr;
    bool audioPaused_ = false;
    uint32_t audioRate_;
    // Retraces mixed since sound was opened, the base of the running totals in MixRetrace.
    uint64_t retraces_ = 0;
    std::vector<int16_t> retrace_;
};

}  // namespace

// Returns null only when a named script fails to load; with no script named, an empty one is used.
std::unique_ptr<Backend> CreateHeadlessBackend(const PortOptions& options, std::string* error) {
    InputScript script;
    if (!options.inputScript.empty() && !LoadInputScript(options.inputScript, &script, error))
        return nullptr;
    // A rate of zero or less selects the mixer's default.
    auto rate = static_cast<uint32_t>(options.audioRate > 0 ? options.audioRate : Mixer::kRate);
    auto backend = std::make_unique<HeadlessBackend>(std::move(script), options.audioCapture, rate);
    backend->EndWhenIdle(options.frames.has_value());
    return backend;
}

}  // namespace plat
