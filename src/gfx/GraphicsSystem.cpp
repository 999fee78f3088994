// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/GraphicsSystem.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "res/EngineObject.h"

using namespace plat;

// Brings the DirectDraw display up and down and offers a few basic services on it. InitDisplay
// creates the device, the flip chain and the pixel format data and sets initialised as its last
// step; until then ReleaseDisplay, ClearScreen and PrintGdiText return at once. Drawing goes to
// backBuffer and is shown by flipping primarySurface, and FlipOrRestore also brings back a lost
// primary surface. ConvertColour depends on the channel maxima and shifts that InitDisplay derives
// from the surface's colour masks.
GraphicsSystem::GraphicsSystem()
    : initialised(0),
      window(nullptr),
      instance(nullptr),
      directDraw(nullptr),
      primarySurface(nullptr),
      backBuffer(nullptr),
      VidMemInUse(0),
      VidMemPeak(0),
      ScreenWidth(0),
      ScreenHeight(0),
      PixelMode(0),
      ChannelMaxRed(0),
      ChannelMaxGreen(0),
      ChannelMaxBlue(0),
      ChannelShiftRed(0),
      ChannelShiftGreen(0),
      ChannelShiftBlue(0),
      colourBuffer(nullptr),
      palette(nullptr),
      paletteEntries{},
      displayHead{},
      displayTail{} {
    // The anims array is not in the initialiser list, so its slots are emptied here. A null data
    // pointer is what the painters take for a slot without an anim.
    for (AnimSlot& a : anims) {
        a.name[0] = 0;
        a.data = nullptr;
        a.palette = nullptr;
        a.FastPal = nullptr;
        a.frameCount = 0;
        a.frameInfos = nullptr;
        a.surfaces = nullptr;
        a.flipSurfaces = nullptr;
    }
    ClearDisplayList();
}

GraphicsSystem::~GraphicsSystem() = default;

// The head's greatest depth and the tail's 0 end every walk of the list; the other
// display-list operations are the game's (game/DisplayList.cpp).
void GraphicsSystem::ClearDisplayList() {
    // Only the two sentinels are rewritten. An object that was linked keeps its own prev and next,
    // and a prev that is not null marks its slot as taken.
    displayHead.prev = nullptr;
    displayHead.next = &displayTail;
    displayHead.depth = 0xFFFF;
    displayTail.prev = &displayHead;
    displayTail.next = nullptr;
    displayTail.depth = 0;
}

// Needs a primarySurface, since initialised is not checked here.
bool GraphicsSystem::FlipOrRestore() {
    plat::HRESULT hr = primarySurface->Flip(nullptr, 0);
    while (hr == plat::DDERR_WASSTILLDRAWING)
        hr = primarySurface->Flip(nullptr, 0);
    if (hr == plat::DD_OK) {
        // Only a flip still under way is waited for: a display lost meanwhile would
        // never report done, and the next frame's flip restores it.
        while (primarySurface->GetFlipStatus(plat::DDGFS_ISFLIPDONE) ==
               plat::DDERR_WASSTILLDRAWING) {
        }
        return false;
    }
    // False covers a flip that worked, an error other than a lost surface, and a Restore that
    // failed, so only true asks the caller to refill surfaces.
    return hr == plat::DDERR_SURFACELOST && primarySurface->Restore() == plat::DD_OK;
}

namespace {

// Splits a channel mask into its greatest value and its position. The green mask 0x07E0 is shifted
// 5 times and leaves 0x3F, so max is 63 and shift is 5. A zero mask gives 0 and 0, and
// ConvertColour then adds nothing for that channel.
void ChannelOf(uint32_t mask, uint32_t* max, uint32_t* shift) {
    uint32_t s = 0;
    // A channel without bits would never reach a set lowest bit.
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    *max = mask;
    *shift = s;
}

}  // namespace

// The surface goes before the device that created it. Nulling both pointers makes a second call
// harmless, and InitDisplay can call this from a failure path whether or not the surface exists
// yet.
void GraphicsSystem::ReleaseDevice() {
    if (primarySurface) primarySurface->Release();
    primarySurface = nullptr;
    if (directDraw) directDraw->Release();
    directDraw = nullptr;
}

// Returns 1 at once when the display is already up, ignoring the new arguments. Each failure path
// after the device exists has to undo its own work, because ReleaseDisplay does nothing while
// initialised is 0.
int GraphicsSystem::InitDisplay(int width, int height, int bitsPerPixel, HWND win, void* inst) {
    if (initialised) return 1;
    window = win;
    instance = inst;
    void* object = nullptr;
    if (DirectDrawCreateEx(nullptr, &object, &IID_IDirectDraw7, nullptr) != DD_OK) {
        LogError("DirectDrawCreateEx FAILED");
        return 0;
    }
    directDraw = static_cast<IDirectDraw7*>(object);
    if (directDraw->SetCooperativeLevel(
            win, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT) != DD_OK) {
        ReleaseDevice();
        LogError("SetCooperativeLevel FAILED");
        return 0;
    }
    if (directDraw->SetDisplayMode(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                   static_cast<uint32_t>(bitsPerPixel), 0, 0) != DD_OK) {
        ReleaseDevice();
        LogError("SetDisplayMode FAILED (%d*%d@%d)", width, height, bitsPerPixel);
        return 0;
    }
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    if (directDraw->CreateSurface(&desc, &primarySurface, nullptr) != DD_OK) {
        // Makes ReleaseDevice skip the surface, as none was created.
        primarySurface = nullptr;
        ReleaseDevice();
        LogError("CreateSurface FAILED");
        return 0;
    }
    DDSCAPS2 caps;
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    if (primarySurface->GetAttachedSurface(&caps, &backBuffer) != DD_OK) {
        ReleaseDevice();
        LogError("GetAttachedSurface FAILED");
        return 0;
    }
    DDSURFACEDESC2 info;
    HRESULT hr = primarySurface->GetSurfaceDesc(&info);
    if (hr != DD_OK) {
        ReleaseDevice();
        LogError("%s", DisplayErrorText(hr));
        return 0;
    }
    // The size comes from the surface actually obtained, not from the arguments; the painters clip
    // against these two fields.
    ScreenWidth = info.dwWidth;
    ScreenHeight = info.dwHeight;
    const DDPIXELFORMAT& pf = info.ddpfPixelFormat;
    if (pf.dwFlags & DDPF_PALETTEINDEXED8) {
        PixelMode = 1;
        colourBuffer = static_cast<uint8_t*>(PoolAlloc(1536));
        if (!colourBuffer) {
            ReleaseDevice();
            LogError("Can't allocate Colour Buffer\n");
            return 0;
        }
        for (PALETTEENTRY& e : paletteEntries)
            e = PALETTEENTRY{0, 0, 0, PC_NOCOLLAPSE};
        hr = directDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, paletteEntries, &palette,
                                       nullptr);
        if (hr == DD_OK) hr = primarySurface->SetPalette(palette);
        // Reached by a failure of either call above, so the palette may or may not exist and is
        // tested before its release.
        if (hr != DD_OK) {
            LogError("%s", DisplayErrorText(hr));
            PoolFree(colourBuffer);
            colourBuffer = nullptr;
            if (palette) palette->Release();
            palette = nullptr;
            ReleaseDevice();
            return 0;
        }
    } else {
        if (!(pf.dwFlags & DDPF_RGB)) {
            ReleaseDevice();
            LogError("Can't get RGB Format");
            return 0;
        }
        // In a 16-bit mode with the red mask 0xF800 this yields a maximum of 31 and a shift of 11.
        ChannelOf(pf.dwRBitMask, &ChannelMaxRed, &ChannelShiftRed);
        ChannelOf(pf.dwGBitMask, &ChannelMaxGreen, &ChannelShiftGreen);
        ChannelOf(pf.dwBBitMask, &ChannelMaxBlue, &ChannelShiftBlue);
        switch (pf.dwRGBBitCount) {
            case 16:
                PixelMode = 2;
                break;
            case 24:
                PixelMode = 3;
                break;
            case 32:
                PixelMode = 4;
                break;
            default:
                ReleaseDevice();
                LogError("Wrong RGBBitCount %d", static_cast<int>(pf.dwRGBBitCount));
                return 0;
        }
    }
    initialised = 1;
    return 1;
}

void GraphicsSystem::ReleaseDisplay() {
    if (!initialised) return;
    // The slots can hold surfaces, so they are emptied while the device still exists.
    FreeAllAnims();
    if (palette) palette->Release();
    palette = nullptr;
    if (colourBuffer) PoolFree(colourBuffer);
    colourBuffer = nullptr;
    ReleaseDevice();
    initialised = 0;
}

void GraphicsSystem::ClearScreen() {
    if (!initialised) return;
    DDBLTFX fx;
    fx.dwFillColor = 0;
    backBuffer->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    primarySurface->Flip(nullptr, 0);
}

void GraphicsSystem::PrintGdiText(int x, int y, const char* format, ...) {
    if (!initialised) return;
    HDC dc = nullptr;
    if (backBuffer->GetDC(&dc) != DD_OK) return;
    // With a transparent background only the letters are drawn, and the background colour set next
    // does not show.
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, 0xff0000);
    SetTextColor(dc, 0x00ffff);
    char text[1024];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 1023 characters and the terminating null, so the strlen below stays
    // within the buffer.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
    backBuffer->ReleaseDC(dc);
}

// Scales each 0 to 255 component to its channel, rounding down: 128 with a maximum of 31 becomes
// 15. A component above 255 would spill into neighbouring bits, as 300 with a maximum of 63 gives
// 74.
uint32_t GraphicsSystem::ConvertColour(uint32_t r, uint32_t g, uint32_t b) const {
    return (r * ChannelMaxRed / 255) << ChannelShiftRed |
           (g * ChannelMaxGreen / 255) << ChannelShiftGreen |
           (b * ChannelMaxBlue / 255) << ChannelShiftBlue;
}
