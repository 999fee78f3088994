// SPDX-License-Identifier: GPL-3.0-or-later
// Anim surfaces: frames decoded once into colour-keyed surfaces, their mirrored
// copies, the video-memory bookkeeping and the restore after a display loss.
#include <algorithm>
#include <cstring>

#include "gfx/GraphicsSystem.h"
#include "gfx/SpriteFormat.h"
#include "res/EngineObject.h"

using namespace plat;
using namespace sprite;

namespace {

// Turns the frames of a loaded anim into DirectDraw surfaces that hold display colours, with pixel
// value 0 as the transparent key. CreateVmem checks the budget, makes one surface per frame and
// fills each through ConvertFrame and ConvertRow while it is locked. CreateFlipVmem mirrors those
// finished surfaces rather than the file, so it has to run after CreateVmem, both when creating
// and when restoring. VidMemInUse is raised once a whole anim has succeeded and lowered by
// FreeVmem, which needs the frame infos still in place. A restore refills the existing surfaces
// and leaves that count alone.
constexpr uint32_t kAnimCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
// Used when an anim has no palette, so that ConvertRow can index a table without testing for null
// at each pixel.
const uint8_t kBlackPalette[768] = {};

// Writes the low `mode` bytes of v at p. The copies go through memcpy because p need not be
// aligned for the wider types. With mode 3, 0x123456 is stored as the bytes 56 34 12.
inline void PutPixel(uint8_t* p, int mode, uint32_t v) {
    switch (mode) {
        case 1:
            *p = static_cast<uint8_t>(v);
            break;
        case 2: {
            uint16_t w = static_cast<uint16_t>(v);
            std::memcpy(p, &w, 2);
            break;
        }
        case 3: {
            uint16_t w = static_cast<uint16_t>(v);
            std::memcpy(p, &w, 2);
            p[2] = static_cast<uint8_t>(v >> 16);
            break;
        }
        default:
            std::memcpy(p, &v, 4);
            break;
    }
}

// True when the image is one frame whose header is the start of the file: either raw pixels (magic
// 0) or packed rows of type 0 or 1. It reads the first three bytes unchecked, so the header must
// already be known to lie inside the file.
bool IsSingle(const uint8_t* data) {
    uint16_t magic = U16(data);
    return magic == 0 || (magic == kMagicQX && (data[2] & 0x0F) < 2);
}

}  // namespace

// Surfaces past the budget are refused, so that a damaged file's frames cost no
// more than its file image: the anim then draws in software.
bool GraphicsSystem::VidMemFits(int nr) {
    const AnimSlot& a = anims[nr];
    // The sum is kept in 64 bits, and the first factor is widened so that the products are too.
    // Ten frames of 64 by 48 at 2 bytes a pixel ask for 61440 bytes. A total that lands exactly on
    // the budget still passes.
    uint64_t bytes = 0;
    for (int k = 0; k < a.frameCount; ++k)
        bytes += uint64_t{a.frameInfos[k].width} * a.frameInfos[k].height * PixelMode;
    if (VidMemInUse + bytes <= kVidMemBudget) return true;
    LogError("qx_SetAnimAttributes : Surfaces of %llu bytes go past the video memory left (%d)",
             static_cast<unsigned long long>(bytes), nr);
    return false;
}

// Called only after every surface of an anim has been filled, so a build that fails halfway has
// nothing to take back. The peak is not lowered when surfaces are freed.
void GraphicsSystem::AddVidMem(uint32_t bytes) {
    VidMemInUse += bytes;
    if (VidMemInUse > VidMemPeak) VidMemPeak = VidMemInUse;
}

HRESULT GraphicsSystem::CreateAnimSurface(int width, int height, IDirectDrawSurface7** surface,
                                          uint32_t caps) {
    // The plain 1 is simply a value other than DD_OK, which is what the callers compare with.
    if (!initialised || !directDraw || PixelMode < 1 || PixelMode > 4) return 1;
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_CKSRCBLT;
    // A negative side becomes 0 here; cast directly it would turn into a huge unsigned size.
    desc.dwWidth = static_cast<uint32_t>(std::max(width, 0));
    desc.dwHeight = static_cast<uint32_t>(std::max(height, 0));
    desc.ddsCaps.dwCaps = caps;
    // The key range runs from 0 to 0, so just the pixel value 0 is transparent in a keyed blit.
    // ConvertRow depends on this when it pads with zeros and moves dark colours away from 0.
    desc.ddckCKSrcBlt.dwColorSpaceLowValue = 0;
    desc.ddckCKSrcBlt.dwColorSpaceHighValue = 0;
    return directDraw->CreateSurface(&desc, surface, nullptr);
}

// Leaves out the video-memory flags, so DirectDraw may choose where the surface lives. Its bytes
// are not added to VidMemInUse.
HRESULT GraphicsSystem::CreateOffscreenSurface(int width, int height,
                                               IDirectDrawSurface7** surface) {
    return CreateAnimSurface(width, height, surface, DDSCAPS_OFFSCREENPLAIN);
}

// Fills exactly lead + rest pixels: lead transparent ones, then the converted source, then
// transparent ones up to the end. With lead 3, count 5 and rest 7 that gives 3 zeros, 5 pixels and
// 2 zeros; with count 9 the source is cut to 7 pixels.
void GraphicsSystem::ConvertRow(const uint8_t* source, uint8_t* dest, int count, int lead, int rest,
                                const uint8_t* pal) {
    const int mode = PixelMode;
    const int n = std::max(0, std::min(count, rest));
    if (!pal) pal = kBlackPalette;
    std::memset(dest, 0, static_cast<size_t>(std::max(lead, 0)) * mode);
    dest += std::max(lead, 0) * mode;
    // On an 8-bit display the index is itself the pixel value, and index 0 already equals the
    // colour key.
    if (mode == 1) {
        std::memcpy(dest, source, static_cast<size_t>(n));
    } else {
        // One step of green, for instance 0x20 when green starts at bit 5. It replaces an opaque
        // colour that converts to 0, which would otherwise match the key and leave a hole in the
        // sprite.
        const uint32_t darkest = 1u << ChannelShiftGreen;
        for (int i = 0; i < n; ++i) {
            const uint8_t index = source[i];
            uint32_t v = 0;
            if (index != 0) {
                const uint8_t* c = pal + 3 * index;
                v = ConvertColour(c[0], c[1], c[2]);
                if (v == 0) v = darkest;
            }
            PutPixel(dest + i * mode, mode, v);
        }
    }
    dest += n * mode;
    std::memset(dest, 0, static_cast<size_t>(std::max(rest - n, 0)) * mode);
}

// Writes every pixel of a width by height surface, whatever the size of the frame: a larger frame
// is cut and a smaller one is padded with the key. Bytes between the end of a row and the pitch
// are left alone.
void GraphicsSystem::ConvertFrame(const uint8_t* header, uint8_t* dest, int width, int height,
                                  int pitch, const uint8_t* pal) {
    const int frameWidth = U16(header + 4);
    const int frameHeight = U16(header + 6);
    const int rows = std::min(frameHeight, height);
    if (U16(header) == 0) {
        const uint8_t* src = header + kHeaderSize;
        // The source steps by the frame's own width, even where the surface is narrower and
        // ConvertRow drops the tail of the row.
        for (int r = 0; r < rows; ++r, src += frameWidth)
            ConvertRow(src, dest + static_cast<ptrdiff_t>(r) * pitch, frameWidth, 0, width, pal);
    } else {
        const int rowType = header[2] & 0x0F;
        const int entry = EntrySize(rowType);
        const uint8_t* table = header + kHeaderSize;
        const uint8_t* packed = table + static_cast<size_t>(frameHeight) * entry;
        for (int r = 0; r < rows; ++r) {
            const uint8_t* e = table + static_cast<size_t>(r) * entry;
            RowSpan span = ReadRow(e, rowType);
            // Clamping x keeps the `rest` passed on from going negative. A row that starts beyond
            // the right edge comes out fully transparent.
            const int x = std::min(static_cast<int>(span.x), width);
            // Rows of types 0 and 1 are read back to back after the table; the other types find
            // their bytes at an offset counted from their own table entry.
            const uint8_t* bytes = rowType < 2 ? packed : e + span.delta;
            ConvertRow(bytes, dest + static_cast<ptrdiff_t>(r) * pitch,
                       static_cast<int>(span.count), x, width - x, pal);
            // Advances by the full stored count, even when ConvertRow cut the row, or the
            // following rows would start at the wrong byte.
            if (rowType < 2) packed += span.count;
        }
    }
    // Rows below the frame are cleared because the memory of a locked surface may still hold old
    // contents.
    for (int r = std::max(rows, 0); r < height; ++r)
        std::memset(dest + static_cast<ptrdiff_t>(r) * pitch, 0,
                    static_cast<size_t>(width) * PixelMode);
}

// Creates the surfaces of an anim, or with `restoring` refills the ones it has. Returns 1 on
// success and 0 on failure.
int GraphicsSystem::CreateVmem(int nr, bool restoring) {
    AnimSlot& a = anims[nr];
    // An anim that draws in software has nothing to restore. This must count as success, because
    // qx_RestoreAnims stops at the first 0.
    if (restoring && !a.surfaces) return 1;
    if (!directDraw) {
        LogError("qx_SetAnimAttributes : DirectDraw Interface not initialized ... (%d)", nr);
        return 0;
    }
    if (!a.data) {
        LogError("qx_SetAnimAttributes : Can't create Surfaces without a anim... (%d)", nr);
        return 0;
    }
    // The headers are read through the checked frame infos.
    if (!a.frameInfos && !CreateFrameInfos(nr)) return 0;
    const uint8_t* d = a.data;
    // Converts one frame into a locked surface, using the size the lock reports rather than the
    // header's. On a failed lock it returns before Unlock and leaves *bytes unset.
    auto upload = [&](IDirectDrawSurface7* s, const uint8_t* header, uint32_t* bytes) -> HRESULT {
        DDSURFACEDESC2 desc;
        HRESULT hr = s->Lock(nullptr, &desc, DDLOCK_WRITEONLY | DDLOCK_WAIT, nullptr);
        if (hr != DD_OK) return hr;
        ConvertFrame(header, static_cast<uint8_t*>(desc.lpSurface), static_cast<int>(desc.dwWidth),
                     static_cast<int>(desc.dwHeight), desc.lPitch, a.palette);
        s->Unlock(nullptr);
        *bytes = static_cast<uint32_t>(PixelMode) * desc.dwWidth * desc.dwHeight;
        return DD_OK;
    };
    if (IsSingle(d)) {
        if (!restoring && !VidMemFits(nr)) return 0;
        if (!restoring) {
            a.surfaces = static_cast<IDirectDrawSurface7**>(PoolAlloc(sizeof(void*)));
            if (!a.surfaces) {
                LogError("qx_SetAnimAttributes : Can't alloc SurfacePointerList (%d)", nr);
                return 0;
            }
            a.surfaces[0] = nullptr;
            // On failure the list is freed and nulled, since a null `surfaces` is how other
            // methods recognise an anim without surfaces.
            if (CreateAnimSurface(U16(d + 4), U16(d + 6), &a.surfaces[0], kAnimCaps) != DD_OK) {
                PoolFree(a.surfaces);
                a.surfaces = nullptr;
                return 0;
            }
        } else {
            // A failed Restore is just logged. A surface that is still lost also refuses the Lock
            // in upload, and that decides the result.
            HRESULT hr = a.surfaces[0]->Restore();
            if (hr != DD_OK) {
                LogError("qx_SetAnimAttributes : Can't Restore Surface >>%s", DisplayErrorText(hr));
            }
        }
        uint32_t bytes = 0;
        HRESULT hr = upload(a.surfaces[0], d, &bytes);
        if (hr != DD_OK) {
            // A failed restore keeps the surfaces, so a later attempt can refill them; only a
            // failed creation tears them down.
            if (!restoring) {
                a.surfaces[0]->Release();
                PoolFree(a.surfaces);
                a.surfaces = nullptr;
            }
            LogError("qx_SetAnimAttributes : Can't lock Surface (%d) >>%s", nr,
                     DisplayErrorText(hr));
            return 0;
        }
        if (!restoring) AddVidMem(bytes);
        return 1;
    }
    if (U16(d) != kMagicQX) {
        LogError("qx_SetAnimAttributes : Unknown Format (%d)", nr);
        return 0;
    }
    if ((d[2] & 0x0F) != kFrameList) {
        LogError("qx_SetAnimAttributes : Unkown Sprite Format %d (%d)", U16(d + 2), nr);
        return 0;
    }
    const int count = a.frameCount;
    if (!restoring && !VidMemFits(nr)) return 0;
    if (!restoring) {
        a.surfaces = static_cast<IDirectDrawSurface7**>(
            PoolAlloc(static_cast<uint32_t>(count * sizeof(void*))));
        if (!a.surfaces) {
            LogError("qx_SetAnimAttributes : Can't alloc SurfacePointerList (%d)", nr);
            return 0;
        }
        // Cleared before the first creation so that dropDownFrom can tell made surfaces from
        // missing ones.
        for (int k = 0; k < count; ++k)
            a.surfaces[k] = nullptr;
    }
    // Undoes a partial build: releases frames k down to 0, then frees the list. Callers pass k - 1
    // if frame k was never created and k if it was; at the first frame, -1 skips the loop and
    // still frees the list.
    auto dropDownFrom = [&](int k) {
        for (int i = k; i >= 0; --i)
            if (a.surfaces[i]) a.surfaces[i]->Release();
        PoolFree(a.surfaces);
        a.surfaces = nullptr;
    };
    uint32_t total = 0;
    for (int k = 0; k < count; ++k) {
        const FrameInfo& f = a.frameInfos[k];
        if (!restoring) {
            if (CreateAnimSurface(static_cast<int>(f.width), static_cast<int>(f.height),
                                  &a.surfaces[k], kAnimCaps) != DD_OK) {
                a.surfaces[k] = nullptr;
                dropDownFrom(k - 1);
                return 0;
            }
        } else {
            HRESULT hr = a.surfaces[k]->Restore();
            if (hr != DD_OK) {
                LogError("qx_SetAnimAttributes : Can't Restore Surface >>%s", DisplayErrorText(hr));
            }
        }
        // The whole 16-bit field must be 0 to 4 in a listed frame, so the low nibble that
        // ConvertFrame masks out is the full row type.
        if (U16(f.header + 2) > 4) {
            if (!restoring) dropDownFrom(k);
            LogError("qx_SetAnimAttributes : Unkown Spriteformat in Anim (%d)", nr);
            return 0;
        }
        uint32_t bytes = 0;
        HRESULT hr = upload(a.surfaces[k], f.header, &bytes);
        if (hr != DD_OK) {
            if (!restoring) dropDownFrom(k);
            LogError("qx_SetAnimAttributes : Can't lock Surface (%d) >>%s", nr,
                     DisplayErrorText(hr));
            return 0;
        }
        total += bytes;
    }
    if (!restoring) AddVidMem(total);
    return 1;
}

// Builds the mirrored copies by reading back the plain surfaces, so the colours are already
// converted and no palette is needed. A restore succeeds at once if either list is missing.
int GraphicsSystem::CreateFlipVmem(int nr, bool restoring) {
    AnimSlot& a = anims[nr];
    if (restoring && (!a.surfaces || !a.flipSurfaces)) return 1;
    if (!directDraw) {
        LogError(
            "qx_SetAnimAttributes(qx_CREATEFLIPHVMEM) : DirectDraw Interface not initialized ... "
            "(%d)",
            nr);
        return 0;
    }
    if (!a.surfaces) {
        LogError(
            "qx_SetAnimAttributes(qx_CREATEFLIPHVMEM) : Can't create FlipSurfaces without "
            "Surfaces.. (%d)",
            nr);
        return 0;
    }
    const int count = a.frameCount;
    // The mirrored set costs as much again as the plain one, which is already part of VidMemInUse
    // at this point.
    if (!restoring && !VidMemFits(nr)) return 0;
    if (!restoring) {
        a.flipSurfaces = static_cast<IDirectDrawSurface7**>(
            PoolAlloc(static_cast<uint32_t>(count * sizeof(void*))));
        if (!a.flipSurfaces) {
            LogError(
                "qx_SetAnimAttributes(qx_CREATEFLIPHVMEM) : Can't alloc SurfacePointerList (%d)",
                nr);
            return 0;
        }
        for (int k = 0; k < count; ++k)
            a.flipSurfaces[k] = nullptr;
    }
    auto dropDownFrom = [&](int k) {
        for (int i = k; i >= 0; --i)
            if (a.flipSurfaces[i]) a.flipSurfaces[i]->Release();
        PoolFree(a.flipSurfaces);
        a.flipSurfaces = nullptr;
    };
    const int mode = PixelMode;
    uint32_t total = 0;
    for (int k = 0; k < count; ++k) {
        const FrameInfo& f = a.frameInfos[k];
        if (!restoring) {
            if (CreateAnimSurface(static_cast<int>(f.width), static_cast<int>(f.height),
                                  &a.flipSurfaces[k], kAnimCaps) != DD_OK) {
                a.flipSurfaces[k] = nullptr;
                dropDownFrom(k - 1);
                return 0;
            }
        } else {
            a.flipSurfaces[k]->Restore();
        }
        DDSURFACEDESC2 src, dst;
        HRESULT hr = a.surfaces[k]->Lock(nullptr, &src, DDLOCK_READONLY | DDLOCK_WAIT, nullptr);
        // Remembers which of the two locks was taken, so the error path unlocks the source only if
        // it was really locked.
        bool srcLocked = hr == DD_OK;
        if (hr == DD_OK) {
            hr = a.flipSurfaces[k]->Lock(nullptr, &dst, DDLOCK_WRITEONLY | DDLOCK_WAIT, nullptr);
        }
        if (hr != DD_OK) {
            if (srcLocked) a.surfaces[k]->Unlock(nullptr);
            if (!restoring) dropDownFrom(k);
            LogError("qx_SetAnimAttributes(qx_CREATEFLIPHVMEM) : Can't lock Surface (%d) >>%s", nr,
                     DisplayErrorText(hr));
            return 0;
        }
        // The smallest of the three sizes bounds the copy, so neither surface is touched outside
        // its own area.
        const int w = static_cast<int>(std::min({f.width, src.dwWidth, dst.dwWidth}));
        const int h = static_cast<int>(std::min({f.height, src.dwHeight, dst.dwHeight}));
        const auto* s = static_cast<const uint8_t*>(src.lpSurface);
        auto* o = static_cast<uint8_t*>(dst.lpSurface);
        for (int r = 0; r < static_cast<int>(dst.dwHeight); ++r) {
            uint8_t* row = o + static_cast<ptrdiff_t>(r) * dst.lPitch;
            // The row is cleared first, so rows and columns the copy does not reach stay
            // transparent.
            std::memset(row, 0, static_cast<size_t>(dst.dwWidth) * mode);
            if (r >= h) continue;
            const uint8_t* in = s + static_cast<ptrdiff_t>(r) * src.lPitch;
            const int fw = static_cast<int>(f.width);
            for (int x = 0; x < w; ++x) {
                // In a frame 10 pixels wide, column 0 takes column 9 and column 9 takes column 0.
                // The mirror axis comes from the frame width, so a column beyond a narrower source
                // is skipped.
                const int from = fw - 1 - x;
                if (from < static_cast<int>(src.dwWidth))
                    std::memcpy(row + x * mode, in + from * mode, static_cast<size_t>(mode));
            }
        }
        a.surfaces[k]->Unlock(nullptr);
        a.flipSurfaces[k]->Unlock(nullptr);
        total += static_cast<uint32_t>(mode) * dst.dwWidth * dst.dwHeight;
    }
    if (!restoring) AddVidMem(total);
    return 1;
}

// Releases both lists and gives their bytes back. Missing lists are skipped, so a second call does
// no harm.
int GraphicsSystem::FreeVmem(int nr) {
    AnimSlot& a = anims[nr];
    auto release = [&](IDirectDrawSurface7**& list) {
        if (!list) return;
        for (int k = 0; k < a.frameCount; ++k) {
            if (!list[k]) continue;
            // The size is worked out again from the frame infos, so these and frameCount must
            // still be those the surfaces were made from.
            uint32_t bytes =
                static_cast<uint32_t>(PixelMode) * a.frameInfos[k].width * a.frameInfos[k].height;
            // The counter is unsigned; stopping at 0 keeps it from wrapping to a huge value that
            // would make VidMemFits refuse everything.
            VidMemInUse = bytes > VidMemInUse ? 0 : VidMemInUse - bytes;
            list[k]->Release();
        }
        PoolFree(list);
        list = nullptr;
    };
    release(a.surfaces);
    release(a.flipSurfaces);
    return 1;
}

// Refills the surfaces of every loaded anim. The first failure ends the walk with 0 and leaves
// later slots as they were; another call starts again at slot 0.
int GraphicsSystem::qx_RestoreAnims() {
    for (int nr = 0; nr < kAnimSlots; ++nr) {
        if (!anims[nr].data) continue;
        if (!qx_SetAnimAttributes(nr, qx_RESTOREVMEM)) return 0;
        // Second in order, because the mirrored copies are read from the surfaces refilled just
        // before.
        if (!qx_SetAnimAttributes(nr, qx_RESTOREFLIPHVMEM)) return 0;
    }
    return 1;
}
