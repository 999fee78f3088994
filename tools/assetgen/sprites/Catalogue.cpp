// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/Catalogue.h"

#include <cctype>

#include "sprites/Aircraft.h"
#include "sprites/Effects.h"
#include "sprites/Guns.h"
#include "sprites/Instruments.h"

namespace spritegen {

// Pairs each sprite file name with a painter that is stored but not yet run, and turns one such
// pair into finished file bytes. No frame is drawn until BuildSprite calls the job's painter,
// reduces the result to a palette and encodes it. The list holds 17 fixed jobs and four for each
// aircraft kind, 45 with the seven kinds.
std::vector<SpriteJob> AllSprites() {
    std::vector<SpriteJob> jobs = {
        {"cursor.spr", CursorFrames, false},
        {"gunup.spr", [] { return MachineGunFrames(true); }, false},
        {"gundow.spr", [] { return MachineGunFrames(false); }, false},
        {"g2u.spr", [] { return FlakFrames(true); }, false},
        {"g2d.spr", [] { return FlakFrames(false); }, false},
        {"ammoa.spr", MachineGunShellFrames, false},
        {"a3l.spr", [] { return FlakShellFrames(false); }, false},
        {"a3r.spr", [] { return FlakShellFrames(true); }, false},
        {"gunfire2.spr", MuzzleFlashFrames, false},
        {"expla.spr", [] { return GroundBlastFrames(false); }, false},
        {"explb.spr", [] { return GroundBlastFrames(true); }, false},
        {"firea.spr", [] { return SparkFrames(0); }, false},
        {"shota.spr", [] { return SparkFrames(1); }, false},
        {"shot.spr", [] { return SparkFrames(2); }, false},
        {"anz.spr", PanelFrames, false},
        {"counter.spr", CounterFrames, false},
        {"gunheat.spr", HeatBarFrames, false},
    };
    for (Kind kind : kAllKinds) {
        // The flight file keeps the stem's own case while the other three use upper case: zag
        // gives zag.spr, ZAGE.SPR, ZAGF.SPR and ZAGS.SPR.
        std::string stem = Motion(kind).name, upper;
        for (char ch : stem)
            upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // The painters run after this loop has ended, so they capture kind by value.
        jobs.push_back({stem + ".spr", [kind] { return AircraftFrames(kind); }, true});
        jobs.push_back({upper + "E.SPR", [kind] { return WreckFrames(kind); }, true});
        jobs.push_back({upper + "F.SPR", [kind] { return TrailFrames(kind, true); }, true});
        jobs.push_back({upper + "S.SPR", [kind] { return TrailFrames(kind, false); }, true});
    }
    return jobs;
}

std::vector<uint8_t> BuildSprite(const SpriteJob& job, IndexedSprite* indexed) {
    IndexedSprite sprite = ReduceToPalette(job.paint());
    std::vector<uint8_t> bytes = EncodeSprite(sprite);
    // The move must follow the encoding, which still needs the sprite's contents.
    if (indexed) *indexed = std::move(sprite);
    return bytes;
}

}  // namespace spritegen
