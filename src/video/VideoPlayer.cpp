// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/VideoPlayer.h"

#include <cstdio>

#include "gfx/GraphicsSystem.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/MediaStream.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "res/EngineObject.h"

using namespace plat;

namespace {

// Plays a video file full screen through DirectShow's multimedia streaming, in a topmost window
// and on a DirectDraw object that last for one video. PlayVideo closes the game's display, has
// Play build the window, display and primary surface, and reopens the display afterwards;
// OpenVideoStream and RunVideoStream open the file and copy its frames to the screen. The window
// procedure and the playback loop talk through file-level flags, which the procedure sets as
// messages are handled. A close or quit seen meanwhile is kept until PassOnClose, which must run
// after Play.
constexpr const char* kVideoClass = "VIDEO";

int32_t videoDone = 0;
// Follows WM_ACTIVATE: 1 while the video window is not minimised. At 0 the loop holds the stream
// stopped.
int32_t videoActive = 0;
// A close of the window, or a quit, met while a video plays. Both are handed on to
// the game once the video is gone, so that it ends instead of waiting for a key.
bool closeRequested = false;
bool quitSeen = false;
// Filled by PumpMessages, then posted again and reset to 0 by PassOnClose.
WPARAM quitCode = 0;

bool Exists(const char* fileName) {
    return GetFileAttributesA(fileName) != INVALID_FILE_ATTRIBUTES;
}

unsigned Code(HRESULT hr) {
    return static_cast<unsigned>(hr);
}

// Returns a stream holding one reference that the caller must release, or null after printing the
// step that failed.
IAMMultiMediaStream* OpenVideoStream(const char* fileName, IDirectDraw7* directDraw) {
    void* object = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_AMMultiMediaStream, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IAMMultiMediaStream, &object);
    if (hr < 0) {
        std::printf(
            "CoCreateInstance(CLSID_AMMultiMediaStream, NULL, CLSCTX_INPROC_SERVER,"
            "IID_IAMMultiMediaStream, (void **)&pAMStream)  failed with HRESULT(0x%8.8X)\n",
            Code(hr));
        LogError(
            "Could not create a CLSID_MultiMediaStream object\n"
            "Check you have run regsvr32 amstream.dll\n");
        return nullptr;
    }
    auto* stream = static_cast<IAMMultiMediaStream*>(object);
    auto fail = [&](const char* step) {
        std::printf("%s  failed with HRESULT(0x%8.8X)\n", step, Code(hr));
        stream->Release();
        return nullptr;
    };
    hr = stream->Initialize(STREAMTYPE_READ, 0, nullptr);
    if (hr < 0) return fail("pAMStream->Initialize(STREAMTYPE_READ, 0, NULL)");
    // The stream gets the same DirectDraw object as the primary surface, so that its frames can be
    // blitted there.
    hr = stream->AddMediaStream(directDraw, &MSPID_PrimaryVideo, 0, nullptr);
    if (hr < 0) return fail("pAMStream->AddMediaStream(pDD, &MSPID_PrimaryVideo, 0, NULL)");
    hr = stream->AddMediaStream(nullptr, &MSPID_PrimaryAudio, AMMSF_ADDDEFAULTRENDERER, nullptr);
    if (hr < 0)
        return fail(
            "pAMStream->AddMediaStream(NULL, &MSPID_PrimaryAudio, AMMSF_ADDDEFAULTRENDERER, "
            "NULL)");
    char16_t path[260];
    // A length of -1 converts the terminating zero too, so 259 characters is the longest name that
    // fits. On failure hr still holds the success of the last call, hence the code set by hand: it
    // prints as 0x80070057.
    if (MultiByteToWideChar(CP_ACP, 0, fileName, -1, path, 260) == 0) {
        hr = E_INVALIDARG;
        return fail("pAMStream->OpenFile(wPath, 0)");
    }
    hr = stream->OpenFile(path, 0);
    if (hr < 0) return fail("pAMStream->OpenFile(wPath, 0)");
    return stream;
}

void RunVideoStream(IDirectDrawSurface7* primary, IAMMultiMediaStream* stream) {
    IMediaStream* video = nullptr;
    IDirectDrawMediaStream* ddStream = nullptr;
    IDirectDrawStreamSample* sample = nullptr;
    IDirectDrawSurface7* surface = nullptr;
    RECT source;
    // Every pointer starts null, so this serves a failure at any step as well as the normal end.
    // The stream itself stays with the caller.
    auto release = [&] {
        if (sample) sample->Release();
        if (ddStream) ddStream->Release();
        if (video) video->Release();
        if (surface) surface->Release();
    };
    auto fail = [&](const char* step, HRESULT hr) {
        std::printf("%s  failed with HRESULT(0x%8.8X)\n", step, Code(hr));
        release();
    };
    HRESULT hr = stream->GetMediaStream(&MSPID_PrimaryVideo, &video);
    if (hr < 0)
        return fail("pMMStream->GetMediaStream(MSPID_PrimaryVideo, &pPrimaryVidStream)", hr);
    void* object = nullptr;
    hr = video->QueryInterface(IID_IDirectDrawMediaStream, &object);
    if (hr < 0)
        return fail(
            "pPrimaryVidStream->QueryInterface(IID_IDirectDrawMediaStream, (void **)&pDDStream)",
            hr);
    ddStream = static_cast<IDirectDrawMediaStream*>(object);
    hr = ddStream->CreateSample(nullptr, nullptr, 0, &sample);
    if (hr < 0) return fail("pDDStream->CreateSample(NULL, NULL, 0, &pSample)", hr);
    hr = sample->GetSurface(&surface, &source);
    if (hr < 0) return fail("pSample->GetSurface(&pSurface, &rect)", hr);
    hr = stream->SetState(STREAMSTATE_RUN);
    if (hr < 0) return fail("pMMStream->SetState(STREAMSTATE_RUN)", hr);

    // 320 by 200 stands only where the primary does not report its size; in Play's 800 by 600 mode
    // the reported rectangle is 0, 0, 800, 600.
    RECT dest{0, 0, 320, 200};
    DDSURFACEDESC2 desc;
    if (primary->GetSurfaceDesc(&desc) == DD_OK) {
        if (desc.dwFlags & DDSD_WIDTH) dest.right = static_cast<int32_t>(desc.dwWidth);
        if (desc.dwFlags & DDSD_HEIGHT) dest.bottom = static_cast<int32_t>(desc.dwHeight);
    }

    // Cleared just before the loop, since the 1 that ended the last video would end this one
    // before its first frame.
    videoDone = 0;
    bool running = true;
    while (!videoDone) {
        if (PumpMessages(&quitCode)) {
            quitSeen = true;
            videoDone = 1;
        }
        if (videoActive) {
            if (!running) {
                stream->SetState(STREAMSTATE_RUN);
                running = true;
            }
            // Leaving on anything but S_OK, not just on errors, is what ends the loop when the
            // video runs out: the end of the stream is reported by a success code of its own.
            if (sample->Update(0, nullptr, nullptr, 0) != S_OK) break;
            if (primary->Blt(&dest, surface, &source, DDBLT_WAIT, nullptr) == DDERR_SURFACELOST) {
                // Restore gives back the memory, not the picture; this frame is dropped and the
                // next pass draws a fresh one.
                primary->Restore();
                surface->Restore();
            }
        } else {
            // Messages are still pumped on each pass, so the activation that resumes playback, or
            // a close, gets through.
            stream->SetState(STREAMSTATE_STOP);
            running = false;
        }
    }
    release();
}

void Play(const char* fileName, void* instance) {
    (void)instance;
    if (!Exists(fileName)) return;
    WNDCLASSA windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = VideoWindowProc;
    windowClass.lpszClassName = kVideoClass;
    RegisterClassA(windowClass);
    HWND window = CreateWindowExA(WS_EX_TOPMOST, kVideoClass, kVideoClass, WS_POPUP, 0, 0,
                                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (!window) {
        LogError("Can't create VideoWindow");
        UnregisterClassA(kVideoClass);
        return;
    }
    closeRequested = false;
    quitSeen = false;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    SetFocus(window);
    CoInitialize(nullptr);

    IDirectDraw7* directDraw = nullptr;
    if (DirectDrawCreate(nullptr, &directDraw, nullptr) != DD_OK) {
        LogError("Could not open DirectDraw - check it is installed\n");
    } else {
        directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        directDraw->SetDisplayMode(800, 600, 16, 0, 0);
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        IDirectDrawSurface7* primary = nullptr;
        if (directDraw->CreateSurface(&desc, &primary, nullptr) != DD_OK) {
            LogError("Could not create Surface for Videoplayback\n");
        } else {
            if (IAMMultiMediaStream* stream = OpenVideoStream(fileName, directDraw)) {
                RunVideoStream(primary, stream);
                stream->Release();
            }
            primary->Release();
        }
        directDraw->Release();
    }

    // COM goes after the stream, surface and DirectDraw object are released. The window goes
    // before its class, which can't be unregistered while a window uses it, and its WM_DESTROY
    // clears videoActive.
    CoUninitialize();
    DestroyWindow(window);
    UnregisterClassA(kVideoClass);
}

// Hands a close or a quit met during the video on to the game's window and loop.
void PassOnClose(HWND mainWindow) {
    // With no game window to post to, or if the post fails, a close becomes a quit.
    if (closeRequested && !(mainWindow && PostMessageA(mainWindow, WM_CLOSE, 0, 0)))
        quitSeen = true;
    if (quitSeen) PostQuitMessage(static_cast<int>(quitCode));
    closeRequested = false;
    quitSeen = false;
    quitCode = 0;
}

}  // namespace

LRESULT VideoWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
            // A key held from the video before skips that one alone.
            if (lParam & plat::kKeyWasDown) break;
            videoDone = 1;
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            videoDone = 1;
            break;
        case WM_CLOSE:
            // The player's cleanup destroys the window; the close is meant for the game.
            closeRequested = true;
            videoDone = 1;
            return 0;
        case WM_DESTROY:
            videoActive = 0;
            return 0;
        case WM_ACTIVATE:
            // The high word is the minimised flag. The low word is ignored, so a window that loses
            // focus but stays visible plays on.
            videoActive = HiWord(wParam) == 0 ? 1 : 0;
            return 0;
        case WM_SETCURSOR:
            SetCursor(nullptr);
            return 1;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int PlayVideo(GraphicsSystem& graphics, const char* fileName) {
    if (!Exists(fileName)) return 1;
    if (!graphics.initialised) {
        Play(fileName, nullptr);
        PassOnClose(nullptr);
        return 1;
    }
    // Read before ReleaseDisplay, for InitDisplay at the end; a PixelMode of 2 gives 16 bits.
    const int width = static_cast<int>(graphics.ScreenWidth);
    const int height = static_cast<int>(graphics.ScreenHeight);
    const int bits = graphics.PixelMode * 8;
    HWND window = graphics.window;
    void* instance = graphics.instance;
    graphics.ReleaseDisplay();
    ShowWindow(window, SW_HIDE);
    Play(fileName, instance);
    ReturnFreedMemory();
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    SetFocus(window);
    PassOnClose(window);
    return graphics.InitDisplay(width, height, bits, window, instance);
}
