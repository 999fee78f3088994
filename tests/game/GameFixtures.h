// SPDX-License-Identifier: GPL-3.0-or-later
// The world the object tests run in: the service objects over a scratch data folder, a
// 16-bit display, an empty pool and display list, and sprite files made in code.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Services.h"
#include "game/GameObject.h"
#include "gfx/GfxFixtures.h"
#include "support/ErrorLog.h"
#include "support/TempFolder.h"

namespace fixture {

class ObjectWorld {
  public:
    ObjectWorld() {
        std::memset(ObjectPool, 0, sizeof ObjectPool);
        ok_ = Open(*gGraphics, AllModes()[1]);
        gGraphics->ClearDisplayList();
    }
    ~ObjectWorld() {
        gGraphics->ClearDisplayList();
        gGraphics->ReleaseDisplay();
        TakeErrors();
    }
    bool ok() const { return ok_; }

    // Loads a sprite made of these frames into slot `nr` (software drawing).
    bool Anim(int nr, const std::vector<Frame>& frames) {
        const std::string name = "a" + std::to_string(nr) + ".spr";
        std::vector<int> types(frames.size(), 4);
        folder_.Write(name, ListFile(frames, types));
        return gGraphics->qx_LoadAnim(name.c_str(), nr, 0) == nr;
    }
    // `count` opaque frames of one size, each centred on the paint point.
    bool SolidAnim(int nr, int count, int width = 8, int height = 6, uint8_t index = 7) {
        std::vector<Frame> frames;
        for (int k = 0; k < count; ++k) {
            Frame f;
            f.width = width;
            f.height = height;
            f.ox = -width / 2;
            f.oy = -height / 2;
            f.rows.assign(height, std::vector<uint8_t>(width, index));
            frames.push_back(f);
        }
        return Anim(nr, frames);
    }
    const TempFolder& folder() const { return folder_; }

  private:
    TempFolder folder_;
    ServiceObjects services_;
    bool ok_ = false;
};

// The list from head to tail, as depths.
inline std::vector<int> Depths() {
    std::vector<int> out;
    for (GameObject* o = gGraphics->displayHead.next; o != &gGraphics->displayTail; o = o->next)
        out.push_back(o->depth);
    return out;
}

}  // namespace fixture
