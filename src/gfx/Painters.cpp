// SPDX-License-Identifier: GPL-3.0-or-later
// Putting anim frames into the back buffer: placed, mirrored, clipped, and in the
// wrapping world view.
#include <algorithm>
#include <cstring>

#include "gfx/GraphicsSystem.h"
#include "res/EngineObject.h"

using namespace plat;

namespace {

// Cuts a source rectangle to the frame, moving the destination corner with it.
bool CutToFrame(const FrameInfo& f, int* dx, int* dy, int* sx, int* sy, int* w, int* h) {
    // The width and destination must change before sx is zeroed, as both use its old value: sx -3,
    // w 10, dx 50 become sx 0, w 7, dx 53.
    if (*sx < 0) *w += *sx, *dx -= *sx, *sx = 0;
    if (*sy < 0) *h += *sy, *dy -= *sy, *sy = 0;
    // A 32-pixel frame with sx 28 and w 10 leaves w 4. An sx at or past the frame's edge leaves w
    // at 0 or less, which the final test rejects.
    if (*sx + *w > static_cast<int>(f.width)) *w = static_cast<int>(f.width) - *sx;
    if (*sy + *h > static_cast<int>(f.height)) *h = static_cast<int>(f.height) - *sy;
    return *w >= 1 && *h >= 1;
}

// Mirroring reflects the frame about x and then moves it left by fx. With x 100, ox -10, width 32
// and fx 0 the frame covers 90 to 122, and mirrored 78 to 110. The vertical placement is the same
// either way.
void Place(const FrameInfo& f, int x, int y, int flags, int* dx, int* dy) {
    *dx = (flags & 1) ? x - (f.ox + static_cast<int>(f.width) + f.fx) : x + f.ox;
    *dy = y + f.oy;
}

// The frame's surface, mirrored or not; null when the anim draws in software.
IDirectDrawSurface7* SurfaceOf(const AnimSlot& a, int frame, int flags) {
    // Null is also returned for a mirrored paint of an anim that has surfaces but no flipSurfaces.
    // Callers tell that case from software drawing by testing a.surfaces.
    if (!(flags & 1) && a.surfaces) return a.surfaces[frame];
    if ((flags & 1) && a.flipSurfaces) return a.flipSurfaces[frame];
    return nullptr;
}

// An anim loaded with surfaces but without their mirrored copies, painted mirrored:
// the columns of its frame surface are copied the other way round, key 0 skipped.
// `sx` counts from the mirrored frame's left edge, as on a mirrored surface.
int MirrorFromSurface(IDirectDrawSurface7* back, int dx, int dy, IDirectDrawSurface7* frame,
                      int frameWidth, int sx, int sy, int w, int h) {
    // Nothing is clipped against the back buffer here, so the callers must pass a rectangle that
    // lies inside it.
    DDSURFACEDESC2 src, dst;
    HRESULT hr = frame->Lock(nullptr, &src, DDLOCK_READONLY | DDLOCK_WAIT, nullptr);
    if (hr == DD_OK) {
        hr = back->Lock(nullptr, &dst, DDLOCK_WRITEONLY | DDLOCK_WAIT, nullptr);
        // Past this point either both surfaces are locked or neither is, so the error return has
        // nothing to unlock.
        if (hr != DD_OK) frame->Unlock(nullptr);
    }
    if (hr != DD_OK) {
        LogError("qx_PaintAnim : Can't lock Surface >>%s", GraphicsSystem::DisplayErrorText(hr));
        return 0;
    }
    // The frame's pixel size is used for the back buffer too, so both must share one pixel format.
    const int bytes = frame->BytesPerPixel();
    for (int r = 0; r < h; ++r) {
        const auto* in = static_cast<const uint8_t*>(src.lpSurface) +
                         static_cast<ptrdiff_t>(sy + r) * src.lPitch;
        auto* out =
            static_cast<uint8_t*>(dst.lpSurface) + static_cast<ptrdiff_t>(dy + r) * dst.lPitch;
        for (int c = 0; c < w; ++c) {
            // In a 32-pixel frame with sx 0, column 0 reads source column 31 and column 5 reads
            // 26.
            const int from = frameWidth - 1 - (sx + c);
            if (from < 0 || from >= static_cast<int>(src.dwWidth)) continue;
            const uint8_t* p = in + from * bytes;
            // A pixel is transparent only if all its bytes are 0; one byte that is not 0 gets it
            // copied.
            bool keyed = true;
            for (int b = 0; b < bytes; ++b)
                keyed = keyed && p[b] == 0;
            if (!keyed) std::memcpy(out + (dx + c) * bytes, p, static_cast<size_t>(bytes));
        }
    }
    back->Unlock(nullptr);
    frame->Unlock(nullptr);
    return 1;
}

}  // namespace

int GraphicsSystem::qx_PaintAnim(int nr, uint32_t frame, int x, int y, int flags) {
    // The cast turns a negative nr into a huge number, so one comparison rejects both ends of the
    // range.
    if (static_cast<unsigned>(nr) >= kAnimSlots) {
        LogError("qx_PaintAnim : nr out of range (%d)", nr);
        return 0;
    }
    const AnimSlot& a = anims[nr];
    if (!a.data) {
        LogError("qx_PaintAnim : Can't paint Surfaces without a anim... (%d)", nr);
        return 0;
    }
    // An anim without frames counts as painted, not as an error.
    if (a.frameCount <= 0 || !a.frameInfos) return 1;
    const FrameInfo& f = a.frameInfos[frame % static_cast<uint32_t>(a.frameCount)];
    return qx_PaintAnim(nr, frame, x, y, 0, 0, static_cast<int>(f.width),
                        static_cast<int>(f.height), flags);
}

int GraphicsSystem::qx_PaintAnim(int nr, uint32_t frame, int x, int y, int sx, int sy, int w, int h,
                                 int flags) {
    if (static_cast<unsigned>(nr) >= kAnimSlots) {
        LogError("qx_PaintAnim : nr out of range (%d)", nr);
        return 0;
    }
    if (!initialised || !backBuffer) {
        LogError("qx_PaintAnim : BackBuffer not created (%d)", nr);
        return 0;
    }
    const AnimSlot& a = anims[nr];
    if (!a.data) {
        LogError("qx_PaintAnim : Can't paint Surfaces without a anim... (%d)", nr);
        return 0;
    }
    if (a.frameCount <= 0 || !a.frameInfos) return 1;
    const int fi = static_cast<int>(frame % static_cast<uint32_t>(a.frameCount));
    const FrameInfo& f = a.frameInfos[fi];
    int dx, dy;
    // Placing comes before cutting because CutToFrame shifts the destination corner along with the
    // source.
    Place(f, x, y, flags, &dx, &dy);
    if (!CutToFrame(f, &dx, &dy, &sx, &sy, &w, &h)) return 1;
    const int screenW = static_cast<int>(ScreenWidth), screenH = static_cast<int>(ScreenHeight);
    // Cutting the left edge moves the source by the same amount: dx -5, w 20, sx 0 become dx 0, w
    // 15, sx 5. The right and bottom cuts only shorten the rectangle.
    if (dx < 0) {
        if (-dx >= w) return 1;
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (dx + w > screenW) {
        if (dx >= screenW) return 1;
        w = screenW - dx;
    }
    if (dy < 0) {
        if (-dy >= h) return 1;
        h += dy;
        sy -= dy;
        dy = 0;
    }
    if (dy + h > screenH) {
        if (dy >= screenH) return 1;
        h = screenH - dy;
    }
    // Three ways to draw, in order of preference: a ready surface in the wanted orientation, a
    // reversed copy of the plain surface, then the software blitter. If none applies, nothing is
    // drawn and the result is still 1.
    if (IDirectDrawSurface7* source = SurfaceOf(a, fi, flags)) {
        RECT r{sx, sy, sx + w, sy + h};
        backBuffer->BltFast(dx, dy, source, &r, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    } else if (a.surfaces && w >= 1 && h >= 1) {
        return MirrorFromSurface(backBuffer, dx, dy, a.surfaces[fi], static_cast<int>(f.width), sx,
                                 sy, w, h);
    } else if (w >= 1 && h >= 1 && (a.FastPal || PixelMode == 1)) {
        qx_PutCutTransIMGNoTest(nr, fi, dx, dy, sx, sy, w, h, flags);
    }
    return 1;
}

// Paints into a world that wraps in both directions, seen through a view rectangle shown at
// screenX, screenY. The frame is cut into pieces at the world's edges, and each piece is clipped
// to the view and drawn on its own.
int GraphicsSystem::qx_PaintAnim3(int nr, uint32_t frame, int x, int y, int sx, int sy, int w,
                                  int h, int flags, int screenX, int screenY, int viewLeft,
                                  int viewTop, int viewRight, int viewBottom, int worldWidth,
                                  int worldHeight) {
    if (static_cast<unsigned>(nr) >= kAnimSlots) {
        LogError("qx_PaintAnim3 : nr out of range (%d)", nr);
        return 0;
    }
    if (!initialised || !backBuffer) {
        LogError("qx_PaintAnim3 : BackBuffer not created (%d)", nr);
        return 0;
    }
    const AnimSlot& a = anims[nr];
    if (!a.data) {
        LogError("qx_PaintAnim3 : Can't paint Surfaces without a anim... (%d)", nr);
        return 0;
    }
    // The world size test also keeps the remainders below from dividing by zero.
    if (a.frameCount <= 0 || !a.frameInfos || worldWidth < 1 || worldHeight < 1) return 1;
    const int fi = static_cast<int>(frame % static_cast<uint32_t>(a.frameCount));
    const FrameInfo& f = a.frameInfos[fi];
    int ax, ay;
    Place(f, x, y, flags, &ax, &ay);
    if (!CutToFrame(f, &ax, &ay, &sx, &sy, &w, &h)) return 1;
    int wx = ax % worldWidth, wy = ay % worldHeight;
    // The remainder keeps the sign of its left operand, so ax -10 in a world 1000 wide stays -10
    // and becomes 990 here.
    if (wx < 0) wx += worldWidth;
    if (wy < 0) wy += worldHeight;

    IDirectDrawSurface7* source = SurfaceOf(a, fi, flags);
    const bool software = a.FastPal || PixelMode == 1;
    auto draw = [&](int dx, int dy, int psx, int psy, int pw, int ph) {
        const bool inside = dx >= 0 && dy >= 0 && dx + pw <= static_cast<int>(ScreenWidth) &&
                            dy + ph <= static_cast<int>(ScreenHeight);
        if (source) {
            RECT r{psx, psy, psx + pw, psy + ph};
            backBuffer->BltFast(dx, dy, source, &r, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        } else if (a.surfaces && inside) {
            MirrorFromSurface(backBuffer, dx, dy, a.surfaces[fi], static_cast<int>(f.width), psx,
                              psy, pw, ph);
        } else if (software && dx >= 0 && dy >= 0 && dx + pw <= static_cast<int>(ScreenWidth) &&
                   dy + ph <= static_cast<int>(ScreenHeight)) {
            // A window placed off the back buffer is the caller's fault; skip, never overrun.
            qx_PutCutTransIMGNoTest(nr, fi, dx, dy, psx, psy, pw, ph, flags);
        }
    };

    // rowEnd is the bottom edge before wrapping. With wy 950, h 100 and worldHeight 1000 it is
    // 1050: the first pass covers 950 to 1000, the second 0 to 50.
    int rowEnd = wy + h;
    if (rowEnd <= wy) return 1;
    while (rowEnd > 0) {
        int bottom = std::min(rowEnd, worldHeight);
        if (wy < viewTop) {
            // Later pieces end no lower than this one, so none of them can reach the view either.
            if (bottom <= viewTop) return 1;
            sy += viewTop - wy;
            wy = viewTop;
        }
        bottom = std::min(bottom, viewBottom);
        if (wy < viewBottom) {
            // Every band of rows starts again from the frame's left edge, so the column values are
            // copies and wx and sx stay untouched.
            int cx = wx, csx = sx, colEnd = wx + w;
            bool firstPiece = true;
            while (firstPiece ? colEnd > cx : colEnd > 0) {
                firstPiece = false;
                int right = std::min(colEnd, worldWidth);
                if (cx < viewLeft) {
                    if (right <= viewLeft) break;
                    csx += viewLeft - cx;
                    cx = viewLeft;
                }
                right = std::min(right, viewRight);
                if (cx < viewRight && right > cx && bottom > wy) {
                    // World coordinates become screen coordinates: cx 300 with viewLeft 200 and
                    // screenX 10 is drawn at 110.
                    draw(cx - viewLeft + screenX, wy - viewTop + screenY, csx, sy, right - cx,
                         bottom - wy);
                }
                colEnd -= worldWidth;
                // Uses cx after any cut at viewLeft, so the two steps add up to the whole piece:
                // starting at 950 with viewLeft 960, csx moves 10 and then 40, 50 in all. It must
                // therefore run before cx is zeroed.
                csx += worldWidth - cx;
                cx = 0;
            }
        }
        // Also runs for a band below the view, since the wrapped part at the top of the world may
        // still be visible.
        rowEnd -= worldHeight;
        sy += worldHeight - wy;
        wy = 0;
    }
    return 1;
}
