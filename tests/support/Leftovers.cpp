// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Leftovers.h"

#include "core/Services.h"
#include "res/MemoryPool.h"

// Reads the pool's block count and then the slots of the sound and graphics services, without
// changing them. A service that is null is passed over. Each wave or anim slot with a pointer
// still set gets a line of its own with its index, so one kind can fill several lines.
std::vector<std::string> Leftovers() {
    std::vector<std::string> found;
    if (const uint32_t blocks = PoolBlocksInUse())
        found.push_back(std::to_string(blocks) + " pool blocks");
    if (gGraphics && gGraphics->VidMemInUse)
        found.push_back(std::to_string(gGraphics->VidMemInUse) + " bytes of video memory");
    if (gSound) {
        for (int i = 0; i < kWaveSlots; ++i)
            if (gSound->waveSlots[i].reader || gSound->waveSlots[i].buffer)
                found.push_back("wave slot " + std::to_string(i));
        if (gSound->streamReader || gSound->streamBuffer) found.push_back("the stream");
    }
    if (gGraphics)
        for (int i = 0; i < kAnimSlots; ++i) {
            const AnimSlot& a = gGraphics->anims[i];
            if (a.data || a.frameInfos || a.surfaces || a.flipSurfaces)
                found.push_back("anim slot " + std::to_string(i));
        }
    return found;
}
