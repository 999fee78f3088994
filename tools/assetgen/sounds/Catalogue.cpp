#include "Catalogue.h"

#include "Effects.h"

namespace snd {

namespace {

template <Sound (*Make)()>
bool Synth(const Context&, Sound& out) {
    out = Make();
    return true;
}

}  // namespace

const std::vector<Entry>& Catalogue() {
    // Longest renders first, so that the threads finish together.
    static const std::vector<Entry> kEntries = {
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
