// The real backend: one SDL window, a renderer that scales the 800 x 600 picture to it
// with the aspect kept, and SDL's events turned into the game's messages.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <utility>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Mixer.h"
#include "platform/headless/InputScript.h"
#include "platform/sdl/SdlKeys.h"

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

class SdlBackend : public Backend {
  public:
    explicit SdlBackend(const PortOptions& options) : options_(options) {}

    ~SdlBackend() override {
        CloseAudio();
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }

    bool Init(std::string* error) {
        if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
            *error = std::string("SDL: ") + SDL_GetError();
            return false;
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
        videoStarted_ = true;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, options_.linearFilter ? "linear" : "nearest");
        SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "0");
        // Relative motion arrives unscaled; RelativeScale() turns it into game pixels
        // keeping the fractions, so slow movements pan smoothly at any window size.
        SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
        int scale = options_.scale > 0 ? options_.scale : DefaultScale();
        uint32_t flags = SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        } else {
            flags |= SDL_WINDOW_RESIZABLE;
        }
        window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kGameWidth * scale, kGameHeight * scale, flags);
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
        SDL_RenderSetLogicalSize(renderer_, kGameWidth, kGameHeight);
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
            record_ << "seed " << RandomSeed() << "\n";
            seedWritten_ = true;
        }
        SDL_Event e;
        // The game spins on its pump while minimised; wait here instead of burning a core.
        if (minimised_ && SDL_WaitEventTimeout(&e, 10)) Handle(e, sink);
        while (SDL_PollEvent(&e))
            Handle(e, sink);
        FlushMove();
    }

    int64_t CounterFrequency() override {
        return static_cast<int64_t>(SDL_GetPerformanceFrequency());
    }
    int64_t Counter() override { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }
    void Sleep(uint32_t milliseconds) override { SDL_Delay(milliseconds); }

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
        // Relative motion drives the cursor while it is confined, so the system
        // pointer is never warped and cannot leave the window.
        if (SDL_SetRelativeMouseMode(clipped_ ? SDL_TRUE : SDL_FALSE) != 0 && clipped_) {
            // No raw input here: warping the pointer back to the centre serves as well.
            SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "1");
            SDL_SetRelativeMouseMode(SDL_TRUE);
        }
        if (window_) SDL_SetWindowGrab(window_, clipped_ ? SDL_TRUE : SDL_FALSE);
        Confine();
    }

    const uint8_t* KeyState() override { return keys_.data(); }
    bool KeyboardFocused() override { return focused_; }
    uint32_t KeyboardFocusLosses() override { return focusLosses_; }

    // One device at 44100 Hz stereo 16-bit; SDL converts if the hardware wants else.
    bool OpenAudio(Mixer* mixer) override {
        CloseAudio();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "taldrin: no sound: %s\n", SDL_GetError());
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(Mixer::kRate);
        want.format = AUDIO_S16SYS;
        want.channels = Mixer::kChannels;
        want.samples = static_cast<uint16_t>(options_.audioBufferFrames);
        want.callback = [](void* user, uint8_t* stream, int len) {
            static_cast<Mixer*>(user)->Render(reinterpret_cast<int16_t*>(stream),
                                              static_cast<uint32_t>(len) / 4);
        };
        want.userdata = mixer;
        SDL_AudioSpec have{};
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (audio_ == 0) {
            std::fprintf(stderr, "taldrin: no sound: %s\n", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        SDL_PauseAudioDevice(audio_, 0);
        return true;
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
        if (format == SDL_PIXELFORMAT_UNKNOWN) {
            converted_ = FrameToRgb24(frame);
            pixels = converted_.data();
            pitch = frame.width * 3;
            format = SDL_PIXELFORMAT_RGB24;
        }
        if (!texture_ || textureFormat_ != format || textureW_ != frame.width ||
            textureH_ != frame.height) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING,
                                         frame.width, frame.height);
            textureFormat_ = format;
            textureW_ = frame.width;
            textureH_ = frame.height;
        }
        if (!texture_) return;
        SDL_UpdateTexture(texture_, nullptr, pixels, pitch);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    bool TakeSurfaceLoss() override { return std::exchange(surfacesLost_, false); }

  private:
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
        int w = 0, h = 0;
        if (window_) SDL_GetWindowSize(window_, &w, &h);
        if (w <= 0 || h <= 0) return 1.0f;
        float fit =
            std::min(static_cast<float>(w) / kGameWidth, static_cast<float>(h) / kGameHeight);
        return fit > 0 ? 1.0f / fit : 1.0f;
    }

    LPARAM At() const { return MakeLParam(static_cast<int>(cx_), static_cast<int>(cy_)); }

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

    void Handle(const SDL_Event& e, MessageSink& sink) {
        switch (e.type) {
            case SDL_QUIT:
                Record(ScriptEventType::Quit);
                sink.Post(WM_CLOSE, 0, 0);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    minimised_ = true;
                    Record(ScriptEventType::Minimise);
                    sink.Post(WM_ACTIVATE, MakeWParam(WA_INACTIVE, 1), 0);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    focused_ = false;
                    ++focusLosses_;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    focused_ = true;
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    minimised_ = false;
                    Record(ScriptEventType::Restore);
                    sink.Post(WM_ACTIVATE, MakeWParam(WA_ACTIVE, 0), 0);
                }
                break;
            case SDL_MOUSEMOTION:
                if (clipped_) {
                    float scale = RelativeScale();
                    cx_ += static_cast<float>(e.motion.xrel) * scale;
                    cy_ += static_cast<float>(e.motion.yrel) * scale;
                } else {
                    cx_ = static_cast<float>(e.motion.x);
                    cy_ = static_cast<float>(e.motion.y);
                }
                Confine();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (!clipped_) {
                    cx_ = static_cast<float>(e.button.x);
                    cy_ = static_cast<float>(e.button.y);
                    Confine();
                }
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
                if (e.key.repeat) {
                    sink.Post(WM_KEYDOWN, VirtualKeyFromSdl(e.key.keysym.sym), 0);
                    break;
                }
                bool down = e.type == SDL_KEYDOWN;
                uint8_t dik = DikFromSdlScancode(e.key.keysym.scancode);
                if (dik) {
                    keys_[dik] = down ? 0x80 : 0;
                    Record(ScriptEventType::Key, dik, down);
                }
                if (down) {
                    sink.Post(WM_KEYDOWN, VirtualKeyFromSdl(e.key.keysym.sym),
                              static_cast<LPARAM>(dik) << 16);
                }
                break;
            }
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                surfacesLost_ = true;
                Record(ScriptEventType::LoseSurfaces);
                if (texture_) SDL_DestroyTexture(texture_);
                texture_ = nullptr;
                break;
            default:
                break;
        }
    }

    PortOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    uint32_t textureFormat_ = 0;
    int textureW_ = 0;
    int textureH_ = 0;
    std::vector<uint8_t> converted_;
    bool videoStarted_ = false;
    float cx_ = kGameWidth / 2;
    float cy_ = kGameHeight / 2;
    bool clipped_ = false;
    RECT clip_{};
    std::array<uint8_t, 256> keys_{};
    bool surfacesLost_ = false;
    bool minimised_ = false;
    bool focused_ = true;
    uint32_t focusLosses_ = 0;
    SDL_AudioDeviceID audio_ = 0;
    uint64_t frame_ = 0;
    std::ofstream record_;
    bool seedWritten_ = false;
    int recordedX_ = -1;
    int recordedY_ = -1;
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const PortOptions& options, std::string* error) {
    auto backend = std::make_unique<SdlBackend>(options);
    if (!backend->Init(error)) return nullptr;
    return backend;
}

}  // namespace plat
