// SPDX-License-Identifier: GPL-3.0-or-later
// The anim slots: loading sprite files, frame infos, FastPal and the commands.
#include <cstring>

#include "gfx/GraphicsSystem.h"
#include "gfx/SpriteFormat.h"
#include "res/EngineObject.h"

using namespace sprite;

namespace {

// Fills and empties the anim slots. qx_LoadAnim picks a slot, reads the file into `data`, finds
// the palette at its end and then works through qx_SetAnimAttributes, first for the frame infos
// and then for surfaces if they are asked for. CreateFrameInfos checks each frame against the size
// of the image, and later readers rely on that. Frame headers and palette point into `data`, so
// they are valid only as long as it is. An anim that ends up without surfaces gets a FastPal, when
// it has a palette, for drawing in software.
bool IsSingle(const uint8_t* data) {
    uint16_t magic = U16(data);
    return magic == 0 || (magic == kMagicQX && (data[2] & 0x0F) < 2);
}

}  // namespace

// Everything the painters and the surface upload will read must lie inside the file
// image; the engine itself never checks.
int GraphicsSystem::CheckAnimFile(int nr) {
    const AnimSlot& a = anims[nr];
    const uint64_t size = PoolSize(a.data);
    auto refuse = [&](const char* what, int frame) {
        LogError("qx_SetAnimAttributes : %s of frame %d lies outside the file (%d)", what, frame,
                 nr);
        return 0;
    };
    // Comes first because the palette test below reads bytes 2 and 3 of the header. The frames
    // themselves are checked later, one at a time, by CheckFrame.
    if (size < kHeaderSize) return refuse("The header", 0);
    if ((U16(a.data + 2) & kPaletteBit) && size < kHeaderSize + kPaletteSize) {
        return refuse("The palette", 0);
    }
    return 1;
}

namespace {

// LogBadFrame recognises this text by its address, not by its letters, so CheckFrame must return
// this very constant; an equal literal written elsewhere might not match.
constexpr const char* kTooLarge = "too large";

// The message for what CheckFrame found.
void LogBadFrame(const char* bad, int frame, int nr) {
    if (bad == kTooLarge) {
        LogError("qx_SetAnimAttributes : Frame %d is larger than a surface can be (%d)", frame, nr);
    } else {
        LogError("qx_SetAnimAttributes : %s of frame %d lies outside the file (%d)", bad, frame,
                 nr);
    }
}

// Checks one frame whose header starts at `at`; false names what does not fit.
const char* CheckFrame(const uint8_t* data, uint64_t size, uint64_t at, int rowType) {
    // Each test makes sure of the bytes that the following step reads: header, then row table,
    // then rows. Offsets are 64-bit, so the sums cannot wrap past `size`. Null means the frame
    // fits.
    if (at + kHeaderSize > size) return "The frame header";
    const uint8_t* h = data + at;
    const uint64_t width = U16(h + 4), height = U16(h + 6);
    if (width > kMaxSurfaceSide || height > kMaxSurfaceSide) return kTooLarge;
    if (U16(h) == 0) {
        // Raw frames hold one byte per pixel straight after the header, so 64 by 48 needs 3072
        // bytes there.
        if (at + kHeaderSize + width * height > size) return "The pixel data";
        return nullptr;
    }
    const uint64_t table = at + kHeaderSize;
    const int entry = EntrySize(rowType);
    if (table + height * entry > size) return "The row table";
    // Adds up where the rows would end if they lay one after another behind the table, while the
    // loop also tests each row at its own offset.
    uint64_t sequential = table + height * entry;
    for (uint64_t r = 0; r < height; ++r) {
        const uint64_t e = table + r * entry;
        RowSpan span = ReadRow(data + e, rowType);
        if (e + span.delta + span.count > size) return "A row";
        sequential += span.count;
    }
    // The surface upload reads rows of types 0 and 1 back to back after the table.
    if (rowType < 2 && sequential > size) return "The packed rows";
    return nullptr;
}

}  // namespace

// Builds a new list beside the old one and swaps it in only after every frame has passed, so a
// failure leaves the slot's earlier frame infos and count unchanged.
int GraphicsSystem::CreateFrameInfos(int nr) {
    AnimSlot& a = anims[nr];
    if (!a.data) {
        LogError("qx_SetAnimAttributes : Can't create FrameInfos without a anim... (%d)", nr);
        return 0;
    }
    if (!CheckAnimFile(nr)) return 0;
    const uint8_t* d = a.data;
    const uint64_t size = PoolSize(a.data);
    const uint16_t magic = U16(d);
    if (IsSingle(d)) {
        // The row type is the low nibble alone, as the same 16-bit field is also tested for
        // kPaletteBit.
        if (const char* bad = CheckFrame(d, size, 0, d[2] & 0x0F)) {
            LogBadFrame(bad, 0, nr);
            return 0;
        }
        auto* fi = static_cast<FrameInfo*>(PoolAlloc(sizeof(FrameInfo)));
        if (!fi) {
            LogError("qx_SetAnimAttributes : Can't alloc FrameInfoList (%d)", nr);
            return 0;
        }
        fi->width = U16(d + 4);
        fi->height = U16(d + 6);
        fi->ox = S16(d + 8);
        fi->oy = S16(d + 10);
        fi->fx = S16(d + 12);
        fi->fy = S16(d + 14);
        fi->header = a.data;
        // The old list is released only now that its replacement is complete, so repeating the
        // command does not leak it.
        if (a.frameInfos) PoolFree(a.frameInfos);
        a.frameInfos = fi;
        a.frameCount = 1;
        return 1;
    }
    if (magic != kMagicQX) {
        LogError("qx_SetAnimAttributes : Unkown Format (%d)", nr);
        return 0;
    }
    if ((d[2] & 0x0F) != kFrameList) {
        LogError("qx_SetAnimAttributes : Unkown Sprite Format %d (%d)", U16(d + 2), nr);
        return 0;
    }
    // In a frame list the field at offset 4 is the number of frames; in a single frame the same
    // place holds the width.
    const int count = U16(d + 4);
    auto* fi = static_cast<FrameInfo*>(PoolAlloc(static_cast<uint32_t>(count * sizeof(FrameInfo))));
    if (!fi) {
        LogError("qx_SetAnimAttributes : Can't alloc FrameInfoList (%d)", nr);
        return 0;
    }
    uint64_t at = kHeaderSize;
    for (int k = 0; k < count; ++k) {
        // Needed before CheckFrame makes the same test, because the frame info and row type are
        // read from this header first.
        if (at + kHeaderSize > size) {
            PoolFree(fi);
            LogError("qx_SetAnimAttributes : %s of frame %d lies outside the file (%d)",
                     "The frame header", k, nr);
            return 0;
        }
        uint8_t* h = a.data + at;
        // Sizes are read unsigned and the four offsets signed, so a frame may be placed with
        // negative offsets.
        fi[k] =
            FrameInfo{U16(h + 4), U16(h + 6), S16(h + 8), S16(h + 10), S16(h + 12), S16(h + 14), h};
        const uint16_t rowType = U16(h + 2);
        if (rowType > 4) {
            PoolFree(fi);
            LogError("qx_SetAnimAttributes : Unkown Spriteformat in Anim (%d)", nr);
            return 0;
        }
        if (const char* bad = CheckFrame(d, size, at, rowType)) {
            PoolFree(fi);
            LogBadFrame(bad, k, nr);
            return 0;
        }
        // The next header is expected right after this frame's row table; pixel bytes are not part
        // of the step. With 48 rows and an entry of, say, 8 bytes it would be the header plus 384.
        // CopyOx walks the list by the same rule.
        at += kHeaderSize + uint64_t{fi[k].height} * EntrySize(rowType);
    }
    if (a.frameInfos) PoolFree(a.frameInfos);
    a.frameInfos = fi;
    a.frameCount = count;
    return 1;
}

// Writes the offsets held in the frame infos back into the headers of the loaded image. It changes
// memory only, not the file on disk.
int GraphicsSystem::CopyOx(int nr) {
    AnimSlot& a = anims[nr];
    if (!a.data) {
        LogError("qx_SetAnimAttributes : Can't copy ox without a anim... (%d)", nr);
        return 0;
    }
    if (!a.frameInfos) return 1;  // nothing read yet, so nothing to write back
    uint8_t* d = a.data;
    // A negative offset survives the unsigned cast: -3 becomes 0xFFFD in its low 16 bits, which
    // S16 reads back as -3.
    auto put = [](uint8_t* h, const FrameInfo& f) {
        PutU16(h + 8, static_cast<uint32_t>(f.ox));
        PutU16(h + 10, static_cast<uint32_t>(f.oy));
        PutU16(h + 12, static_cast<uint32_t>(f.fx));
        PutU16(h + 14, static_cast<uint32_t>(f.fy));
    };
    if (IsSingle(d)) {
        put(d, a.frameInfos[0]);
        return 1;
    }
    if (U16(d) != kMagicQX) {
        LogError("qx_SetAnimAttributes : Unkown Format (%d)", nr);
        return 0;
    }
    if ((d[2] & 0x0F) != kFrameList) {
        LogError("qx_SetAnimAttributes : Unkown Sprite Format %d (%d)", U16(d + 2), nr);
        return 0;
    }
    // The frame infos were built from this image, so every header they walk is inside.
    uint8_t* h = d + kHeaderSize;
    for (int k = 0; k < a.frameCount; ++k) {
        const uint16_t rowType = U16(h + 2);
        if (rowType > 4) {
            LogError("qx_SetAnimAttributes : Unkown Spriteformat in Anim (%d)", nr);
            return 0;
        }
        put(h, a.frameInfos[k]);
        // `put` changes bytes 8 to 15 of the header, so the height at offset 6 is still the one
        // the frame infos were built from.
        h += kHeaderSize + static_cast<size_t>(U16(h + 6)) * EntrySize(rowType);
    }
    return 1;
}

// Converts the palette once into display colours, so the pixel loops only have to look them up.
// The caller owns the table and gives it back with PoolFree.
void* GraphicsSystem::MakeFastPal(const uint8_t* pal, int count) {
    // Three-byte pixels use four-byte entries, so each can be loaded as one 32-bit value; 256
    // colours then take 1024 bytes.
    const int entry = PixelMode == 3 ? 4 : PixelMode;
    void* table = PoolAlloc(static_cast<uint32_t>(count * entry));
    if (!table) {
        LogError("Can't alloc FastPal (%d)", count);
        return nullptr;
    }
    // The 8-bit loops use the index itself and never read the table. It is still allocated, so
    // null keeps its single meaning of a failed allocation.
    if (PixelMode == 1 || !pal) return table;
    for (int i = 0; i < count; ++i) {
        uint32_t v = ConvertColour(pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]);
        if (PixelMode == 2) {
            static_cast<uint16_t*>(table)[i] = static_cast<uint16_t>(v);
        } else {
            static_cast<uint32_t*>(table)[i] = v;
        }
    }
    return table;
}

// Loads a sprite file and returns its slot, or -1. A negative nr takes the first usable slot;
// otherwise only slot nr is tried, and it must be empty. Failing to get surfaces is not an error
// in itself: the anim then falls back to a FastPal.
int GraphicsSystem::qx_LoadAnim(const char* name, int nr, int flags) {
    if (nr >= kAnimSlots) {
        LogError("qx_LoadAnim : nr out of range (%d)", nr);
        return -1;
    }
    const int first = nr < 0 ? 0 : nr;
    const int last = nr < 0 ? kAnimSlots - 1 : nr;
    int s = -1;
    bool freeSeen = false;
    for (int i = first; i <= last; ++i) {
        AnimSlot& a = anims[i];
        if (a.data) continue;
        // The length must be strictly smaller than the buffer to leave room for the final zero. A
        // longer name is stored as empty, while LoadFile still receives it in full.
        if (std::strlen(name) < sizeof a.name) {
            std::strcpy(a.name, name);
        } else {
            a.name[0] = 0;
        }
        freeSeen = true;
        // A slot without data that still holds surfaces is passed over when new ones are wanted,
        // as CreateVmem would overwrite the list. freeSeen lets the error message tell this case
        // from a full table.
        if ((flags & qx_CREATEVMEM) && a.surfaces) continue;
        s = i;
        break;
    }
    if (s < 0) {
        if (freeSeen) {
            LogError("No more Surfaces available (%s)", name);
        } else {
            LogError("No more Anim Slots available (%s)", name);
        }
        return -1;
    }
    AnimSlot& a = anims[s];
    a.data = LoadFile(name);
    // The slot still counts as free after this return, since a null `data` is what marks it so.
    if (!a.data) return -1;
    const uint32_t size = PoolSize(a.data);
    a.palette = nullptr;
    // The palette is the last kPaletteSize bytes of the file. The size is tested first, so neither
    // the flag nor the palette pointer reaches outside the image.
    if (size >= 4 && (U16(a.data + 2) & kPaletteBit) && size >= kPaletteSize) {
        a.palette = a.data + size - kPaletteSize;
    }
    // Empties the slot and returns -1 for the caller to pass on. It does not release surfaces, so
    // it may be used only where none exist.
    auto drop = [&]() {
        if (a.frameInfos) PoolFree(a.frameInfos);
        if (a.FastPal) PoolFree(a.FastPal);
        PoolFree(a.data);
        a.frameInfos = nullptr;
        a.FastPal = nullptr;
        a.data = nullptr;
        a.palette = nullptr;
        a.frameCount = 0;
        return -1;
    };
    // Indices become display colours only through the palette.
    if (PixelMode >= 2 && size >= 4 && !(U16(a.data + 2) & kPaletteBit)) {
        LogError("qx_LoadAnim : No palette for a %d-bit display (%s)", PixelMode * 8, name);
        return drop();
    }
    if (!(flags & qx_CREATEVMEM)) {
        if (a.palette) {
            a.FastPal = MakeFastPal(a.palette, 256);
            if (!a.FastPal) return drop();
        }
        if (!qx_SetAnimAttributes(s, qx_CREATEFRAMEINFOS)) return drop();
        return s;
    }
    if (!qx_SetAnimAttributes(s, qx_CREATEFRAMEINFOS)) return drop();
    if (qx_SetAnimAttributes(s, qx_CREATEVMEM)) {
        if (!(flags & qx_CREATEFLIPHVMEM)) return s;
        if (qx_SetAnimAttributes(s, qx_CREATEFLIPHVMEM)) return s;
        // If the mirrored copies cannot be made, the plain surfaces are given up too, and the
        // whole anim is drawn in software.
        qx_SetAnimAttributes(s, qx_FREEVMEM);
    }
    // No display of 16 bits or more gets here without a palette, and the 8-bit loops need no
    // FastPal.
    if (!a.palette) return s;
    a.FastPal = MakeFastPal(a.palette, 256);
    if (a.FastPal) return s;
    return drop();
}

int GraphicsSystem::qx_FreeAnim(int nr) {
    if (nr < 0 || nr >= kAnimSlots) {
        LogError("qx_FreeAnim : nr out of range (%d)", nr);
        return 0;
    }
    // Must come before the frees below, because FreeVmem reads frameInfos and frameCount to know
    // what to release.
    qx_SetAnimAttributes(nr, qx_FREEVMEM);
    AnimSlot& a = anims[nr];
    if (a.frameInfos) PoolFree(a.frameInfos);
    if (a.FastPal) PoolFree(a.FastPal);
    if (a.data) PoolFree(a.data);
    a.frameInfos = nullptr;
    a.FastPal = nullptr;
    a.data = nullptr;
    // The palette lies inside `data`, so it is cleared but never freed on its own.
    a.palette = nullptr;
    a.frameCount = 0;
    return 1;
}

void GraphicsSystem::FreeAllAnims() {
    for (int nr = 0; nr < kAnimSlots; ++nr)
        qx_FreeAnim(nr);
}

// The common entry for all work on a slot. The range check here is what lets the methods it calls
// index `anims` with nr directly. Creating and restoring share one method each, told apart by the
// second argument.
int GraphicsSystem::qx_SetAnimAttributes(int nr, int command) {
    if (nr < 0 || nr >= kAnimSlots) {
        LogError("qx_SetAnimAttributes : nr out of range (%d)", nr);
        return 0;
    }
    switch (command) {
        case qx_CREATEVMEM:
            return CreateVmem(nr, false);
        case qx_FREEVMEM:
            return FreeVmem(nr);
        case qx_CREATEFLIPHVMEM:
            return CreateFlipVmem(nr, false);
        case qx_CREATEFRAMEINFOS:
            return CreateFrameInfos(nr);
        case qx_RESTOREVMEM:
            return CreateVmem(nr, true);
        case qx_COPYOX:
            return CopyOx(nr);
        case qx_RESTOREFLIPHVMEM:
            return CreateFlipVmem(nr, true);
        default:
            LogError("qx_SetAnimAttributes : unknown command (%d) for nr (%d)", command, nr);
            return 0;
    }
}
