// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics engine: the display device, the 200 anim slots and their sprite
// files, anim surfaces, the blitters and painters, pictures and bitmap fonts.
#pragma once

#include <cstdint>

#include "gfx/ObjectRecord.h"
#include "platform/Display.h"
#include "platform/Win32Types.h"
#include "res/FileAccess.h"

using plat::HRESULT;
using plat::IDirectDraw7;
using plat::IDirectDrawPalette;
using plat::IDirectDrawSurface7;

inline constexpr int kAnimSlots = 200;

// qx_SetAnimAttributes commands; qx_LoadAnim's flags use the same bits.
inline constexpr int qx_CREATEVMEM = 1;
inline constexpr int qx_FREEVMEM = 2;
inline constexpr int qx_CREATEFLIPHVMEM = 4;
inline constexpr int qx_CREATEFRAMEINFOS = 8;
inline constexpr int qx_RESTOREVMEM = 17;
inline constexpr int qx_COPYOX = 18;
inline constexpr int qx_RESTOREFLIPHVMEM = 20;

struct FrameInfo {
    uint32_t width;
    uint32_t height;
    int32_t ox;
    int32_t oy;
    int32_t fx;
    int32_t fy;
    uint8_t* header;
};

struct AnimSlot {
    char name[256];
    uint8_t* data;
    uint8_t* palette;
    void* FastPal;
    int32_t frameCount;
    FrameInfo* frameInfos;
    IDirectDrawSurface7** surfaces;
    IDirectDrawSurface7** flipSurfaces;
};

// IMG format codes.
inline constexpr uint32_t IMG_INDEXED = 0x10000;
inline constexpr uint32_t IMG_INDEXED_PAL = 0x20000;
inline constexpr uint32_t IMG_RGB565 = 0x30000;
inline constexpr uint32_t IMG_BGR24 = 0x40000;

// A picture in one pool block: this header, then the pixels, then (IMG_INDEXED_PAL)
// 768 palette bytes.
struct IMG {
    int16_t width;
    int16_t height;
    uint32_t format;
    uint8_t* Pixels() { return reinterpret_cast<uint8_t*>(this + 1); }
    const uint8_t* Pixels() const { return reinterpret_cast<const uint8_t*>(this + 1); }
};
static_assert(sizeof(IMG) == 8);

// The largest picture, frame or glyph the engine takes: what a surface of the display
// can be, and a share of memory that a damaged file cannot push past. The stock
// data's largest picture is 2400 x 768 at three bytes a pixel (5.3 MB).
inline constexpr uint32_t kMaxSurfaceSide = 16384;
inline constexpr uint64_t kMaxPictureBytes = 64u << 20;
// All anim surfaces together; past it an anim draws in software from its file.
inline constexpr uint64_t kVidMemBudget = 160u << 20;
// A font's rows and a glyph's width: no cell is taller or wider than a screen.
inline constexpr int32_t kMaxFontCell = 1024;

// What a picture decoder is asked to produce, from the display's PixelMode.
enum DepthRequest : int { kDepthIndexed = 8, kDepth16 = 16, kDepth24 = 24 };

inline constexpr int32_t FONT_1BIT = 0;
inline constexpr int32_t FONT_8BIT = 1;

// A font file in one pool block: the fields, then the file's bytes from offset 28.
struct Font {
    int32_t type;
    int32_t first;
    int32_t height;
    int32_t fixedAdvance;
    int32_t baseline;
    int32_t pitch;
    const uint32_t* glyphs;
    const uint16_t* advance;
    const uint16_t* offset;
    const uint8_t* strip;
    uint32_t dataSize;  // bytes from the glyph table to the end of the strip
    uint8_t* Data() { return reinterpret_cast<uint8_t*>(this + 1); }
};

class GraphicsSystem : public FileAccess {
  public:
    GraphicsSystem();
    ~GraphicsSystem() override;

    // Display device.
    int InitDisplay(int width, int height, int bitsPerPixel, plat::HWND window, void* instance);
    void ReleaseDisplay();
    void ClearScreen();
    void PrintGdiText(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    static const char* DisplayErrorText(HRESULT code);

    // Anim slots.
    int qx_LoadAnim(const char* name, int nr, int flags);
    int qx_FreeAnim(int nr);
    void FreeAllAnims();
    int qx_SetAnimAttributes(int nr, int command);
    void* MakeFastPal(const uint8_t* palette, int count);

    // Anim surfaces.
    HRESULT CreateOffscreenSurface(int width, int height, IDirectDrawSurface7** surface);
    HRESULT CreateAnimSurface(int width, int height, IDirectDrawSurface7** surface, uint32_t caps);
    int qx_RestoreAnims();
    // Shows the back buffer, waiting out a flip still under way. True when the display
    // was lost and the primary surface is back: the caller then restores and refills its
    // own surfaces and calls qx_RestoreAnims. A display not back yet is tried next frame.
    bool FlipOrRestore();
    void ConvertFrame(const uint8_t* header, uint8_t* dest, int width, int height, int pitch,
                      const uint8_t* palette);
    void ConvertRow(const uint8_t* source, uint8_t* dest, int count, int lead, int rest,
                    const uint8_t* palette);

    // Blitters.
    void qx_PutCutTransIMGNoTest(int nr, int frame, int dx, int dy, int sx, int sy, int w, int h,
                                 int flags);
    int qx_CopyDataToSurface(const IMG* img, int sx, int sy, int w, int h, int dx, int dy,
                             IDirectDrawSurface7* surface);
    int qx_MarkArea(IDirectDrawSurface7* surface, int x, int y, int w, int h, uint32_t colour,
                    int percent);

    // Painters.
    int qx_PaintAnim(int nr, uint32_t frame, int x, int y, int flags);
    int qx_PaintAnim(int nr, uint32_t frame, int x, int y, int sx, int sy, int w, int h, int flags);
    int qx_PaintAnim3(int nr, uint32_t frame, int x, int y, int sx, int sy, int w, int h, int flags,
                      int screenX, int screenY, int viewLeft, int viewTop, int viewRight,
                      int viewBottom, int worldWidth, int worldHeight);

    // Pictures.
    IMG* LoadPicture(const char* name);
    IMG* OpenPicture(const char* name, int depth);
    IMG* DecodePCX(int fd, int depth, const char* name);
    IMG* DecodeHSI(int fd, int depth, const char* name);
    IMG* DecodePIC(int fd, int depth, const char* name);

    // Fonts.
    Font* LoadFont(const char* name);
    uint32_t TextWidth(const char* text, const Font* font);
    uint32_t ColourToPixel(uint32_t colour);
    HRESULT DrawText(int x, int y, const char* text, const Font* font, uint32_t colour);

    // The display list of game objects, sorted by depth from the head (0xFFFF) to the
    // tail (0): updated from the head, drawn from the tail.
    void ClearDisplayList();
    void InsertObject(GameObject* object);
    void RemoveObject(GameObject* object);
    void AnimateObject(GameObject* object);
    void RunObjectUpdates();
    void DrawDisplayList(int viewX, int viewY, int viewWidth, int viewHeight, int screenX,
                         int screenY, int worldWidth, int worldHeight);
    ObjectRect ObjectBounds(const GameObject* object) const;
    int ObjectPixelHit(const GameObject* object, const ObjectRect& rect, int px, int py,
                       int exact) const;
    int ObjectHitTest(const GameObject* object, int exact, int px, int py, int stepX,
                      int stepY) const;

    // Display fields.
    uint8_t initialised;
    plat::HWND window;
    void* instance;
    IDirectDraw7* directDraw;
    IDirectDrawSurface7* primarySurface;
    IDirectDrawSurface7* backBuffer;
    uint32_t VidMemInUse;
    uint32_t VidMemPeak;
    uint32_t ScreenWidth;
    uint32_t ScreenHeight;
    int32_t PixelMode;
    uint32_t ChannelMaxRed, ChannelMaxGreen, ChannelMaxBlue;
    uint32_t ChannelShiftRed, ChannelShiftGreen, ChannelShiftBlue;
    uint8_t* colourBuffer;
    IDirectDrawPalette* palette;
    plat::PALETTEENTRY paletteEntries[256];

    AnimSlot anims[kAnimSlots];
    // Only their links and depths are used.
    GameObject displayHead;
    GameObject displayTail;

  private:
    int CreateFrameInfos(int nr);
    int CopyOx(int nr);
    int CreateVmem(int nr, bool restoring);
    int CreateFlipVmem(int nr, bool restoring);
    int FreeVmem(int nr);
    int CheckAnimFile(int nr);
    void ReleaseDevice();
    void AddVidMem(uint32_t bytes);
    bool VidMemFits(int nr);
    uint32_t ConvertColour(uint32_t r, uint32_t g, uint32_t b) const;
};
