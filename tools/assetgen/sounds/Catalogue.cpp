// SPDX-License-Identifier: GPL-3.0-or-later
#include "Catalogue.h"

#include "Ambience.h"
#include "Effects.h"
#include "Music.h"
#include "OnAir.h"
#include "Radio.h"

#include <cstdio>

namespace snd {

namespace {

template <Sound (*Make)()>
bool Synth(const Context&, Sound& out) {
    out = Make();
    return true;
}

template <bool (*Compose)(Score&, std::string&)>
bool Play(const Context&, Sound& out) {
    Score score;
    std::string error;
    if (!Compose(score, error)) {
        std::fprintf(stderr, "taldrin-sounds: %s\n", error.c_str());
        return false;
    }
    out = RenderScore(score, kMusicRate, 0x5C0E);
    return true;
}

template <uint64_t Seed>
bool Broadcast(const Context& context, const char* name, Sound& out) {
    std::string path = context.textFolder + "/" + name;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "taldrin-sounds: cannot read %s\n", path.c_str());
        return false;
    }
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        text.append(buffer, n);
    std::fclose(f);
    Script script;
    std::string error, spoken;
    if (!onair::ExpandScript(name, text, spoken, error) || !ParseScript(spoken, script, error) ||
        !RenderBroadcast(context.espeak, script, Seed, out, error)) {
        std::fprintf(stderr, "taldrin-sounds: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool Cbs(const Context& c, Sound& out) {
    return Broadcast<0xCB5>(c, "cbs.txt", out);
}
bool Nbc(const Context& c, Sound& out) {
    return Broadcast<0x4BC>(c, "nbc.txt", out);
}
bool Bbc(const Context& c, Sound& out) {
    return Broadcast<0xBBC>(c, "bbc.txt", out);
}
bool Address(const Context& c, Sound& out) {
    return Broadcast<0x0A1>(c, "orlavent.txt", out);
}

}  // namespace

const std::vector<Entry>& Catalogue() {
    // Effects by their loudest moment, as heard at the volume the game plays them:
    // blasts and flak above the machine gun, the klaxon just under the guns so that it
    // is heard without covering them, the engines under the guns, and the music, the
    // harbour and the broadcasts (whole-file loudness) under all of the effects.
    // Longest renders first, so that the threads finish together.
    constexpr Measure M = Measure::kMomentaryMax, I = Measure::kIntegrated;
    static const std::vector<Entry> kEntries = {
        {"orlavent.wav", -19, I, false, 0, Address},
        {"cbs.wav", -19, I, false, 0, Cbs},
        {"nbc.wav", -19, I, false, 0, Nbc},
        {"bbc.wav", -19, I, false, 0, Bbc},
        {"about.wav", -20, I, true, 0, Play<HistoryTheme>},
        {"Startscreen.wav", -18, I, true, 0, Play<StartMarch>},
        {"verloren.wav", -20, I, true, 0, Play<LostLament>},
        {"gewonnen.wav", -18, I, true, 0, Play<VictoryFanfare>},
        {"Beach1.wav", -26, I, true, 0, Synth<HarbourLoop>},
        {"Beach2.wav", -26, I, true, 0, Synth<DocksideLoop>},
        {"alarm2.wav", -14, M, true, -10, Synth<SirenLoop>},
        {"explos3.wav", -9, M, false, 0, Synth<GroundBlast>},
        {"Plane1.wav", -15, M, false, 0, Synth<FlyOver>},
        {"plane4.wav", -12, M, false, -5, Synth<Approach>},
        {"explos1.wav", -10, M, false, 0, Synth<AircraftCrash>},
        {"Flak2_1.wav", -10, M, true, 0, Synth<FlakLoop>},
        {"mg1.wav", -13, M, true, 0, Synth<MachineGunLoop>},
        {"dead2.wav", -15, M, false, 0, Synth<LowBaseWarning>},
        {"nachladen.wav", -15, M, false, 0, Synth<ReloadClank>},
        {"paper.wav", -18, M, false, 0, Synth<PageTurn>},
        {"shot1.wav", -14, M, false, 0, Synth<MenuClick>},
    };
    return kEntries;
}

}  // namespace snd
