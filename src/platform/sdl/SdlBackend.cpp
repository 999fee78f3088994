// SPDX-License-Identifier: GPL-3.0-or-later
// The real backend: one SDL window, a renderer that scales the 800 x 600 picture to it
// with the aspect kept, and SDL's events turned into the game's messages.
//
// The picture fills the largest 4:3 rectangle of the window: the "sharp" filter scales by
// nearest neighbour to the largest whole multiple, into a target texture, then linearly
// to the final size; pointer positions go through the same rectangle. Full-screen
// windows are made at the display's size, so that X servers without a window manager
// agree with SDL; a window too large for the usable desktop becomes the largest 4:3 size
// that fits, centred, and is shown only once its icon and size are set. Alt+Enter and
// F12 are handled here and never reach the game's keys. Only the parts of a frame that
// changed are uploaded (and, with the software renderer at 1:1, drawn). A lost X
// connection: Xlib's own handler calls exit() and the destructors then wait on the dead
// connection for ever, so we set one (XSetIOErrorHandler, looked up in the libX11 SDL
// loaded) that ends the run through plat::DisplayLost; Wayland's is in WaylandLoss.h.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <new>
#include <string>
#include <thread>
#include <utility>

#include "TaldrinIcon.h"
#include "platform/Backend.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/InputScript.h"
#include "platform/Language.h"
#include "platform/Mixer.h"
#include "platform/Platform.h"
#include "platform/ScriptedInput.h"
#include "platform/Settings.h"
#include "platform/Shutdown.h"
#include "platform/UserFolders.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/WaylandLoss.h"

namespace plat {
namespace {

constexpr int kGameWidth = 800;
constexpr int kGameHeight = 600;

uint32_t SdlFormatOf(const PixelFormat& f) {
    if (f.bitsPerPixel == 16 && f.redMask == 0xF800 && f.greenMask == 0x07E0 &&
        f.blueMask == 0x001F)
        return SDL_PIXELFORMAT_RGB565;
    if (f.bitsPerPixel == 16 && f.redMask == 0x7C00 && f.greenMask == 0x03E0 &&
        f.blueMask == 0x001F)
        return SDL_PIXELFORMAT_RGB555;
    if (f.bitsPerPixel == 32 && f.redMask == 0xFF0000 && f.greenMask == 0xFF00 &&
        f.blueMask == 0xFF)
        return SDL_PIXELFORMAT_RGB888;
    if (f.bitsPerPixel == 24 && f.redMask == 0xFF0000 && f.greenMask == 0xFF00 &&
        f.blueMask == 0xFF)
        return SDL_PIXELFORMAT_BGR24;  // bytes B, G, R in memory
    return SDL_PIXELFORMAT_UNKNOWN;
}

void SetWindowIcon(SDL_Window* window) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(kTaldrinIcon), kTaldrinIconSize, kTaldrinIconSize, 32,
        kTaldrinIconSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Xlib's own handler for a lost connection calls exit(), whose destructors then wait
// on the dead connection for ever; SDL leaves it in place and reports nothing. Ours
// ends the process itself. Xlib comes with SDL's X11 driver, found without linking it.
struct XDisplay;
using XIOErrorHandler = int (*)(XDisplay*);

int OnXConnectionLost(XDisplay*) {
    static std::string message;
    const char* name = std::getenv("DISPLAY");
    message = std::string("lost the connection to the X server") +
              (name && *name ? std::string(" ") + name : std::string());
    DisplayLost(message.c_str());
}

void CatchXConnectionLoss() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") return;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler")))
        set(OnXConnectionLost);
    dlclose(xlib);  // SDL holds it loaded
}

class SdlBackend : public Backend {
  public:
    explicit SdlBackend(const PortOptions& options) : options_(options) {}

    ~SdlBackend() override {
        // A recording ends with the window closing, so that its replay ends by itself:
        // one frame after the last one the game pumped, when the game ended on its own.
        if (record_.is_open() && !quitRecorded_) {
            frame_ += 1;
            Record(ScriptEventType::Quit);
        }
        if (record_.is_open()) {
            record_.close();
            if (record_.fail()) ReportOutputFailure(options_.recordScript);
        }
        CloseAudio();
        if (renderer_) SDL_DelEventWatch(ForgetCanvas, this);
        if (texture_) SDL_DestroyTexture(texture_);
        if (upscaled_) SDL_DestroyTexture(upscaled_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        for (auto& [id, pad] : pads_)
            SDL_GameControllerClose(pad);
        if (virtualPad_) SDL_JoystickClose(virtualPad_);
        if (virtualPadIndex_ >= 0) SDL_JoystickDetachVirtual(virtualPadIndex_);
        if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }

    bool Init(std::string* error) {
        // Without a display SDL would fall back to its offscreen driver and the game
        // would run unseen; a driver the player picks (kmsdrm, offscreen) is respected.
        if (!HasDisplay()) {
            *error =
                "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (start the game in a "
                "desktop session, or choose a driver with SDL_VIDEODRIVER)";
            return false;
        }
        // The port catches the close signals itself, the same way on every backend.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
            *error = std::string("SDL: ") + SDL_GetError();
            return false;
        }
        // Pads plug in at any time; without the subsystem there is just no pad.
        // The virtual pad's window may never get the focus (dummy driver, no window
        // manager); a player's pad speaks only to the focused game.
        const bool virtualPad = std::getenv("TALDRIN_VIRTUAL_PAD") != nullptr;
        if (virtualPad) SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (padsStarted_ && virtualPad) AttachVirtualPad();
        if (!options_.inputScript.empty()) {
            if (!LoadInputScript(options_.inputScript, &script_, error)) return false;
            pacing_ = ScriptPacing(&script_);
            replaying_ = true;
        }
        if (!options_.recordScript.empty()) {
            record_.open(options_.recordScript, std::ios::binary | std::ios::trunc);
            if (!record_) {
                *error = "cannot write the input script " + options_.recordScript;
                return false;
            }
        }
        return true;
    }

    bool OpenWindow(const char* title, int) override {
        if (window_) return true;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "taldrin: no display: %s\n", SDL_GetError());
            return false;
        }
        // A display that does not answer makes SDL fall back to a driver that shows
        // nothing; those are for the player to ask for by name.
        if (const std::string unseen = UnaskedUnseenDriver(); !unseen.empty()) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            std::fprintf(stderr,
                         "taldrin: no display: %s does not answer (SDL fell back to "
                         "its %s driver; choose one with SDL_VIDEODRIVER)\n",
                         DisplayNames().c_str(), unseen.c_str());
            return false;
        }
        videoStarted_ = true;
        CatchXConnectionLoss();
        SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "0");
        // Relative motion arrives unscaled; RelativeScale() turns it into game pixels
        // keeping the fractions, so slow movements pan smoothly at any window size.
        SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
        scale_ = options_.scale > 0 ? options_.scale : DefaultScale();
        fullscreen_ = options_.fullscreen;
        // Hidden until its icon is set, so that no frame without it flashes up.
        uint32_t flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
        // In the browser a resizable window is a canvas that fills the page's window;
        // there the page lays the canvas out.
        if (!browser::kInBrowser) flags |= SDL_WINDOW_RESIZABLE;
        SDL_Rect place = WindowPlace(0);
        if (fullscreen_) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            // Already the display's size, for servers without a window manager to
            // make it so: there SDL would believe in a size the window never got.
            SDL_GetDisplayBounds(0, &place);
        }
        window_ = SDL_CreateWindow(title, place.x, place.y, place.w, place.h, flags);
        if (!window_) {
            std::fprintf(stderr, "taldrin: cannot open a window: %s\n", SDL_GetError());
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            std::fprintf(stderr, "taldrin: cannot render: %s\n", SDL_GetError());
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            return false;
        }
        SDL_RendererInfo info;
        softwareRenderer_ =
            SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        SDL_AddEventWatch(ForgetCanvas, this);
        WatchWaylandConnection(window_);
        SetWindowIcon(window_);
        SDL_ShowWindow(window_);
        SDL_ShowCursor(SDL_DISABLE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
        return true;
    }

    void HideWindow() override {
        if (window_) SDL_HideWindow(window_);
    }

    void PumpEvents(MessageSink& sink, uint64_t presentedFrames) override {
        frame_ = presentedFrames;
        if (record_.is_open() && !seedWritten_) {
            record_ << "seed " << RandomSeed() << "\n"
                    << "language " << kLanguageNames[GameLanguage()] << "\n"
                    << "sensitivity " << RunSettings().mouseSensitivity << "\n"
                    << "padspeed " << RunSettings().gamepadSpeed << "\n"
                    << "volume " << RunSettings().masterVolume << " " << RunSettings().musicVolume
                    << " " << RunSettings().effectsVolume << "\n"
                    << "mute " << (RunSettings().mute ? "yes" : "no") << "\n"
                    << "fullscreen " << (fullscreen_ ? "yes" : "no") << "\n";
            seedWritten_ = true;
        }
        const POINT pad = PadFrame(input_, presentedFrames, sink);
        if (pad.x || pad.y) {
            cx_ += static_cast<float>(pad.x);
            cy_ += static_cast<float>(pad.y);
            Confine();
            // The stick's lines replay this move; a move line too would make it twice.
            recordedX_ = static_cast<int>(cx_);
            recordedY_ = static_cast<int>(cy_);
        }
        SDL_Event e;
        // The game spins on its pump while inactive; wait here instead of burning a core.
        if (!active_ && SDL_WaitEventTimeout(&e, 10)) Handle(e, sink);
        while (SDL_PollEvent(&e))
            Handle(e, sink);
        CheckWaylandConnection();
        if (TakeCloseSignal()) Close(sink);
        if (replaying_) PlayScript(sink, presentedFrames);
        RecordStick();
        FlushMove();
        // A recording is most wanted from a game that crashed or hung: keep it on disk.
        if (record_.is_open()) record_.flush();
    }

    int64_t CounterFrequency() override {
        return static_cast<int64_t>(SDL_GetPerformanceFrequency());
    }
    int64_t Counter() override { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }
    void SleepMicroseconds(uint32_t microseconds) override {
        if constexpr (browser::kInBrowser) return browser::Sleep(microseconds);
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
    }

    POINT CursorPos() override {
        return POINT{static_cast<int32_t>(cx_), static_cast<int32_t>(cy_)};
    }
    // Keeps the sub-pixel rest of the relative motion: the level re-centres the cursor
    // every frame, and slow movements at a large scale would otherwise never pan.
    void SetCursorPos(int x, int y) override {
        cx_ = static_cast<float>(x) + (cx_ - std::floor(cx_));
        cy_ = static_cast<float>(y) + (cy_ - std::floor(cy_));
        Confine();
    }
    void ClipCursor(const RECT* rect) override {
        clipped_ = rect != nullptr;
        if (rect) clip_ = *rect;
        ApplyConfinement();
        Confine();
    }

    const uint8_t* KeyState() override { return input_.keys.Bytes(); }
    void KeyStateRead() override { input_.keys.Read(); }
    bool KeyboardFocused() override { return focused_; }
    uint32_t KeyboardFocusLosses() override { return input_.focusLosses; }

    // Stereo 16-bit at the rate the device prefers, which the mixer then mixes at, so
    // that nothing is resampled twice.
    static int PreferredRate() {
        auto usable = [](int rate) { return rate >= 8000 && rate <= 192000; };
#if SDL_VERSION_ATLEAST(2, 24, 0)
        SDL_AudioSpec spec{};
        char* name = nullptr;
        if (SDL_GetDefaultAudioInfo(&name, &spec, 0) == 0) {
            SDL_free(name);
            if (usable(spec.freq)) return spec.freq;
        }
#endif
        // Drivers that cannot tell (dummy, disk) take SDL's own setting.
        const char* asked = SDL_getenv("SDL_AUDIO_FREQUENCY");
        if (asked && usable(std::atoi(asked))) return std::atoi(asked);
        return static_cast<int>(Mixer::kRate);
    }

    bool OpenAudio(Mixer* mixer) override {
        CloseAudio();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "taldrin: no sound: %s\n", SDL_GetError());
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = options_.audioRate > 0 ? options_.audioRate : PreferredRate();
        want.format = AUDIO_S16SYS;
        want.channels = Mixer::kChannels;
        want.samples = static_cast<uint16_t>(options_.audioBufferFrames);
        want.callback = [](void* user, uint8_t* stream, int len) {
            static_cast<Mixer*>(user)->Render(reinterpret_cast<int16_t*>(stream),
                                              static_cast<uint32_t>(len) / 4);
        };
        want.userdata = mixer;
        SDL_AudioSpec have{};
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (audio_ == 0) {
            std::fprintf(stderr, "taldrin: no sound: %s\n", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        try {
            mixer->SetRate(static_cast<uint32_t>(have.freq));
        } catch (const std::bad_alloc&) {
            CloseAudio();
            return false;
        }
        SDL_PauseAudioDevice(audio_, 0);
        return true;
    }
    void PauseAudio(bool paused) override {
        if (audio_ != 0) SDL_PauseAudioDevice(audio_, paused ? 1 : 0);
    }
    void SetFullscreen(bool fullscreen) override {
        if (window_ && fullscreen != fullscreen_) ToggleFullscreen();
    }
    void CloseAudio() override {
        if (audio_ == 0) return;
        SDL_CloseAudioDevice(audio_);  // waits for a running callback
        audio_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Present(const FrameView& frame) override {
        if (!renderer_) return;
        uint32_t format = SdlFormatOf(frame.format);
        const void* pixels = frame.pixels;
        int pitch = frame.pitch;
        bool part = frame.changed != nullptr;
        if (format == SDL_PIXELFORMAT_UNKNOWN) {
            converted_ = FrameToRgb24(frame);
            pixels = converted_.data();
            pitch = frame.width * 3;
            format = SDL_PIXELFORMAT_RGB24;
            part = false;
        }
        if (!texture_ || textureFormat_ != format || textureW_ != frame.width ||
            textureH_ != frame.height) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING,
                                         frame.width, frame.height);
            textureScaleSet_ = false;
            textureFormat_ = format;
            textureW_ = frame.width;
            textureH_ = frame.height;
            textureHolds_ = false;
        }
        if (!texture_) return;
        part = part && textureHolds_;
        if (!Upload(frame, pixels, pitch, part)) {
            textureHolds_ = false;
            return;
        }
        textureHolds_ = true;
        int w = 0, h = 0;
        const bool sized = SDL_GetRendererOutputSize(renderer_, &w, &h) == 0;
        const SDL_Rect r = PictureRect();
        // The software renderer keeps the window's pixels from one present to the next:
        // where the picture lies on them pixel for pixel, only the changed parts are drawn.
        const bool oneToOne = softwareRenderer_ && sized && r.x == 0 && r.y == 0 && r.w == w &&
                              r.h == h && w == kGameWidth && h == kGameHeight &&
                              frame.width == kGameWidth && frame.height == kGameHeight;
        if (part && oneToOne && canvasHolds_) {
            for (int i = 0; i < frame.changedCount; ++i) {
                const SDL_Rect c = ToSdl(frame.changed[i]);
                SDL_RenderCopy(renderer_, texture_, &c, &c);
            }
        } else {
            // Only the bars beside a letterboxed picture need clearing; a picture that
            // fills the window covers every pixel anyway.
            if (!sized || r.w != w || r.h != h) {
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
                SDL_RenderClear(renderer_);
            }
            DrawPicture();
        }
        SDL_RenderPresent(renderer_);
        browser::Presented();
        canvasHolds_ = oneToOne;
        PaceToRefresh();
        if (screenshotWanted_) {
            screenshotWanted_ = false;
            SaveScreenshot(frame);
        }
    }

    int32_t LayoutChar(uint8_t dik) override {
        SDL_Scancode scancode = SdlScancodeFromDik(dik);
        if (scancode == SDL_SCANCODE_UNKNOWN) return 0;
        SDL_Keycode key = SDL_GetKeyFromScancode(scancode);
        if (key & SDLK_SCANCODE_MASK) return 0;  // a key without a character
        return static_cast<int32_t>(key);
    }

    bool TakeSurfaceLoss() override {
        return std::exchange(input_.surfacesLost, false);
    }

    bool ReplayPacing(uint64_t frame, uint32_t* ticks, float* rate) override {
        return replaying_ && pacing_.Take(frame, ticks, rate);
    }

    void WindowClosedByPort() override {
        if (quitRecorded_) return;
        Record(ScriptEventType::Quit);
        quitRecorded_ = true;
    }

    void RecordPacing(uint64_t frame, uint32_t ticks, float rate) override {
        if (!record_.is_open()) return;
        ScriptEvent e;
        e.frame = frame;
        e.type = ScriptEventType::Clock;
        e.ticks = ticks;
        e.rate = rate;
        record_ << FormatScriptEvent(e) << "\n";
    }

  private:
    static SDL_Rect ToSdl(const FrameRect& r) {
        return SDL_Rect{r.x, r.y, r.w, r.h};
    }

    // The frame into the texture: its changed parts alone when `part`.
    bool Upload(const FrameView& frame, const void* pixels, int pitch, bool part) {
        if (!part) return SDL_UpdateTexture(texture_, nullptr, pixels, pitch) == 0;
        const int bytes = frame.format.bitsPerPixel / 8;
        for (int i = 0; i < frame.changedCount; ++i) {
            const SDL_Rect c = ToSdl(frame.changed[i]);
            const uint8_t* from = static_cast<const uint8_t*>(pixels) +
                                  static_cast<ptrdiff_t>(c.y) * pitch + c.x * bytes;
            if (SDL_UpdateTexture(texture_, &c, from, pitch) != 0) return false;
        }
        return true;
    }

    // Any window event may have replaced or resized the window's pixels, and a reset
    // renderer forgot them.
    static int ForgetCanvas(void* self, SDL_Event* e) {
        if (e->type == SDL_WINDOWEVENT || e->type == SDL_RENDER_TARGETS_RESET ||
            e->type == SDL_RENDER_DEVICE_RESET)
            static_cast<SdlBackend*>(self)->canvasHolds_ = false;
        return 0;
    }

    // Where the picture lies in the window's pixels: as large as fits with its 4:3
    // aspect, centred, the rest black.
    SDL_Rect PictureRect() const {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0)
            return SDL_Rect{0, 0, kGameWidth, kGameHeight};
        int pw = w, ph = static_cast<int>(int64_t{w} * kGameHeight / kGameWidth);
        if (ph > h) {
            ph = h;
            pw = static_cast<int>(int64_t{h} * kGameWidth / kGameHeight);
        }
        return SDL_Rect{(w - pw) / 2, (h - ph) / 2, std::max(pw, 1), std::max(ph, 1)};
    }

    // Sharp: nearest neighbour up to the largest whole multiple that fits, so pixels
    // stay square and crisp, then one smooth step to the final size.
    void DrawPicture() {
        const SDL_Rect dst = PictureRect();
        const int k = std::max(1, std::min(dst.w / kGameWidth, dst.h / kGameHeight));
        const bool exact = dst.w == kGameWidth * k && dst.h == kGameHeight * k;
        ScaleFilter filter = options_.filter;
        if (filter == ScaleFilter::Sharp && (exact || k == 1))
            filter = exact ? ScaleFilter::Nearest : ScaleFilter::Linear;
        if (filter == ScaleFilter::Sharp && Upscaled(k)) {
            SetScaleMode(SDL_ScaleModeNearest);
            SDL_SetRenderTarget(renderer_, upscaled_);
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, upscaled_, nullptr, &dst);
            return;
        }
        SetScaleMode(filter == ScaleFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }

    // Changing the mode makes the software renderer set its copy up again: only on change.
    void SetScaleMode(SDL_ScaleMode mode) {
        if (textureScaleSet_ && textureScale_ == mode) return;
        SDL_SetTextureScaleMode(texture_, mode);
        textureScale_ = mode;
        textureScaleSet_ = true;
    }

    // The intermediate picture at k times the game's size; false when the renderer
    // cannot draw into textures.
    bool Upscaled(int k) {
        if (upscaled_ && upscaledScale_ == k) return true;
        if (upscaled_) SDL_DestroyTexture(upscaled_);
        upscaled_ = nullptr;
        if (!SDL_RenderTargetSupported(renderer_)) return false;
        upscaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                      kGameWidth * k, kGameHeight * k);
        if (!upscaled_) return false;
        SDL_SetTextureScaleMode(upscaled_, SDL_ScaleModeLinear);
        upscaledScale_ = k;
        return true;
    }

    // Window units (events) to the renderer's pixels differ on high-density screens.
    void WindowToPixels(float* x, float* y) const {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0 || ww <= 0 || wh <= 0) return;
        *x = *x * static_cast<float>(pw) / static_cast<float>(ww);
        *y = *y * static_cast<float>(ph) / static_cast<float>(wh);
    }

    // A pointer position in window units to game pixels, through the letterbox.
    void PointerToGame(int wx, int wy) {
        float x = static_cast<float>(wx), y = static_cast<float>(wy);
        WindowToPixels(&x, &y);
        const SDL_Rect r = PictureRect();
        cx_ = (x - static_cast<float>(r.x)) * kGameWidth / static_cast<float>(r.w);
        cy_ = (y - static_cast<float>(r.y)) * kGameHeight / static_cast<float>(r.h);
        Confine();
    }

    void ToggleFullscreen() {
        canvasHolds_ = false;
        if constexpr (browser::kInBrowser) return browser::ToggleFullscreen();
        const bool want = !fullscreen_;
        SDL_Rect display;
        if (want && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0) {
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
        }
        if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            std::fprintf(stderr, "taldrin: cannot switch the display mode: %s\n", SDL_GetError());
            return;
        }
        fullscreen_ = want;
        if (!fullscreen_) {
            const SDL_Rect place = WindowPlace(std::max(0, SDL_GetWindowDisplayIndex(window_)));
            SDL_SetWindowSize(window_, place.w, place.h);
            SDL_SetWindowPosition(window_, place.x, place.y);
        }
    }

    void SaveScreenshot(const FrameView& frame) {
        const std::string folder = PicturesFolder() + "/Taldrin";
        if (!MakeFolders(folder)) {
            std::fprintf(stderr, "taldrin: cannot make the screenshot folder %s\n", folder.c_str());
            return;
        }
        const std::string path = NewScreenshotPath(folder);
        std::vector<uint8_t> rgb = FrameToRgb24(frame);
        if (WritePngRgb24(path.c_str(), rgb.data(), frame.width, frame.height)) {
            std::fprintf(stderr, "taldrin: screenshot saved as %s\n", path.c_str());
            browser::OfferDownload(path.c_str());
        } else {
            std::fprintf(stderr, "taldrin: cannot write the screenshot %s\n", path.c_str());
        }
    }

    // Focus lost counts as minimised: the game pauses and the pointer is let go.
    void SetActive(bool active, MessageSink& sink) {
        if (active == active_) return;
        active_ = active;
        Record(active ? ScriptEventType::Restore : ScriptEventType::Minimise);
        sink.Post(WM_ACTIVATE, active ? MakeWParam(WA_ACTIVE, 0) : MakeWParam(WA_INACTIVE, 1), 0);
        ApplyConfinement();
    }

    void ApplyConfinement() {
        const bool confine = clipped_ && active_;
        // Relative motion drives the cursor while it is confined, so the system
        // pointer is never warped and cannot leave the window.
        if (SDL_SetRelativeMouseMode(confine ? SDL_TRUE : SDL_FALSE) != 0 && confine) {
            // No raw input here: warping the pointer back to the centre serves as well.
            SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "1");
            SDL_SetRelativeMouseMode(SDL_TRUE);
        }
        if (window_) SDL_SetWindowGrab(window_, confine ? SDL_TRUE : SDL_FALSE);
    }

    // A recorded game played in the window, for demos and bug reports: the script's
    // events stand in for the player's (whose mouse and keys are not read), on the
    // recorded pacing. While the script has the window minimised no frame is presented,
    // so there its next event is due at once, one per pump, as on the headless backend.
    void PlayScript(MessageSink& sink, uint64_t presentedFrames) {
        if (input_.minimised) {
            if (next_ < script_.events.size()) {
                ApplyScriptEvent(script_.events[next_++], sink);
            } else if (!input_.closed) {
                input_.closed = true;
                sink.Post(WM_CLOSE, 0, 0);
            }
            return;
        }
        while (next_ < script_.events.size() && script_.events[next_].frame <= presentedFrames) {
            const ScriptEvent& e = script_.events[next_++];
            ApplyScriptEvent(e, sink);
            if (e.type == ScriptEventType::Minimise) break;
        }
    }

    void ApplyScriptEvent(const ScriptEvent& e, MessageSink& sink) {
        // With the virtual pad the script's pad lines go through SDL's controller events.
        if (virtualPad_ && e.type == ScriptEventType::PadButton) {
            SetVirtualButton(static_cast<PadButton>(e.key), e.down);
            return;
        }
        if (virtualPadIndex_ >= 0 && e.type == ScriptEventType::PadUnplug) {
            SDL_JoystickClose(virtualPad_);
            virtualPad_ = nullptr;
            SDL_JoystickDetachVirtual(virtualPadIndex_);
            virtualPadIndex_ = -1;
            return;
        }
        if (std::getenv("TALDRIN_VIRTUAL_PAD") && !virtualPad_ &&
            e.type == ScriptEventType::PadPlug) {
            AttachVirtualPad();
            return;
        }
        if (virtualPad_ && e.type == ScriptEventType::PadStick) {
            SDL_JoystickSetVirtualAxis(virtualPad_, SDL_CONTROLLER_AXIS_LEFTX,
                                       static_cast<int16_t>(e.x));
            SDL_JoystickSetVirtualAxis(virtualPad_, SDL_CONTROLLER_AXIS_LEFTY,
                                       static_cast<int16_t>(e.y));
            return;
        }
        if (e.type == ScriptEventType::Move) {
            cx_ = static_cast<float>(e.x);
            cy_ = static_cast<float>(e.y);
            Confine();
        } else {
            PlayScriptEvent(e, CursorPos(), input_, sink);
        }
    }

    // Alt+Enter and F12 belong to the port: the game never sees them.
    bool HandlePortKey(const SDL_KeyboardEvent& key) {
        const SDL_Scancode code = key.keysym.scancode;
        if (key.type == SDL_KEYUP) {
            if (!portKeyHeld_[code]) return false;
            portKeyHeld_[code] = false;
            return true;
        }
        const bool altEnter = (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) &&
                              (key.keysym.mod & KMOD_ALT);
        if (!altEnter && code != SDL_SCANCODE_F12) return portKeyHeld_[code];
        if (!key.repeat) {
            // Kept for the next start as the options' row keeps it; the browser's page
            // has its own full screen, which no start can ask for.
            if (altEnter && browser::kInBrowser) ToggleFullscreen();
            if (altEnter && !browser::kInBrowser) ChooseFullscreen(!fullscreen_);
            if (code == SDL_SCANCODE_F12) screenshotWanted_ = true;
        }
        portKeyHeld_[code] = true;
        return true;
    }

    // Where the present does not wait for the retrace (SDL's dummy driver, some X
    // servers) the game would run as fast as it can: there presents are spaced to the
    // display's refresh by sleeping. Whether they wait is seen from the first frames.
    void PaceToRefresh() {
        const int64_t now = Counter();
        const int64_t period = CounterFrequency() / RefreshRate();
        if (probed_ < kProbeFrames) {
            if (probed_ > 0) probeTotal_ += now - lastPresent_;
            lastPresent_ = now;
            if (++probed_ == kProbeFrames)
                pace_ = probeTotal_ < period * (kProbeFrames - 1) * 3 / 4;
            return;
        }
        if (!pace_) return;
        const int64_t deadline = lastPresent_ + period;
        if (now < deadline && browser::kInBrowser) {
            browser::Sleep(
                static_cast<uint32_t>((deadline - now) * 1'000'000 / CounterFrequency()));
        } else if (now < deadline) {
            std::this_thread::sleep_for(
                std::chrono::nanoseconds((deadline - now) * 1'000'000'000 / CounterFrequency()));
        }
        // Late by less than a frame keeps the cadence; later starts it afresh.
        lastPresent_ = now < deadline + period ? deadline : now;
    }

    int RefreshRate() {
        if (refreshRate_ == 0) {
            SDL_DisplayMode mode;
            refreshRate_ = 60;
            if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) ==
                    0 &&
                mode.refresh_rate >= 24 && mode.refresh_rate <= 500)
                refreshRate_ = mode.refresh_rate;
        }
        return refreshRate_;
    }

    // The driver SDL chose when it shows nothing and no SDL_VIDEODRIVER asked for it.
    static std::string UnaskedUnseenDriver() {
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if (asked && *asked) return {};
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string d = driver ? driver : "";
        return d == "offscreen" || d == "dummy" ? d : std::string();
    }

    // The displays the environment names, for a message: "the X display :99".
    static std::string DisplayNames() {
        std::string names;
        const char* x = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (x && *x) names = std::string("the X display ") + x;
        if (wayland && *wayland)
            names += (names.empty() ? "" : " or ") + std::string("the Wayland display ") + wayland;
        return names.empty() ? "the display" : names;
    }

    static bool HasDisplay() {
        if (browser::kInBrowser) return true;  // the page's canvas
        for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
            const char* value = std::getenv(name);
            if (value && *value) return true;
        }
        return false;
    }

    // `scale_` times the game's size, centred on the display's usable area; where that
    // is smaller, the largest 4:3 size (whole pixels both ways) shown whole there.
    SDL_Rect WindowPlace(int display) const {
        SDL_Rect place{static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display)),
                       static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display)),
                       kGameWidth * scale_, kGameHeight * scale_};
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w < 4 || usable.h < 3)
            return place;
        if (place.w > usable.w || place.h > usable.h) {
            const int unit = std::min(usable.w / 4, usable.h / 3);
            place.w = unit * 4;
            place.h = unit * 3;
        }
        place.x = usable.x + (usable.w - place.w) / 2;
        place.y = usable.y + (usable.h - place.h) / 2;
        return place;
    }

    // The largest whole multiple of 800 x 600 that leaves room for the desktop's panels.
    static int DefaultScale() {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
        int scale = std::min(usable.w * 9 / 10 / kGameWidth, usable.h * 9 / 10 / kGameHeight);
        return std::max(scale, 1);
    }

    void Confine() {
        const RECT a = CursorArea(clipped_, clip_);
        cx_ = ClampToRange(cx_, a.left, a.right);
        cy_ = ClampToRange(cy_, a.top, a.bottom);
    }

    // Game pixels per window unit: the picture fills the window with its aspect kept.
    float RelativeScale() const {
        float x = 1.0f, y = 1.0f;
        WindowToPixels(&x, &y);
        const SDL_Rect r = PictureRect();
        return x * kGameWidth / static_cast<float>(r.w);
    }

    LPARAM At() const {
        return MakeLParam(static_cast<int>(cx_), static_cast<int>(cy_));
    }

    void Record(ScriptEventType type, uint8_t key = 0, bool down = false) {
        if (!record_.is_open()) return;  // PumpEvents has written the seed line
        ScriptEvent e;
        e.frame = frame_;
        e.type = type;
        e.x = static_cast<int>(cx_);
        e.y = static_cast<int>(cy_);
        e.key = key;
        e.down = down;
        record_ << FormatScriptEvent(e) << "\n";
    }

    void FlushMove() {
        POINT p = CursorPos();
        if (p.x == recordedX_ && p.y == recordedY_) return;
        recordedX_ = p.x;
        recordedY_ = p.y;
        Record(ScriptEventType::Move);
    }

    // The window closed by the player, the desktop or a signal.
    void Close(MessageSink& sink) {
        Record(ScriptEventType::Quit);
        quitRecorded_ = true;
        sink.Post(WM_CLOSE, 0, 0);
    }

    static PadButton PadButtonOf(uint8_t button) {
        switch (button) {
            case SDL_CONTROLLER_BUTTON_A:
                return PadButton::A;
            case SDL_CONTROLLER_BUTTON_B:
                return PadButton::B;
            case SDL_CONTROLLER_BUTTON_X:
                return PadButton::X;
            case SDL_CONTROLLER_BUTTON_Y:
                return PadButton::Y;
            case SDL_CONTROLLER_BUTTON_BACK:
                return PadButton::Back;
            case SDL_CONTROLLER_BUTTON_START:
                return PadButton::Start;
            case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
                return PadButton::LeftShoulder;
            case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                return PadButton::RightShoulder;
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
                return PadButton::Up;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                return PadButton::Down;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                return PadButton::Left;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                return PadButton::Right;
            default:
                return PadButton::Count;
        }
    }

    void PadPress(PadButton b, bool down, MessageSink& sink) {
        FlushMove();
        ScriptEvent e;
        e.frame = frame_;
        e.type = ScriptEventType::PadButton;
        e.key = static_cast<uint8_t>(b);
        e.down = down;
        if (record_.is_open()) record_ << FormatScriptEvent(e) << "\n";
        input_.pad.Button(b, down, CursorPos(), input_.keys, sink);
    }

    void PadAxis(uint8_t axis, int16_t value, MessageSink& sink) {
        if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
            stickX_ = value;
        } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
            stickY_ = value;
        } else if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                   axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            const int i = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1;
            const bool pressed = value >= kTriggerPressed;
            if (pressed != triggerHeld_[i]) {
                triggerHeld_[i] = pressed;
                PadPress(i == 0 ? PadButton::LeftTrigger : PadButton::RightTrigger, pressed, sink);
            }
        }
    }

    // The stick's position once a pump, when it changed: a pad sends far more than the
    // frames need.
    void RecordStick() {
        if (stickX_ == stickRecordedX_ && stickY_ == stickRecordedY_) return;
        stickRecordedX_ = stickX_;
        stickRecordedY_ = stickY_;
        input_.pad.Stick(stickX_, stickY_);
        ScriptEvent e;
        e.frame = frame_;
        e.type = ScriptEventType::PadStick;
        e.x = stickX_;
        e.y = stickY_;
        if (record_.is_open()) record_ << FormatScriptEvent(e) << "\n";
    }

    void LetGoOfPad(MessageSink& sink) {
        FlushMove();
        Record(ScriptEventType::PadUnplug);
        input_.pad.Unplug(CursorPos(), input_.keys, sink);
        triggerHeld_[0] = triggerHeld_[1] = false;
        stickX_ = stickY_ = stickRecordedX_ = stickRecordedY_ = 0;
    }

    // For tests without hardware: a virtual pad SDL maps as a game controller, which
    // the script's pad lines then drive.
    void AttachVirtualPad() {
        virtualPadIndex_ =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        if (virtualPadIndex_ < 0) {
            std::fprintf(stderr, "taldrin: no virtual pad: %s\n", SDL_GetError());
            return;
        }
        virtualPad_ = SDL_JoystickOpen(virtualPadIndex_);
    }

    void SetVirtualButton(PadButton b, bool down) {
        const int16_t travel = down ? 32767 : 0;
        switch (b) {
            case PadButton::LeftTrigger:
                SDL_JoystickSetVirtualAxis(virtualPad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, travel);
                return;
            case PadButton::RightTrigger:
                SDL_JoystickSetVirtualAxis(virtualPad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, travel);
                return;
            default:
                break;
        }
        for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
            if (PadButtonOf(static_cast<uint8_t>(button)) == b)
                SDL_JoystickSetVirtualButton(virtualPad_, button, down ? 1 : 0);
        }
    }

    void Handle(const SDL_Event& e, MessageSink& sink) {
        switch (e.type) {
            case SDL_QUIT:
                CheckWaylandConnection();
                Close(sink);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    minimised_ = true;
                    SetActive(false, sink);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    focused_ = false;
                    ++input_.focusLosses;
                    SetActive(false, sink);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    focused_ = true;
                    if (!minimised_) SetActive(true, sink);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    minimised_ = false;
                    if (focused_) SetActive(true, sink);
                }
                break;
            case SDL_MOUSEMOTION:
                if (replaying_) break;
                if (clipped_) {
                    const float scale =
                        RelativeScale() * static_cast<float>(RunSettings().mouseSensitivity) / 100;
                    cx_ += static_cast<float>(e.motion.xrel) * scale;
                    cy_ += static_cast<float>(e.motion.yrel) * scale;
                } else {
                    PointerToGame(e.motion.x, e.motion.y);
                }
                Confine();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (replaying_) break;
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (!clipped_) PointerToGame(e.button.x, e.button.y);
                FlushMove();
                if (e.button.button == SDL_BUTTON_LEFT) {
                    Record(down ? ScriptEventType::LeftDown : ScriptEventType::LeftUp);
                    sink.Post(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down ? 1 : 0, At());
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    Record(down ? ScriptEventType::RightDown : ScriptEventType::RightUp);
                    sink.Post(down ? WM_RBUTTONDOWN : WM_RBUTTONUP, down ? 2 : 0, At());
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (HandlePortKey(e.key) || replaying_) break;
                if (e.key.repeat) {
                    // At the desktop's pace; recorded, so that a replay repeats alike.
                    const uint8_t dik = DikFromSdlScancode(e.key.keysym.scancode);
                    if (dik) Record(ScriptEventType::KeyRepeat, dik, true);
                    sink.Post(WM_KEYDOWN, VirtualKeyFromSdl(e.key.keysym.sym),
                              (static_cast<LPARAM>(dik) << 16) | kKeyWasDown);
                    break;
                }
                bool down = e.type == SDL_KEYDOWN;
                uint8_t dik = DikFromSdlScancode(e.key.keysym.scancode);
                if (dik) {
                    if (down) {
                        input_.keys.Press(dik);
                    } else {
                        input_.keys.Release(dik, active_);
                    }
                    Record(ScriptEventType::Key, dik, down);
                }
                if (down) {
                    sink.Post(WM_KEYDOWN, VirtualKeyFromSdl(e.key.keysym.sym),
                              static_cast<LPARAM>(dik) << 16);
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    const SDL_JoystickID id =
                        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                    if (pads_.count(id)) {
                        SDL_GameControllerClose(pad);
                    } else {
                        pads_[id] = pad;
                    }
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                    SDL_GameControllerClose(it->second);
                    pads_.erase(it);
                    // Nothing stays held by a pad that is gone.
                    if (pads_.empty()) LetGoOfPad(sink);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (replaying_ && !virtualPad_) break;
                if (const PadButton b = PadButtonOf(e.cbutton.button); b != PadButton::Count)
                    PadPress(b, e.type == SDL_CONTROLLERBUTTONDOWN, sink);
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (replaying_ && !virtualPad_) break;
                PadAxis(e.caxis.axis, e.caxis.value, sink);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                input_.surfacesLost = true;
                Record(ScriptEventType::LoseSurfaces);
                if (texture_) SDL_DestroyTexture(texture_);
                texture_ = nullptr;
                if (upscaled_) SDL_DestroyTexture(upscaled_);
                upscaled_ = nullptr;
                break;
            default:
                break;
        }
    }

    PortOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* upscaled_ = nullptr;
    SDL_ScaleMode textureScale_ = SDL_ScaleModeNearest;
    bool textureScaleSet_ = false;
    int upscaledScale_ = 0;
    int scale_ = 1;
    bool fullscreen_ = false;
    bool active_ = true;
    bool screenshotWanted_ = false;
    static constexpr int kProbeFrames = 30;
    int probed_ = 0;
    int64_t probeTotal_ = 0;
    int64_t lastPresent_ = 0;
    bool pace_ = false;
    int refreshRate_ = 0;
    std::array<bool, SDL_NUM_SCANCODES> portKeyHeld_{};
    uint32_t textureFormat_ = 0;
    bool textureHolds_ = false;  // the last presented frame is all in the texture
    bool softwareRenderer_ = false;
    std::atomic<bool> canvasHolds_{false};  // ... and on the window, pixel for pixel
    int textureW_ = 0;
    int textureH_ = 0;
    std::vector<uint8_t> converted_;
    bool videoStarted_ = false;
    float cx_ = kGameWidth / 2;
    float cy_ = kGameHeight / 2;
    bool clipped_ = false;
    RECT clip_{};
    ScriptedInput input_;  // the live input's keys, focus losses and surface losses too
    bool minimised_ = false;
    bool focused_ = true;
    SDL_AudioDeviceID audio_ = 0;
    uint64_t frame_ = 0;
    std::ofstream record_;
    bool seedWritten_ = false;
    bool quitRecorded_ = false;
    InputScript script_;
    ScriptPacing pacing_;
    size_t next_ = 0;
    bool replaying_ = false;
    int recordedX_ = -1;
    int recordedY_ = -1;
    bool padsStarted_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    int16_t stickX_ = 0, stickY_ = 0;
    int16_t stickRecordedX_ = 0, stickRecordedY_ = 0;
    bool triggerHeld_[2] = {};
    int virtualPadIndex_ = -1;
    SDL_Joystick* virtualPad_ = nullptr;
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const PortOptions& options, std::string* error) {
    auto backend = std::make_unique<SdlBackend>(options);
    if (!backend->Init(error)) return nullptr;
    return backend;
}

}  // namespace plat
