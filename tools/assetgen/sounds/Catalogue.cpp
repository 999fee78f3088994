#include "Catalogue.h"

#include "Ambience.h"
#include "Effects.h"
#include "Music.h"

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

}  // namespace

const std::vector<Entry>& Catalogue() {
    // Longest renders first, so that the threads finish together.
    static const std::vector<Entry> kEntries = {
        {"about.wav", true, -1.0, Play<HistoryTheme>},
        {"Startscreen.wav", true, -1.0, Play<StartMarch>},
        {"verloren.wav", true, -1.0, Play<LostLament>},
        {"gewonnen.wav", true, -1.0, Play<VictoryFanfare>},
        {"Beach1.wav", true, -1.0, Synth<HarbourLoop>},
        {"Beach2.wav", true, -1.0, Synth<DocksideLoop>},
        {"alarm2.wav", true, -1.0, Synth<SirenLoop>},
        {"explos3.wav", false, -1.0, Synth<GroundBlast>},
        {"Plane1.wav", false, -1.0, Synth<FlyOver>},
        {"plane4.wav", false, -1.0, Synth<Approach>},
        {"explos1.wav", false, -1.0, Synth<AircraftCrash>},
        {"Flak2_1.wav", true, -1.0, Synth<FlakLoop>},
        {"mg1.wav", true, -1.0, Synth<MachineGunLoop>},
        {"dead2.wav", false, -1.0, Synth<LowBaseWarning>},
        {"nachladen.wav", false, -1.0, Synth<ReloadClank>},
        {"paper.wav", false, -1.0, Synth<PageTurn>},
        {"shot1.wav", false, -1.0, Synth<MenuClick>},
    };
    return kEntries;
}

}  // namespace snd
