// SPDX-License-Identifier: GPL-3.0-or-later
// The display list's operations on the GraphicsSystem: insertion by depth, the one-tick
// frame animation, the update pass, drawing over the wrapping world, and hit tests
// against an object's frame pixels.
#include <algorithm>

#include "game/GameObject.h"
#include "gfx/GraphicsSystem.h"
#include "gfx/SpriteFormat.h"

namespace {

// Floor and ceiling of a / b for b > 0, exact on the negative side too.
int FloorDiv(int a, int b) {
    // Division truncates toward zero, so -50 / 2400 gives 0 and is stepped down to -1. Without
    // that, ObjectHitTest would start past the copies left of the world's origin.
    int q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
int CeilDiv(int a, int b) {
    int q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

void LinkAfter(GameObject* node, GameObject* object) {
    object->prev = node;
    object->next = node->next;
    node->next->prev = object;
    node->next = object;
}

void Unlink(GameObject* object) {
    object->prev->next = object->next;
    object->next->prev = object->prev;
}

}  // namespace

void GraphicsSystem::InsertObject(GameObject* object) {
    // The tail's depth 0 ends the walk; among equal depths the newest goes first.
    GameObject* n = &displayHead;
    // Depth falls from head to tail. With 1400, 600, 500 in the list, a new 500 stops at the old
    // 500 and goes in front of it; 0xFFFF stops at the head, which has no prev to link after.
    while (n->depth > object->depth)
        n = n->next;
    LinkAfter(n == &displayHead ? n : n->prev, object);
}

void GraphicsSystem::RemoveObject(GameObject* object) {
    // `next` stays, so that a pass standing on the object can still step on.
    Unlink(object);
    // A null prev marks the slot as free for AllocObject. The object must be linked on entry: a
    // second removal would go through the null pointer.
    object->prev = nullptr;
}

// Links a new object on its first call and afterwards moves it when its depth no longer fits
// between its neighbours.
void GraphicsSystem::AnimateObject(GameObject* o) {
    StepFrame(o, static_cast<unsigned>(o->anim) < kAnimSlots ? anims[o->anim].frameCount : 0);
    if (!o->prev) {
        InsertObject(o);
        return;
    }
    if (o->prev->depth < o->depth) {
        GameObject* n = o->prev;
        while (n->depth < o->depth)
            n = n->prev;
        Unlink(o);
        LinkAfter(n, o);
    } else if (o->next->depth > o->depth) {
        GameObject* n = o->next;
        while (n->next->depth > o->depth)
            n = n->next;
        Unlink(o);
        LinkAfter(n, o);
    }
}

void GraphicsSystem::RunObjectUpdates() {
    GameObject* n = displayHead.next;
    while (n != &displayTail) {
        if (n->update) n->update(n);
        // next is read after the update, so a trail just inserted behind its aircraft runs in this
        // same pass, and a removed object still leads on through its old next.
        n = n->next;
    }
}

// With worldWidth 2400, viewX 2000 and viewWidth 800, the first piece covers 2000 to 2400 at
// screenX and the second 0 to 400 at screenX + 400. Rows are cut the same way at worldHeight.
void GraphicsSystem::DrawDisplayList(int viewX, int viewY, int viewWidth, int viewHeight,
                                     int screenX, int screenY, int worldWidth, int worldHeight) {
    if (viewHeight < 1 || worldWidth < 1 || worldHeight < 1) return;
    int remainingHeight = viewHeight;
    int top = viewY;
    while (remainingHeight > 0) {
        const int bottom = std::min(top + remainingHeight, worldHeight);
        int remainingWidth = viewWidth;
        int left = viewX;
        while (remainingWidth > 0) {
            const int right = std::min(left + remainingWidth, worldWidth);
            // Starts at the tail, so lesser depths are painted first and greater ones cover them.
            for (GameObject* o = displayTail.prev; o != &displayHead; o = o->prev) {
                int w = 0, h = 0;
                if (static_cast<unsigned>(o->anim) < kAnimSlots) {
                    const AnimSlot& a = anims[o->anim];
                    if (a.frameCount > 0 && a.frameInfos) {
                        const FrameInfo& f = a.frameInfos[static_cast<uint32_t>(o->frame) %
                                                          static_cast<uint32_t>(a.frameCount)];
                        w = static_cast<int>(f.width);
                        h = static_cast<int>(f.height);
                    }
                }
                qx_PaintAnim3(o->anim, static_cast<uint32_t>(o->frame), static_cast<int>(o->x),
                              static_cast<int>(o->y), 0, 0, w, h, static_cast<int>(o->flags),
                              screenX + viewWidth - remainingWidth,
                              screenY + viewHeight - remainingHeight, left, top, right, bottom,
                              worldWidth, worldHeight);
            }
            // A piece of no width would never end the row (a view left of the world).
            if (right <= left) break;
            remainingWidth -= right - left;
            left = 0;
        }
        if (bottom <= top) break;
        remainingHeight -= bottom - top;
        top = 0;
    }
}

namespace {

// The frame an object shows; the frame index is taken modulo the count, as drawing
// does, so that an anim with fewer frames than its object expects is never overrun.
const FrameInfo* FrameOf(const AnimSlot* anims, const GameObject* o) {
    if (static_cast<unsigned>(o->anim) >= kAnimSlots) return nullptr;
    const AnimSlot& a = anims[o->anim];
    if (a.frameCount <= 0 || !a.frameInfos) return nullptr;
    return &a.frameInfos[static_cast<uint32_t>(o->frame) % static_cast<uint32_t>(a.frameCount)];
}

}  // namespace

ObjectRect GraphicsSystem::ObjectBounds(const GameObject* o) const {
    const FrameInfo* f = FrameOf(anims, o);
    if (!f) return ObjectRect{0, 0, 0, 0};
    ObjectRect r;
    if (o->flags & OBJ_MIRRORED) {
        // Mirroring reflects the rectangle about x: at x 100 with ox 10, fx 0 and width 50 it
        // spans 40 to 90 instead of 110 to 160.
        r.right =
            static_cast<int32_t>(o->x - static_cast<float>(f->ox) - static_cast<float>(f->fx));
        r.left = r.right - static_cast<int32_t>(f->width);
    } else {
        r.left = static_cast<int32_t>(o->x + static_cast<float>(f->ox));
        r.right = r.left + static_cast<int32_t>(f->width);
    }
    r.top = static_cast<int32_t>(o->y + static_cast<float>(f->oy));
    r.bottom = r.top + static_cast<int32_t>(f->height);
    return r;
}

int GraphicsSystem::ObjectPixelHit(const GameObject* o, const ObjectRect& r, int px, int py,
                                   int exact) const {
    if (px < r.left || px >= r.right || py < r.top || py >= r.bottom) return 0;
    if (!exact) return 1;
    const FrameInfo* f = FrameOf(anims, o);
    if (!f || !f->header) return 0;
    const int width = static_cast<int>(f->width);
    // A mirrored frame is read from its other end: at width 50 the leftmost world column is frame
    // column 49.
    const int column = (o->flags & OBJ_MIRRORED) ? width - (px - r.left) - 1 : px - r.left;
    const int row = py - r.top;
    // The rectangle may belong to another frame than the one shown now.
    if (column < 0 || column >= width || row < 0 || row >= static_cast<int>(f->height)) return 0;
    const uint8_t* h = f->header;
    uint8_t pixel;
    if (sprite::U16(h) == 0) {
        pixel = h[sprite::kHeaderSize + row * sprite::U16(h + 4) + column];
    } else {
        const int rowType = h[2] & 0x0F;
        if (rowType > 4) return 0;
        const uint8_t* entry = h + sprite::kHeaderSize + row * sprite::EntrySize(rowType);
        // A row stores one run of pixels: with span.x 12 and count 30, columns 12 to 41 exist and
        // the rest of the row is a miss.
        const sprite::RowSpan span = sprite::ReadRow(entry, rowType);
        const int c = column - static_cast<int>(span.x);
        if (c < 0 || c >= static_cast<int>(span.count)) return 0;
        pixel = entry[span.delta + static_cast<uint64_t>(c)];
    }
    return pixel != 0 ? 1 : 0;
}

int GraphicsSystem::ObjectHitTest(const GameObject* o, int exact, int px, int py, int stepX,
                                  int stepY) const {
    const ObjectRect r = ObjectBounds(o);
    if (stepX < 1 || stepY < 1) return ObjectPixelHit(o, r, px, py, exact);
    // For px from 0 to stepX - 1, and py likewise, these bounds leave out no copy of the point.
    // The sums are in 64 bits; the casts to int follow the rectangle test, which has brought x and
    // y back into 32-bit range.
    const int64_t xEnd = px + int64_t{CeilDiv(r.right, stepX)} * stepX;
    const int64_t yEnd = py + int64_t{CeilDiv(r.bottom, stepY)} * stepY;
    for (int64_t x = px + int64_t{FloorDiv(r.left, stepX)} * stepX; x < xEnd; x += stepX)
        for (int64_t y = py + int64_t{FloorDiv(r.top, stepY)} * stepY; y < yEnd; y += stepY)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom &&
                ObjectPixelHit(o, r, static_cast<int>(x), static_cast<int>(y), exact))
                return 1;
    return 0;
}
