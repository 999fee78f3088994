// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Display.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/Platform.h"

namespace plat {
namespace {

// All zeros mean no override. A nonzero value in even one of the three makes SetDisplayMode
// replace all three masks.
uint32_t maskOverride[3] = {0, 0, 0};
// The last name CopyWhole handed to a surface's contents. It is raised before use, so names start
// at 1 and 0 is left to mean that a surface has no name.
uint64_t lastStamp = 0;
bool displayUnavailable = false;
constexpr int kMaxSide = 16384;

// The pixel memory of the last large off-screen surface released, for the next surface
// of its size: a screen change releases its background and creates the next one at
// once, and clearing memory in use costs a fraction of faulting in fresh pages. The
// next surface created takes it or drops it, so it never outlives the change.
std::vector<uint8_t> spareStorage;
// The limit is compared with the whole allocation, alignment room included. A 640 x 480 surface at
// one byte a pixel takes 307200 + 64 bytes and is kept. A 256 x 256 one takes 65600 bytes and is
// freed as usual, leaving a spare already held where it is.
constexpr size_t kSpareFrom = 256 * 1024;

// True for a surface that is neither the screen nor its back buffer. Only such surfaces give their
// memory to spareStorage or take it from there.
bool OffScreen(uint32_t caps) {
    return !(caps & (DDSCAPS_PRIMARYSURFACE | DDSCAPS_BACKBUFFER));
}

// Gives the pixel as a number with its first byte lowest for 3 bytes, the order FillRow writes.
// The 2 and 4 byte cases go through memcpy because a pixel address is only a byte pointer, with no
// promise of alignment or type.
uint32_t ReadPixel(const uint8_t* p, int bytes) {
    switch (bytes) {
        case 1:
            return *p;
        case 2: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case 3:
            return p[0] | (p[1] << 8) | (p[2] << 16);
        default: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
    }
}

// Writes count pixels and drops the bits of value above the pixel size. With 2 bytes a pixel,
// 0x12345678 is stored as 0x5678. A count of 0 writes nothing, which is what Blt relies on for an
// empty rectangle.
void FillRow(uint8_t* p, int count, int bytes, uint32_t value) {
    switch (bytes) {
        case 1:
            std::memset(p, static_cast<int>(value & 0xFF), count);
            break;
        case 2: {
            uint16_t v = static_cast<uint16_t>(value);
            for (int i = 0; i < count; ++i)
                std::memcpy(p + 2 * i, &v, 2);
            break;
        }
        case 3:
            for (int i = 0; i < count; ++i) {
                p[3 * i] = static_cast<uint8_t>(value);
                p[3 * i + 1] = static_cast<uint8_t>(value >> 8);
                p[3 * i + 2] = static_cast<uint8_t>(value >> 16);
            }
            break;
        default:
            for (int i = 0; i < count; ++i)
                std::memcpy(p + 4 * i, &value, 4);
            break;
    }
}

// Short runs are the rule in keyed copies: two overlapping fixed-size moves per size
// class beat a library call and a loop.
inline void CopySmall(uint8_t* d, const uint8_t* s, size_t n) {
    auto move = [](uint8_t* to, const uint8_t* from, auto chunk) {
        decltype(chunk) v;
        std::memcpy(&v, from, sizeof v);
        std::memcpy(to, &v, sizeof v);
    };
    struct B16 {
        uint64_t a, b;
    };
    // In each class the second move is anchored to the end of the run, so the two together cover
    // every length without a loop. For n = 11 the moves cover bytes 0 to 7 and 3 to 10; bytes 3 to
    // 7 are simply written twice with the same values.
    if (n <= 16) {
        if (n >= 8) {
            move(d, s, uint64_t{});
            move(d + n - 8, s + n - 8, uint64_t{});
        } else if (n >= 4) {
            move(d, s, uint32_t{});
            move(d + n - 4, s + n - 4, uint32_t{});
        } else if (n >= 2) {
            move(d, s, uint16_t{});
            move(d + n - 2, s + n - 2, uint16_t{});
        } else if (n == 1) {
            *d = *s;
        }
    } else if (n <= 32) {
        move(d, s, B16{});
        move(d + n - 16, s + n - 16, B16{});
    } else if (n <= 64) {
        // Four 16-byte moves, two from the front and two from the back. For n = 40 they start at
        // 0, 16, 8 and 24, and the last one ends exactly at byte 40, so nothing past the run is
        // touched.
        move(d, s, B16{});
        move(d + 16, s + 16, B16{});
        move(d + n - 32, s + n - 32, B16{});
        move(d + n - 16, s + n - 16, B16{});
    } else {
        std::memcpy(d, s, n);
    }
}

// Right and bottom are exclusive, so right == width is still inside. Empty rectangles pass, which
// is why callers must cope with a width or height of 0. Inverted ones are refused, so the sizes
// computed later are never negative.
bool RectInside(const RECT& r, int width, int height) {
    return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom &&
           r.right <= width && r.bottom <= height;
}

}  // namespace

// Takes effect at the next SetDisplayMode. Surfaces copy the display's format when they are
// created, so those already made keep their masks.
void SetDisplayMasks(uint32_t red, uint32_t green, uint32_t blue) {
    maskOverride[0] = red;
    maskOverride[1] = green;
    maskOverride[2] = blue;
}

void SetDisplayUnavailable(bool unavailable) {
    displayUnavailable = unavailable;
}

// ---- palette ----

HRESULT IDirectDrawPalette::SetEntries(uint32_t start, uint32_t count,
                                       const PALETTEENTRY* entries) {
    // The test of start comes first so that 256 - start cannot wrap, and count is compared with
    // what is left instead of adding the two, which could overflow. With start = 250 at most 6
    // entries are accepted; start = 256 allows only a count of 0.
    if (!entries || start > 256 || count > 256 - start) return DDERR_INVALIDPARAMS;
    for (uint32_t i = 0; i < count; ++i) {
        const PALETTEENTRY& e = entries[i];
        entries_[start + i] = e;
        // A second copy of the colour, packed as 0xRRGGBB, kept in step here so that drawing text
        // and presenting can use the table directly. Both tables must change together.
        rgb_[start + i] = (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
    }
    return DD_OK;
}

HRESULT IDirectDrawPalette::GetEntries(uint32_t start, uint32_t count,
                                       PALETTEENTRY* entries) const {
    if (!entries || start > 256 || count > 256 - start) return DDERR_INVALIDPARAMS;
    std::copy(entries_ + start, entries_ + start + count, entries);
    return DD_OK;
}

uint32_t IDirectDrawPalette::Release() {
    uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
}

// ---- display object ----

HRESULT DirectDrawCreate(const void* guid, IDirectDraw7** out, void* outer) {
    if (!out) return DDERR_INVALIDPARAMS;
    // Stays null when the call below fails, so the caller's pointer is set to null on every
    // failure except a null out.
    void* object = nullptr;
    HRESULT hr = DirectDrawCreateEx(guid, &object, &IID_IDirectDraw7, outer);
    *out = static_cast<IDirectDraw7*>(object);
    return hr;
}

HRESULT DirectDrawCreateEx(const void* guid, void** out, const void* iid, void* outer) {
    // Only the default device without an outer object is offered. The interface identifier is
    // checked for null but its value is not compared, so an IDirectDraw7 comes back whatever it
    // names. On this return *out is left as it was.
    if (!out || guid || outer || !iid) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (displayUnavailable) return DDERR_GENERIC;
    *out = new IDirectDraw7();
    return DD_OK;
}

IDirectDraw7::~IDirectDraw7() {
    // Surfaces that outlive their display keep their pixels but can no longer be lost.
    for (IDirectDrawSurface7* s : surfaces_)
        s->owner_ = nullptr;
}

// Surfaces do not hold the display alive. When the last reference goes, the destructor cuts the
// remaining surfaces loose and they go on without an owner.
uint32_t IDirectDraw7::Release() {
    uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirectDraw7::SetCooperativeLevel(HWND window, uint32_t flags) {
    if (!window) return DDERR_NOHWND;
    // Each call replaces the earlier level, so a later call without the exclusive flag makes
    // SetDisplayMode refuse again.
    exclusive_ = (flags & DDSCL_EXCLUSIVE) != 0;
    return DD_OK;
}

// Records the size and pixel format that later surfaces are created with; existing surfaces are
// not converted. The members are set only after all checks have passed, so a refused mode leaves
// the previous one in force.
HRESULT IDirectDraw7::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                                     uint32_t, uint32_t) {
    if (!exclusive_) return DDERR_NOCOOPERATIVELEVELSET;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        return DDERR_INVALIDMODE;
    }
    DDPIXELFORMAT f;
    f.dwRGBBitCount = bitsPerPixel;
    switch (bitsPerPixel) {
        case 8:
            f.dwFlags = DDPF_PALETTEINDEXED8 | DDPF_RGB;
            break;
        case 16:
            f.dwFlags = DDPF_RGB;
            f.dwRBitMask = 0xF800;
            f.dwGBitMask = 0x07E0;
            f.dwBBitMask = 0x001F;
            break;
        case 24:
        case 32:
            f.dwFlags = DDPF_RGB;
            f.dwRBitMask = 0xFF0000;
            f.dwGBitMask = 0x00FF00;
            f.dwBBitMask = 0x0000FF;
            break;
        default:
            return DDERR_INVALIDMODE;
    }
    // 8-bit modes find their colours through the palette, so the override does not apply to them.
    if (bitsPerPixel != 8 && (maskOverride[0] | maskOverride[1] | maskOverride[2])) {
        f.dwRBitMask = maskOverride[0];
        f.dwGBitMask = maskOverride[1];
        f.dwBBitMask = maskOverride[2];
    }
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    format_ = f;
    modeSet_ = true;
    return DD_OK;
}

HRESULT IDirectDraw7::GetDisplayMode(DDSURFACEDESC2* desc) {
    if (!desc) return DDERR_INVALIDPARAMS;
    if (!modeSet_) return DDERR_NOCOOPERATIVELEVELSET;
    *desc = DDSURFACEDESC2{};
    desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc->dwWidth = static_cast<uint32_t>(width_);
    desc->dwHeight = static_cast<uint32_t>(height_);
    desc->ddpfPixelFormat = format_;
    return DD_OK;
}

HRESULT IDirectDraw7::CreateSurface(const DDSURFACEDESC2* desc, IDirectDrawSurface7** out,
                                    void* outer) {
    // Nothing can be created before a mode is set, because every surface takes its pixel format
    // from the display, whatever format the description asks for.
    if (!desc || !out || outer) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!modeSet_) return DDERR_NOCOOPERATIVELEVELSET;
    // A description without DDSD_CAPS is treated as having no capabilities, which makes a plain
    // off-screen surface.
    uint32_t caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : 0;
    // The screen surface always takes the size of the mode, so width and height in the description
    // are ignored. There can be one at a time; its destructor clears primary_ and so makes room
    // for another.
    if (caps & DDSCAPS_PRIMARYSURFACE) {
        if (primary_) return DDERR_PRIMARYSURFACEALREADYEXISTS;
        uint32_t backs = (desc->dwFlags & DDSD_BACKBUFFERCOUNT) ? desc->dwBackBufferCount : 0;
        // A flipping chain is exactly one front and one back surface, since Flip exchanges just
        // those two.
        if ((caps & DDSCAPS_FLIP) && backs != 1) return DDERR_INVALIDPARAMS;
        IDirectDrawSurface7* primary = nullptr;
        try {
            primary = new IDirectDrawSurface7(this, width_, height_, format_, caps);
            if (caps & DDSCAPS_FLIP) {
                primary->back_ = new IDirectDrawSurface7(this, width_, height_, format_,
                                                         DDSCAPS_BACKBUFFER | DDSCAPS_FLIP);
            }
        } catch (const std::bad_alloc&) {
            // If the back buffer cannot be allocated, the front has already entered itself in
            // surfaces_, and its destructor takes it out again. If the front itself failed,
            // primary is still null and the delete does nothing. primary_ is set only after both
            // exist.
            delete primary;
            return DDERR_OUTOFMEMORY;
        }
        primary_ = primary;
        *out = primary;
        return DD_OK;
    }
    if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT)) {
        return DDERR_INVALIDPARAMS;
    }
    if (desc->dwWidth < 1 || desc->dwHeight < 1 || desc->dwWidth > kMaxSide ||
        desc->dwHeight > kMaxSide) {
        return DDERR_INVALIDPARAMS;
    }
    IDirectDrawSurface7* s;
    try {
        s = new IDirectDrawSurface7(this, static_cast<int>(desc->dwWidth),
                                    static_cast<int>(desc->dwHeight), format_, caps);
    } catch (const std::bad_alloc&) {
        return DDERR_OUTOFMEMORY;
    }
    // Only the low end of the key range is kept: a key here is a single colour, and GetSurfaceDesc
    // reports it as both ends.
    if (desc->dwFlags & DDSD_CKSRCBLT) {
        s->hasKey_ = true;
        s->key_ = desc->ddckCKSrcBlt.dwColorSpaceLowValue;
    }
    *out = s;
    return DD_OK;
}

HRESULT IDirectDraw7::CreatePalette(uint32_t flags, const PALETTEENTRY* entries,
                                    IDirectDrawPalette** out, void* outer) {
    // The full 256 entries are read, so the caller must supply that many.
    if (!out || outer || !entries || !(flags & DDPCAPS_8BIT)) return DDERR_INVALIDPARAMS;
    auto* p = new IDirectDrawPalette();
    p->SetEntries(0, 256, entries);
    *out = p;
    return DD_OK;
}

// Called on the way into most surface operations through Lost, so a loss is noticed the next time
// a surface is used. It marks every registered surface, back buffer included.
void IDirectDraw7::CheckLoss() {
    if (!TakeSurfaceLoss()) return;
    for (IDirectDrawSurface7* s : surfaces_)
        s->MarkLost();
}

// ---- surfaces ----

IDirectDrawSurface7::IDirectDrawSurface7(IDirectDraw7* owner, int width, int height,
                                         const DDPIXELFORMAT& format, uint32_t caps)
    : owner_(owner),
      width_(width),
      height_(height),
      bytes_(static_cast<int>(format.dwRGBBitCount / 8)),
      format_(format),
      caps_(caps) {
    // Rows are padded to 16 bytes, so code that assumes pitch = width x bytes fails.
    pitch_ = (width * bytes_ + 15) & ~15;
    size_ = static_cast<size_t>(pitch_) * height;
    // The size must match exactly, because the pixel offset and the 64 bytes of spare room are
    // worked out from it. Reused memory is cleared here, so a new surface starts all zero on both
    // paths.
    if (OffScreen(caps) && spareStorage.size() == size_ + 64) {
        storage_.swap(spareStorage);
        std::memset(storage_.data(), 0, storage_.size());
    } else {
        spareStorage = {};
        storage_.assign(size_ + 64, 0);
    }
    const uintptr_t base = reinterpret_cast<uintptr_t>(storage_.data());
    // Moves the first pixel up to a 64-byte boundary. If base % 64 is 16 the offset is 48, and if
    // it is 0 the offset is 0. The offset is at most 63, which is what the 64 extra bytes pay for.
    // storage_ must not be resized afterwards, or pixels_ would point into freed memory.
    pixels_ = storage_.data() + ((64 - base % 64) % 64);
    owner_->surfaces_.push_back(this);
}

IDirectDrawSurface7::~IDirectDrawSurface7() {
    // A surface whose display went first has no list to leave.
    if (owner_) {
        auto& list = owner_->surfaces_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (owner_->primary_ == this) owner_->primary_ = nullptr;
    }
    if (palette_) palette_->Release();
    // The back buffer belongs to the flipping chain and goes with it.
    delete back_;
    if (OffScreen(caps_) && storage_.size() >= kSpareFrom) spareStorage = std::move(storage_);
}

uint32_t IDirectDrawSurface7::Release() {
    if (caps_ & DDSCAPS_BACKBUFFER) return refs_;  // released with its primary
    uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
}

bool IDirectDrawSurface7::Lost() {
    if (owner_) owner_->CheckLoss();
    return lost_;
}

// The contents are really wiped, so clearing the flag in Restore does not bring the picture back;
// the caller has to draw it again.
void IDirectDrawSurface7::MarkLost() {
    lost_ = true;
    std::fill(pixels_, pixels_ + size_, 0);
    Changed();
}

// Hands out the whole surface only; a rectangle is refused. Locks are counted and may nest, each
// needing its own Unlock, and while one is held copies, flips and GetDC report the surface as
// busy. The pointer in desc is good until the last Unlock.
HRESULT IDirectDrawSurface7::Lock(const RECT* rect, DDSURFACEDESC2* desc, uint32_t flags, void*) {
    if (!desc || rect) return DDERR_INVALIDPARAMS;
    if (Lost()) return DDERR_SURFACELOST;
    if (dcOut_) return DDERR_DCALREADYCREATED;
    ++locks_;
    if (!(flags & DDLOCK_READONLY)) {
        writeLocked_ = true;
        Changed();
    }
    // This resets the whole description, so the pixel pointer and its flag have to be added
    // afterwards.
    GetSurfaceDesc(desc);
    desc->dwFlags |= DDSD_LPSURFACE;
    desc->lpSurface = pixels_;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::Unlock(const RECT*) {
    if (locks_ == 0) return DDERR_NOTLOCKED;
    // Work waits for the last of the nested locks, and is done if one of them was for writing.
    // With a write lock and a read-only lock both held, the first Unlock only lowers the count,
    // whichever lock it was meant for.
    if (--locks_ == 0 && writeLocked_) {
        writeLocked_ = false;
        stamp_ = 0;  // in case a name was given while it was still being written
        if (RunsOnChange()) BuildRuns();
    }
    return DD_OK;
}

HRESULT IDirectDrawSurface7::GetSurfaceDesc(DDSURFACEDESC2* desc) {
    if (!desc) return DDERR_INVALIDPARAMS;
    *desc = DDSURFACEDESC2{};
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = static_cast<uint32_t>(width_);
    desc->dwHeight = static_cast<uint32_t>(height_);
    desc->lPitch = pitch_;
    desc->ddpfPixelFormat = format_;
    desc->ddsCaps.dwCaps = caps_;
    if (back_) desc->dwBackBufferCount = 1;
    if (hasKey_) {
        desc->dwFlags |= DDSD_CKSRCBLT;
        desc->ddckCKSrcBlt.dwColorSpaceLowValue = key_;
        desc->ddckCKSrcBlt.dwColorSpaceHighValue = key_;
    }
    return DD_OK;
}

// A null key turns keying off. The run lists are cut along the key colour, so a new key counts as
// a change of the surface even though no pixel moved.
HRESULT IDirectDrawSurface7::SetColorKey(uint32_t, const DDCOLORKEY* key) {
    hasKey_ = key != nullptr;
    key_ = key ? key->dwColorSpaceLowValue : 0;
    Changed();
    return DD_OK;
}

HRESULT IDirectDrawSurface7::Blt(const RECT* destRect, IDirectDrawSurface7* source,
                                 const RECT* sourceRect, uint32_t flags, const DDBLTFX* fx) {
    // Without a source the one operation offered is a colour fill, which needs fx for the colour
    // and has no use for a source rectangle.
    if (!source && (sourceRect || !(flags & DDBLT_COLORFILL) || !fx)) return DDERR_UNSUPPORTED;
    if (Lost() || (source && source->Lost())) return DDERR_SURFACELOST;
    if (locks_ || dcOut_) return DDERR_SURFACEBUSY;
    RECT r{0, 0, width_, height_};
    if (destRect) {
        if (!RectInside(*destRect, width_, height_)) return DDERR_INVALIDRECT;
        r = *destRect;
    }
    // Set by StretchFrom when it went through CopyWhole, which brings the damage record up to date
    // itself. Drawn is then skipped, as it reports the rectangle as drawn over.
    bool whole = false;
    if (source) {
        HRESULT hr = StretchFrom(r, source, sourceRect, &whole);
        if (hr != DD_OK) return hr;
    } else {
        for (int y = r.top; y < r.bottom; ++y)
            FillRow(Row(y) + r.left * bytes_, r.right - r.left, bytes_, fx->dwFillColor);
    }
    if (!whole) Drawn(r);
    // A primary without a back buffer is the screen itself: what lands on it is seen.
    if ((caps_ & DDSCAPS_PRIMARYSURFACE) && !back_) PresentFrame(View());
    return DD_OK;
}

// Nearest-pixel stretch between two surfaces of one pixel layout.
HRESULT IDirectDrawSurface7::StretchFrom(const RECT& dest, IDirectDrawSurface7* source,
                                         const RECT* sourceRect, bool* whole) {
    if (source == this) return DDERR_UNSUPPORTED;
    // The destination's own locks were checked by Blt before it came here.
    if (source->locks_ || source->dcOut_) return DDERR_SURFACEBUSY;
    // Pixels are moved as raw bytes, so equal size is not enough: the colour masks must agree as
    // well. Palettes are not compared, and 8-bit indexes are copied unchanged.
    if (source->bytes_ != bytes_ || source->format_.dwRBitMask != format_.dwRBitMask ||
        source->format_.dwGBitMask != format_.dwGBitMask ||
        source->format_.dwBBitMask != format_.dwBBitMask)
        return DDERR_INVALIDPIXELFORMAT;
    RECT sr{0, 0, source->width_, source->height_};
    if (sourceRect) sr = *sourceRect;
    if (!RectInside(sr, source->width_, source->height_)) return DDERR_INVALIDRECT;
    const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    const int sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    // An empty rectangle on either side is a success that copies nothing. This also keeps the
    // divisions below from dividing by zero.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return DD_OK;
    // An unscaled copy over the complete surface takes the path that can restore only what was
    // drawn since the last such copy.
    if (InChain() && dest.left == 0 && dest.top == 0 && dw == width_ && dh == height_ &&
        sr.left == 0 && sr.top == 0 && sw == source->width_ && sh == source->height_ && sw == dw &&
        sh == dh) {
        CopyWhole(source);
        *whole = true;
        return DD_OK;
    }
    const size_t rowBytes = static_cast<size_t>(dw) * bytes_;
    if (sw == dw) {
        for (int y = 0; y < dh; ++y) {
            // Rounds down, so each source row is repeated or skipped evenly. Stretching 100 rows
            // to 200, row 3 reads source row 1 and row 199 reads row 99, so the result stays
            // inside the source.
            int sy = sr.top + static_cast<int>(int64_t{y} * sh / dh);
            std::memcpy(Row(dest.top + y) + dest.left * bytes_, source->Row(sy) + sr.left * bytes_,
                        rowBytes);
        }
        return DD_OK;
    }
    // Byte offsets of the source pixels, worked out once and used for every row. With a left edge
    // of 10, 4 source pixels, 8 destination pixels and 2 bytes each, x = 5 gives (10 + 2) * 2 =
    // 24.
    std::vector<int> column(static_cast<size_t>(dw));
    for (int x = 0; x < dw; ++x)
        column[x] = (sr.left + static_cast<int>(int64_t{x} * sw / dw)) * bytes_;
    for (int y = 0; y < dh; ++y) {
        const uint8_t* from = source->Row(sr.top + static_cast<int>(int64_t{y} * sh / dh));
        uint8_t* to = Row(dest.top + y) + dest.left * bytes_;
        for (int x = 0; x < dw; ++x)
            std::memcpy(to + x * bytes_, from + column[x], static_cast<size_t>(bytes_));
    }
    return DD_OK;
}

// False means there was no memory for the lists. That is not an error for the caller, as BltFast
// has a slower path without them.
bool IDirectDrawSurface7::BuildRuns() {
    try {
        BuildRunLists();
        return true;
    } catch (const std::bad_alloc&) {
        // Keyed copies then compare each pixel with the key instead.
        rowRuns_ = {};
        runs_ = {};
        runsValid_ = false;
        return false;
    }
}

// Lists, row by row, the stretches of pixels that differ from the key. Row y owns the entries from
// rowRuns_[y] up to rowRuns_[y + 1], hence one more element than there are rows. With K as the
// key, the row K K A A K B gives the runs (2, 2) and (5, 1); a row of nothing but K gives none.
void IDirectDrawSurface7::BuildRunLists() {
    rowRuns_.assign(static_cast<size_t>(height_) + 1, 0);
    runs_.clear();
    // The key is cut to the pixel size so it can equal what ReadPixel returns: 0xFFFF for 2 bytes.
    // Four bytes need their own case, since shifting a 32-bit value by 32 is undefined.
    const uint32_t keyMask = bytes_ == 4 ? 0xFFFFFFFFu : ((1u << (8 * bytes_)) - 1);
    const uint32_t key = key_ & keyMask;
    for (int y = 0; y < height_; ++y) {
        rowRuns_[y] = static_cast<uint32_t>(runs_.size());
        const uint8_t* p = Row(y);
        int x = 0;
        while (x < width_) {
            while (x < width_ && ReadPixel(p + x * bytes_, bytes_) == key)
                ++x;
            int start = x;
            while (x < width_ && ReadPixel(p + x * bytes_, bytes_) != key)
                ++x;
            if (x > start) {
                // 16 bits are enough, because no side is longer than kMaxSide, 16384.
                runs_.push_back({static_cast<uint16_t>(start), static_cast<uint16_t>(x - start)});
            }
        }
    }
    // Closes the last row, so that BltFast can read the entry after any row.
    rowRuns_[height_] = static_cast<uint32_t>(runs_.size());
    // Kept for the surface's life: a level's thousands of frames would otherwise carry
    // a quarter again in spare room.
    runs_.shrink_to_fit();
    runsValid_ = true;
}

// Copies without scaling to x, y. Nothing is clipped to the destination: a copy that would reach
// outside is refused as a whole. Unlike Blt it compares only the pixel size, not the colour masks.
HRESULT IDirectDrawSurface7::BltFast(int x, int y, IDirectDrawSurface7* source,
                                     const RECT* sourceRect, uint32_t flags) {
    if (!source) return DDERR_INVALIDPARAMS;
    if (Lost() || source->Lost()) return DDERR_SURFACELOST;
    if (locks_ || dcOut_ || source->locks_ || source->dcOut_) return DDERR_SURFACEBUSY;
    if (source->bytes_ != bytes_) return DDERR_INVALIDPIXELFORMAT;
    RECT r{0, 0, source->width_, source->height_};
    if (sourceRect) r = *sourceRect;
    if (!RectInside(r, source->width_, source->height_)) return DDERR_INVALIDRECT;
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (x < 0 || y < 0 || x + w > width_ || y + h > height_) return DDERR_INVALIDRECT;
    // Asking for a keyed copy from a surface without a key gives a plain copy.
    const bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) && source->hasKey_;
    if (!keyed && InChain() && source != this && x == 0 && y == 0 && r.left == 0 && r.top == 0 &&
        w == width_ && h == height_ && w == source->width_ && h == source->height_) {
        CopyWhole(source);
        return DD_OK;
    }
    Drawn(RECT{x, y, x + w, y + h});
    if (w == 0 || h == 0) return DD_OK;
    if (!keyed) {
        for (int row = 0; row < h; ++row) {
            uint8_t* d = Row(y + row) + x * bytes_;
            const uint8_t* from = source->Row(r.top + row) + r.left * bytes_;
            // Within one surface the two areas may overlap, and memcpy does not allow that.
            if (source == this) {
                std::memmove(d, from, static_cast<size_t>(w) * bytes_);
            } else {
                std::memcpy(d, from, static_cast<size_t>(w) * bytes_);
            }
        }
        return DD_OK;
    }
    const int b = bytes_;
    // The lists are built at the first keyed copy that finds them out of date and are then reused.
    // If they cannot be built, the loop below does the same job pixel by pixel.
    if (!source->runsValid_ && !source->BuildRuns()) {
        const uint32_t keyMask = b == 4 ? 0xFFFFFFFFu : ((1u << (8 * b)) - 1);
        const uint32_t key = source->key_ & keyMask;
        for (int row = 0; row < h; ++row) {
            const uint8_t* src = source->Row(r.top + row) + r.left * b;
            uint8_t* dst = Row(y + row) + x * b;
            for (int i = 0; i < w; ++i)
                if (ReadPixel(src + i * b, b) != key) std::memcpy(dst + i * b, src + i * b, b);
        }
        return DD_OK;
    }
    const Run* runs = source->runs_.data();
    const bool whole = r.left == 0 && r.right == source->width_;
    for (int row = 0; row < h; ++row) {
        const int sy = r.top + row;
        const uint32_t first = source->rowRuns_[sy], last = source->rowRuns_[sy + 1];
        if (first == last) continue;
        const uint8_t* src = source->Row(sy);
        // Shifted by the source's left edge, so that a run's source column can index both rows.
        // With r.left = 10 and x = 3, a run starting at column 12 lands at 12 + (3 - 10) = 5, two
        // pixels into the copy.
        uint8_t* dst = Row(y + row) + (x - r.left) * b;
        if (whole) {
            // Nothing to cut.
            for (uint32_t i = first; i != last; ++i)
                CopySmall(dst + runs[i].start * b, src + runs[i].start * b,
                          static_cast<size_t>(runs[i].length) * b);
            continue;
        }
        // Runs are in rising order, so those left of the rectangle are passed over and the first
        // one beyond it ends the row. A run over columns 8 to 14, cut to a rectangle from 10 to
        // 12, copies columns 10 and 11.
        for (uint32_t i = first; i != last; ++i) {
            int a = runs[i].start, e = runs[i].start + runs[i].length;
            if (e <= r.left) continue;
            if (a >= r.right) break;
            a = std::max(a, static_cast<int>(r.left));
            e = std::min(e, static_cast<int>(r.right));
            CopySmall(dst + a * b, src + a * b, static_cast<size_t>(e - a) * b);
        }
    }
    return DD_OK;
}

// Makes this surface equal to source, which must have the same size and layout. The source's
// contents get a name, and the damage record remembers which name this surface was last filled
// from and where it was drawn on since. If the name still matches, only those rectangles differ.
// With a single 32 x 32 rectangle on record, 32 short rows are copied in place of the whole
// picture.
void IDirectDrawSurface7::CopyWhole(IDirectDrawSurface7* source) {
    if (source->stamp_ == 0) source->stamp_ = ++lastStamp;
    // The record only saves work. If it cannot be allocated the copy is made in full each time.
    if (!damage_) damage_.reset(new (std::nothrow) FrameDamage());
    if (damage_ && damage_->known && damage_->base == source->stamp_) {
        for (int i = 0; i < damage_->count; ++i) {
            const FrameRect& d = damage_->rects[i];
            const size_t offset = static_cast<size_t>(d.x) * bytes_;
            const size_t bytes = static_cast<size_t>(d.w) * bytes_;
            for (int y = d.y; y < d.y + d.h; ++y)
                std::memcpy(Row(y) + offset, source->Row(y) + offset, bytes);
        }
    } else {
        // Same size and layout: the padded rows match too.
        std::memcpy(pixels_, source->pixels_, size_);
    }
    // This surface now holds other pixels, so its own runs and name no longer describe it.
    runsValid_ = false;
    stamp_ = 0;
    if (damage_) {
        // From here on the surface is an exact copy of the named contents, with nothing drawn over
        // it yet.
        damage_->known = true;
        damage_->base = source->stamp_;
        damage_->count = 0;
    }
}

// Borrows the pixels and the palette's colour table without copying them, so a view is only for
// immediate use: a Flip, a new palette or the end of the surface makes it stale.
FrameView IDirectDrawSurface7::View() const {
    FrameView v;
    v.pixels = pixels_;
    v.pitch = pitch_;
    v.width = width_;
    v.height = height_;
    v.format.bitsPerPixel = static_cast<int>(format_.dwRGBBitCount);
    v.format.redMask = format_.dwRBitMask;
    v.format.greenMask = format_.dwGBitMask;
    v.format.blueMask = format_.dwBBitMask;
    v.format.palette = palette_ ? palette_->Rgb() : nullptr;
    return v;
}

bool IDirectDrawSurface7::SaveAsPng(const char* hostPath, const PALETTEENTRY* palette) {
    if (Lost()) return false;
    FrameView v = View();
    // A palette passed in replaces the surface's own for this picture only. The view points into
    // this local table, so it has to live until FrameToRgb24 is done.
    uint32_t rgb[256];
    if (palette) {
        for (int i = 0; i < 256; ++i)
            rgb[i] = uint32_t{palette[i].peRed} << 16 | uint32_t{palette[i].peGreen} << 8 |
                     palette[i].peBlue;
        v.format.palette = rgb;
    }
    std::vector<uint8_t> pixels = FrameToRgb24(v);
    return WritePngRgb24(hostPath, pixels.data(), v.width, v.height);
}

// Shows the back buffer by exchanging the memory of the two surfaces, so no pixels are copied and
// the caller's surface pointers keep their roles. Afterwards the back buffer holds the picture
// shown before. The palette is not exchanged; the front's own is used.
HRESULT IDirectDrawSurface7::Flip(IDirectDrawSurface7* override, uint32_t) {
    if (override || !back_) return DDERR_NOTFLIPPABLE;
    if (Lost() || back_->lost_) return DDERR_SURFACELOST;
    // A lock or device context carries a pixel pointer, which after the exchange would belong to
    // the other surface.
    if (locks_ || back_->locks_ || dcOut_ || back_->dcOut_) return DDERR_SURFACEBUSY;
    // Swapping vectors leaves their memory where it is, so the aligned pointers stay right as long
    // as they are swapped along with it.
    storage_.swap(back_->storage_);
    std::swap(pixels_, back_->pixels_);
    // What is known of the pixels goes with them.
    std::swap(damage_, back_->damage_);
    for (IDirectDrawSurface7* s : {this, back_}) {
        s->runsValid_ = false;
        s->stamp_ = 0;
    }
    PresentFrame(View(), damage_.get());
    return DD_OK;
}

HRESULT IDirectDrawSurface7::GetFlipStatus(uint32_t flags) {
    if (!(flags & (DDGFS_CANFLIP | DDGFS_ISFLIPDONE))) return DDERR_INVALIDPARAMS;
    if (Lost()) return DDERR_SURFACELOST;
    return DD_OK;  // presenting finishes inside Flip
}

HRESULT IDirectDrawSurface7::GetAttachedSurface(const DDSCAPS2* caps, IDirectDrawSurface7** out) {
    if (!caps || !out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!back_ || !(caps->dwCaps & DDSCAPS_BACKBUFFER)) return DDERR_SURFACENOTATTACHED;
    *out = back_;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::SetPalette(IDirectDrawPalette* palette) {
    if (bytes_ != 1) return DDERR_INVALIDPIXELFORMAT;
    // The new palette is referenced before the old one is let go. If both are the same object with
    // one reference left, the other order would delete it. Null just detaches the current palette.
    if (palette) palette->AddRef();
    if (palette_) palette_->Release();
    palette_ = palette;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::Restore() {
    // Takes in a loss that is still pending before the flag is cleared; otherwise the next call on
    // the surface would report it lost again.
    if (owner_) owner_->CheckLoss();
    lost_ = false;
    if (back_) back_->lost_ = false;  // the chain comes back as one
    return DD_OK;
}

HRESULT IDirectDrawSurface7::IsLost() {
    return Lost() ? DDERR_SURFACELOST : DD_OK;
}

// ---- text ----

struct DeviceContext {
    IDirectDrawSurface7* surface = nullptr;
    uint8_t* pixels = nullptr;
    int pitch = 0, width = 0, height = 0, bytes = 0;
    DDPIXELFORMAT format;
    const IDirectDrawPalette* palette = nullptr;
    int bkMode = OPAQUE;
    uint32_t bkColor = 0xFFFFFF;
    uint32_t textColor = 0;
};

// One context at a time, and not together with a lock. While it is out, Lock, Blt, BltFast and
// Flip are refused, so the pixel pointer in it stays good. Every new context starts with the
// default text settings.
HRESULT IDirectDrawSurface7::GetDC(HDC* dc) {
    if (!dc) return DDERR_INVALIDPARAMS;
    *dc = nullptr;
    if (Lost()) return DDERR_SURFACELOST;
    if (dcOut_) return DDERR_DCALREADYCREATED;
    if (locks_) return DDERR_SURFACEBUSY;
    auto* c = new DeviceContext();
    c->surface = this;
    c->pixels = pixels_;
    c->pitch = pitch_;
    c->width = width_;
    c->height = height_;
    c->bytes = bytes_;
    c->format = format_;
    c->palette = palette_;
    dcOut_ = true;
    Changed();
    *dc = c;
    return DD_OK;
}

// Ends the drawing as the last Unlock of a write lock does: the name is dropped and the runs may
// be rebuilt. The handle is freed and must not be used again.
HRESULT IDirectDrawSurface7::ReleaseDC(HDC dc) {
    if (!dc || dc->surface != this || !dcOut_) return DDERR_NODC;
    dcOut_ = false;
    delete dc;
    stamp_ = 0;
    if (RunsOnChange()) BuildRuns();
    return DD_OK;
}

int SetBkMode(HDC dc, int mode) {
    if (!dc) return 0;
    int old = dc->bkMode;
    dc->bkMode = mode;
    return old;
}

// Returns the previous colour so the caller can put it back. 0xFFFFFFFF means there was no
// context.
uint32_t SetBkColor(HDC dc, uint32_t colorref) {
    if (!dc) return 0xFFFFFFFFu;
    uint32_t old = dc->bkColor;
    dc->bkColor = colorref;
    return old;
}

uint32_t SetTextColor(HDC dc, uint32_t colorref) {
    if (!dc) return 0xFFFFFFFFu;
    uint32_t old = dc->textColor;
    dc->textColor = colorref;
    return old;
}

namespace {

// Our own 3 x 5 letters, drawn at twice their size: one octal digit a row, the top
// row first, bit 2 the left column. Lower-case letters use the capitals.
constexpr const char* kGlyphs[95] = {
    "00000", "22202", "55000", "57575", "36763", "51245", "25257", "22000",  //  !"#$%&'
    "12221", "42224", "05250", "02720", "00024", "00700", "00002", "11244",  // ()*+,-./
    "75557", "26227", "71747", "71717", "55711", "74717", "74757", "71111",  // 01234567
    "75757", "75717", "02020", "02024", "12421", "07070", "42124", "71202",  // 89:;<=>?
    "75747", "25755", "65656", "34443", "65556", "74647", "74644", "34553",  // @ABCDEFG
    "55755", "72227", "11153", "55655", "44447", "57755", "65555", "25552",  // HIJKLMNO
    "65644", "25573", "65655", "34216", "72222", "55557", "55552", "55775",  // PQRSTUVW
    "55255", "55222", "71247", "64446", "44211", "32223", "25000", "00007",  // XYZ[\]^_
    "42000", "25755", "65656", "34443", "65556", "74647", "74644", "34553",  // `abcdefg
    "55755", "72227", "11153", "55655", "44447", "57755", "65555", "25552",  // hijklmno
    "65644", "25573", "65655", "34216", "72222", "55557", "55552", "55775",  // pqrstuvw
    "55255", "55222", "71247", "32623", "22222", "62326", "03600",           // xyz{|}~
};
constexpr int kScale = 2;
// Three columns and one of space, doubled: 8 pixels a letter. The line height is likewise five
// rows and one of space, 12 pixels.
constexpr int kAdvance = 4 * kScale;
constexpr int kLineHeight = 6 * kScale;

// Scales 0 to 255 to the width of the mask and moves it into place, rounding down. For the mask
// 0xF800 the shift is 11 and the maximum 31, so 200 becomes 200 * 31 / 255 = 24, stored as 0xC000,
// and 255 becomes the full 31.
uint32_t ChannelValue(uint32_t value8, uint32_t mask) {
    // An empty mask has no lowest bit, and the loop below would not find one.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    uint32_t max = mask >> shift;
    return ((value8 * max / 255) << shift) & mask;
}

uint32_t PixelOf(const DeviceContext& dc, uint32_t colorref) {
    uint32_t r = colorref & 0xFF, g = (colorref >> 8) & 0xFF, b = (colorref >> 16) & 0xFF;
    if (dc.bytes == 1) {
        if (!dc.palette) return 0;
        const uint32_t* pal = dc.palette->Rgb();
        // Looks for the palette entry with the smallest squared distance. The largest possible is
        // 3 * 255 * 255 = 195075, so the first entry always beats the starting value. On a tie the
        // lower index stays.
        uint32_t best = 0, bestDistance = 0xFFFFFFFFu;
        for (uint32_t i = 0; i < 256; ++i) {
            int dr = static_cast<int>((pal[i] >> 16) & 0xFF) - static_cast<int>(r);
            int dg = static_cast<int>((pal[i] >> 8) & 0xFF) - static_cast<int>(g);
            int db = static_cast<int>(pal[i] & 0xFF) - static_cast<int>(b);
            uint32_t d = static_cast<uint32_t>(dr * dr + dg * dg + db * db);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    }
    return ChannelValue(r, dc.format.dwRBitMask) | ChannelValue(g, dc.format.dwGBitMask) |
           ChannelValue(b, dc.format.dwBBitMask);
}

void PutPixel(const DeviceContext& dc, int x, int y, uint32_t value) {
    // Clipping is done for each pixel, so text may start left of or above the surface, or run off
    // its far edges, and the visible part is still drawn.
    if (x < 0 || y < 0 || x >= dc.width || y >= dc.height) return;
    FillRow(dc.pixels + static_cast<ptrdiff_t>(y) * dc.pitch + x * dc.bytes, 1, dc.bytes, value);
}

}  // namespace

// Draws length characters on one line from the top left corner x, y. Both colours are turned into
// pixel values once, before the loop. A line break is not obeyed but drawn as a question mark,
// like all characters outside 32 to 126.
bool TextOutA(HDC dc, int x, int y, const char* text, int length) {
    if (!dc || !text || length < 0) return false;
    const uint32_t ink = PixelOf(*dc, dc->textColor);
    const uint32_t paper = PixelOf(*dc, dc->bkColor);
    for (int i = 0; i < length; ++i, x += kAdvance) {
        // Unsigned, so that bytes from 128 up do not become negative and index in front of the
        // table.
        unsigned char c = static_cast<unsigned char>(text[i]);
        const char* glyph = (c >= 32 && c < 127) ? kGlyphs[c - 32] : kGlyphs['?' - 32];
        for (int py = 0; py < kLineHeight; ++py) {
            for (int px = 0; px < kAdvance; ++px) {
                int gx = px / kScale, gy = py / kScale;
                // The fourth column and sixth row are the spacing and have no digit, so they are
                // ruled out before the glyph is read. The top row of A is 2, binary 010: only gx =
                // 1 gives a set bit, the middle column.
                bool ink_here = gx < 3 && gy < 5 && ((glyph[gy] - '0') >> (2 - gx) & 1);
                if (ink_here) {
                    PutPixel(*dc, x + px, y + py, ink);
                } else if (dc->bkMode == OPAQUE) {
                    PutPixel(*dc, x + px, y + py, paper);
                }
            }
        }
    }
    return true;
}

// All letters are equally wide, so the text itself does not matter: 5 characters take 40 pixels.
// This must use the same advance as TextOutA for measured text to fit.
int GdiTextWidth(const char*, int length) {
    return length > 0 ? length * kAdvance : 0;
}

int GdiTextHeight() {
    return kLineHeight;
}

}  // namespace plat
