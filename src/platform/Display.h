// SPDX-License-Identifier: GPL-3.0-or-later
// Our own DirectDraw-like display layer: a flipping primary surface with one back
// buffer, off-screen surfaces with a source colour key, palettes and GDI-style text.
// Every surface is a software surface in system memory, in any of the four pixel
// modes; Flip hands the visible buffer to the backend. Only the operations the game
// calls exist, under the names and result codes it expects.
//
// Presenting only what changed: the flipping chain's buffers remember the unchanged
// whole-surface picture copied into them and the rectangles drawn since, so a repeated
// copy restores only those, and each present tells the backend where the frame differs
// (FrameView::changed; everything after a Lock or GetDC of a buffer, a loss, another
// picture, an 8-bit frame or more than half the frame changed). Only surfaces in video
// memory (the anim frames) build their opaque runs when their pixels change; others at
// a first keyed copy. The last large off-screen surface released leaves its memory,
// cleared, to the next surface of its size.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Frame.h"
#include "platform/Win32Types.h"

namespace plat {

constexpr HRESULT MakeDdResult(uint32_t code) {
    return static_cast<HRESULT>(0x88760000u + code);
}

inline constexpr HRESULT DD_OK = 0;
inline constexpr HRESULT DDERR_GENERIC = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DDERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT DDERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT DDERR_INVALIDMODE = MakeDdResult(120);
inline constexpr HRESULT DDERR_INVALIDOBJECT = MakeDdResult(130);
inline constexpr HRESULT DDERR_INVALIDPIXELFORMAT = MakeDdResult(145);
inline constexpr HRESULT DDERR_INVALIDRECT = MakeDdResult(150);
inline constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = MakeDdResult(212);
inline constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = MakeDdResult(380);
inline constexpr HRESULT DDERR_SURFACEBUSY = MakeDdResult(430);
inline constexpr HRESULT DDERR_SURFACELOST = MakeDdResult(450);
inline constexpr HRESULT DDERR_SURFACENOTATTACHED = MakeDdResult(460);
inline constexpr HRESULT DDERR_WASSTILLDRAWING = MakeDdResult(540);
inline constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = MakeDdResult(564);
inline constexpr HRESULT DDERR_NOHWND = MakeDdResult(569);
inline constexpr HRESULT DDERR_NOTFLIPPABLE = MakeDdResult(582);
inline constexpr HRESULT DDERR_NOTLOCKED = MakeDdResult(584);
inline constexpr HRESULT DDERR_NODC = MakeDdResult(586);
inline constexpr HRESULT DDERR_DCALREADYCREATED = MakeDdResult(620);
inline constexpr HRESULT DDERR_UNSUPPORTEDMODE = MakeDdResult(590);

// Surface description flags.
inline constexpr uint32_t DDSD_CAPS = 0x1;
inline constexpr uint32_t DDSD_HEIGHT = 0x2;
inline constexpr uint32_t DDSD_WIDTH = 0x4;
inline constexpr uint32_t DDSD_PITCH = 0x8;
inline constexpr uint32_t DDSD_BACKBUFFERCOUNT = 0x20;
inline constexpr uint32_t DDSD_LPSURFACE = 0x800;
inline constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;
inline constexpr uint32_t DDSD_CKSRCBLT = 0x10000;

inline constexpr uint32_t DDSCAPS_COMPLEX = 0x8;
inline constexpr uint32_t DDSCAPS_BACKBUFFER = 0x4;
inline constexpr uint32_t DDSCAPS_FLIP = 0x10;
inline constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
inline constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;
inline constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x800;
inline constexpr uint32_t DDSCAPS_VIDEOMEMORY = 0x4000;
inline constexpr uint32_t DDSCAPS_LOCALVIDMEM = 0x10000000;

inline constexpr uint32_t DDPF_PALETTEINDEXED8 = 0x20;
inline constexpr uint32_t DDPF_RGB = 0x40;

inline constexpr uint32_t DDSCL_FULLSCREEN = 0x1;
inline constexpr uint32_t DDSCL_ALLOWREBOOT = 0x2;
inline constexpr uint32_t DDSCL_EXCLUSIVE = 0x10;

inline constexpr uint32_t DDLOCK_WAIT = 0x1;
inline constexpr uint32_t DDLOCK_READONLY = 0x10;
inline constexpr uint32_t DDLOCK_WRITEONLY = 0x20;

inline constexpr uint32_t DDBLT_COLORFILL = 0x400;
inline constexpr uint32_t DDBLT_WAIT = 0x1000000;
inline constexpr uint32_t DDBLTFAST_NOCOLORKEY = 0x0;
inline constexpr uint32_t DDBLTFAST_SRCCOLORKEY = 0x1;
inline constexpr uint32_t DDBLTFAST_WAIT = 0x10;

inline constexpr uint32_t DDGFS_CANFLIP = 0x1;
inline constexpr uint32_t DDGFS_ISFLIPDONE = 0x2;

inline constexpr uint32_t DDPCAPS_8BIT = 0x4;
inline constexpr uint32_t DDPCAPS_ALLOW256 = 0x40;
inline constexpr uint8_t PC_NOCOLLAPSE = 0x4;

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

struct DDPIXELFORMAT {
    uint32_t dwFlags = 0;
    uint32_t dwRGBBitCount = 0;
    uint32_t dwRBitMask = 0;
    uint32_t dwGBitMask = 0;
    uint32_t dwBBitMask = 0;
};

struct DDCOLORKEY {
    uint32_t dwColorSpaceLowValue = 0;
    uint32_t dwColorSpaceHighValue = 0;
};

struct DDSCAPS2 {
    uint32_t dwCaps = 0;
};

struct DDSURFACEDESC2 {
    uint32_t dwFlags = 0;
    uint32_t dwHeight = 0;
    uint32_t dwWidth = 0;
    int32_t lPitch = 0;
    uint32_t dwBackBufferCount = 0;
    void* lpSurface = nullptr;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS2 ddsCaps;
};

struct DDBLTFX {
    uint32_t dwFillColor = 0;
};

struct PALETTEENTRY {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
};

// A device context for text on a surface: what GetDC hands out.
struct DeviceContext;
using HDC = DeviceContext*;

class IDirectDraw7;
class IDirectDrawSurface7;

class IDirectDrawPalette {
  public:
    HRESULT SetEntries(uint32_t start, uint32_t count, const PALETTEENTRY* entries);
    HRESULT GetEntries(uint32_t start, uint32_t count, PALETTEENTRY* entries) const;
    uint32_t Release();
    uint32_t AddRef() { return ++refs_; }

    // 0x00RRGGBB, as a presented 8-bit frame needs them.
    const uint32_t* Rgb() const { return rgb_; }

  private:
    friend class IDirectDraw7;
    IDirectDrawPalette() = default;
    PALETTEENTRY entries_[256] = {};
    uint32_t rgb_[256] = {};
    uint32_t refs_ = 1;
};

class IDirectDrawSurface7 {
  public:
    ~IDirectDrawSurface7();

    // Whole surface only (rect must be null). The pointer stays valid until Unlock.
    HRESULT Lock(const RECT* rect, DDSURFACEDESC2* desc, uint32_t flags, void* event);
    HRESULT Unlock(const RECT* rect);
    // With DDBLT_COLORFILL and no source the rectangle (or the whole surface) takes
    // dwFillColor; with a source of the same pixel layout, sourceRect (or all of it) is
    // stretched to the rectangle. Drawing onto a primary surface without a back buffer
    // presents it.
    HRESULT Blt(const RECT* destRect, IDirectDrawSurface7* source, const RECT* sourceRect,
                uint32_t flags, const DDBLTFX* fx);
    // A copy of sourceRect (or all of source) to (x, y); with DDBLTFAST_SRCCOLORKEY
    // the source's key-coloured pixels are skipped. The rectangle must fit both.
    HRESULT BltFast(int x, int y, IDirectDrawSurface7* source, const RECT* sourceRect,
                    uint32_t flags);
    // On the primary surface: the back buffer becomes visible and the former front
    // buffer becomes the back buffer.
    HRESULT Flip(IDirectDrawSurface7* override, uint32_t flags);
    HRESULT GetFlipStatus(uint32_t flags);
    HRESULT GetAttachedSurface(const DDSCAPS2* caps, IDirectDrawSurface7** out);
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc);
    HRESULT SetPalette(IDirectDrawPalette* palette);
    HRESULT SetColorKey(uint32_t flags, const DDCOLORKEY* key);
    HRESULT Restore();
    HRESULT IsLost();
    HRESULT GetDC(HDC* dc);
    HRESULT ReleaseDC(HDC dc);
    uint32_t AddRef() { return ++refs_; }
    uint32_t Release();

    // Port addition for previews and tools: the pixels as an 8-bit RGB PNG at a host
    // path. An 8-bit surface uses `palette` when given, else the one set on it.
    bool SaveAsPng(const char* hostPath, const PALETTEENTRY* palette = nullptr);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pitch() const { return pitch_; }
    int BytesPerPixel() const { return bytes_; }

  private:
    friend class IDirectDraw7;
    struct Run {
        uint16_t start;
        uint16_t length;
    };

    IDirectDrawSurface7(IDirectDraw7* owner, int width, int height, const DDPIXELFORMAT& format,
                        uint32_t caps);
    uint8_t* Row(int y) { return pixels_ + static_cast<size_t>(y) * pitch_; }
    bool Lost();
    void MarkLost();
    HRESULT StretchFrom(const RECT& dest, IDirectDrawSurface7* source, const RECT* sourceRect,
                        bool* whole);
    // Anything may have changed: for the flipping chain, nothing is known of the
    // pixels any more.
    void Changed() {
        runsValid_ = false;
        stamp_ = 0;
        if (damage_) damage_->known = false;
    }
    // Only `r` changed.
    void Drawn(const RECT& r) {
        runsValid_ = false;
        stamp_ = 0;
        if (damage_ && damage_->known)
            damage_->Add(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    // For the flipping chain: an opaque copy of all of `source`, of the same size, cut to
    // what was drawn since the same unchanged picture was copied here last.
    void CopyWhole(IDirectDrawSurface7* source);
    bool InChain() const { return (caps_ & DDSCAPS_FLIP) != 0; }
    // Surfaces in video memory are the anim frames, copied keyed many times a frame:
    // their runs are built when their pixels change, never in a frame. The others
    // (backgrounds, tiles) are copied whole and build them at a first keyed copy.
    bool RunsOnChange() const { return hasKey_ && (caps_ & DDSCAPS_VIDEOMEMORY); }
    // False, with no runs kept, when there is no memory for them.
    bool BuildRuns();
    void BuildRunLists();
    FrameView View() const;

    IDirectDraw7* owner_;
    int width_, height_, pitch_, bytes_;
    DDPIXELFORMAT format_;
    uint32_t caps_;
    std::vector<uint8_t> storage_;
    uint8_t* pixels_ = nullptr;  // 64-byte aligned inside storage_
    size_t size_ = 0;
    bool hasKey_ = false;
    uint32_t key_ = 0;
    bool lost_ = false;
    int locks_ = 0;
    bool writeLocked_ = false;
    bool dcOut_ = false;
    uint32_t refs_ = 1;
    IDirectDrawSurface7* back_ = nullptr;  // primary only
    IDirectDrawPalette* palette_ = nullptr;
    // The opaque pixel runs of each row, for keyed copies: rows index into runs_.
    bool runsValid_ = false;
    std::vector<uint32_t> rowRuns_;
    std::vector<Run> runs_;
    // Names the pixels while they stay unchanged; 0 until a copy needs a name.
    uint64_t stamp_ = 0;
    // Flipping chain only: what is known of the pixels, which it follows at each flip.
    std::unique_ptr<FrameDamage> damage_;
};

class IDirectDraw7 {
  public:
    HRESULT SetCooperativeLevel(HWND window, uint32_t flags);
    HRESULT SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                           uint32_t refreshRate, uint32_t flags);
    HRESULT CreateSurface(const DDSURFACEDESC2* desc, IDirectDrawSurface7** out, void* outer);
    // The mode SetDisplayMode set: size and pixel format.
    HRESULT GetDisplayMode(DDSURFACEDESC2* desc);
    uint32_t AddRef() { return ++refs_; }
    HRESULT CreatePalette(uint32_t flags, const PALETTEENTRY* entries, IDirectDrawPalette** out,
                          void* outer);
    uint32_t Release();

  private:
    friend HRESULT DirectDrawCreateEx(const void*, void**, const void*, void*);
    friend class IDirectDrawSurface7;
    IDirectDraw7() = default;
    ~IDirectDraw7();
    void CheckLoss();

    bool exclusive_ = false;
    bool modeSet_ = false;
    int width_ = 0, height_ = 0;
    DDPIXELFORMAT format_;
    std::vector<IDirectDrawSurface7*> surfaces_;
    IDirectDrawSurface7* primary_ = nullptr;
    uint32_t refs_ = 1;
};

// The identity of the one interface we offer.
inline constexpr int IID_IDirectDraw7 = 7;
// Creates the display object; guid and outer must be null.
HRESULT DirectDrawCreateEx(const void* guid, void** out, const void* iid, void* outer);
// The same object, as the older entry point hands it out.
HRESULT DirectDrawCreate(const void* guid, IDirectDraw7** out, void* outer);

// For tests and tools: the channel masks the next 16, 24 or 32-bit display mode
// reports instead of 5-6-5 or 8-8-8 (all zero restores the defaults), and whether
// DirectDrawCreateEx should fail.
void SetDisplayMasks(uint32_t red, uint32_t green, uint32_t blue);
void SetDisplayUnavailable(bool unavailable);

// GDI-style text on a device context from GetDC, in our own small bitmap font.
int SetBkMode(HDC dc, int mode);
uint32_t SetBkColor(HDC dc, uint32_t colorref);
uint32_t SetTextColor(HDC dc, uint32_t colorref);
bool TextOutA(HDC dc, int x, int y, const char* text, int length);
// Pixel width and height of a text in that font.
int GdiTextWidth(const char* text, int length);
int GdiTextHeight();

}  // namespace plat
