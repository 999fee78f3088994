#include "sprites/FlightModel.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "app/Services.h"
#include "game/Battle.h"
#include "game/GameObject.h"
#include "platform/Files.h"
#include "platform/Random.h"

namespace spritegen {

namespace {

constexpr const char* kNames[] = {"zag", "zbg", "zcg", "zdg", "zeg", "wg", "tg"};

// Far more frames than any flight lasts, so that the game's hold on the last frame never
// shows and every frame's first update can be read off.
constexpr int32_t kEndlessFrames = 1 << 20;
constexpr int32_t kWorldWidth = 2400;
// Hits a kind takes at most: the aircraft flies without a trail.
constexpr int32_t kUnhurt = 6;
constexpr int kMaxUpdates = 100000;

// The game's services for as long as the flights take: a display list of our own and a
// sound system that was never opened, in place of the program's, which are put back
// after with the object pool, the sound slots' use counts and the random sequence as
// they were.
class GameSandbox {
  public:
    GameSandbox()
        : savedGraphics_(gGraphics),
          savedSound_(gSound),
          savedData_(plat::DataFolder()),
          savedUser_(plat::UserFolder()),
          savedPool_(new GameObject[kObjectPoolSize]),
          savedChannels_(gSoundChannels),
          savedRandom_(plat::RandState()) {
        std::memcpy(savedPool_.get(), ObjectPool, sizeof ObjectPool);
        // The services' constructors delete "ERROR.TXT"; under a folder that cannot
        // exist they delete nobody's.
        plat::SetFolders("/dev/null/none", "/dev/null/none");
        graphics_ = std::make_unique<GraphicsSystem>();
        sound_ = std::make_unique<SoundSystem>();
        plat::SetFolders(savedData_, savedUser_);
        gGraphics = graphics_.get();
        gSound = sound_.get();
    }
    ~GameSandbox() {
        std::memcpy(ObjectPool, savedPool_.get(), sizeof ObjectPool);
        gSoundChannels = savedChannels_;
        plat::srand(savedRandom_);
        gGraphics = savedGraphics_;
        gSound = savedSound_;
    }
    GameSandbox(const GameSandbox&) = delete;
    GameSandbox& operator=(const GameSandbox&) = delete;

    // The aircraft as the level creates and updates it, with the given draw for its
    // first vertical speed.
    std::vector<FlightState> Fly(Kind kind, int draw) {
        const AircraftType& type = TypeOf(kind);
        GraphicsSystem& g = *graphics_;
        std::memset(ObjectPool, 0, sizeof ObjectPool);
        g.ClearDisplayList();
        g.anims[type.anim].frameCount = kEndlessFrames;
        BattleState battle{};
        battle.baseHealth = 100;
        if (type.friendly)
            SpawnFriendly(kind, 0, kWorldWidth, 0, &battle);
        else
            SpawnAttacker(kind, 0, kWorldWidth, 0, &battle);
        GameObject* o = g.displayHead.next;
        std::vector<FlightState> states;
        if (o != &g.displayTail) {
            o->hitPoints = kUnhurt;
            if (!type.friendly) o->vy = AttackerStartVy(type, draw);
            for (int n = 0; n < kMaxUpdates && o->prev; ++n) {
                states.push_back({o->x, o->y, o->vx, o->vy, o->frame});
                g.RunObjectUpdates();
            }
        }
        g.anims[type.anim].frameCount = 0;
        g.ClearDisplayList();
        return states;
    }

  private:
    GraphicsSystem* savedGraphics_;
    SoundSystem* savedSound_;
    std::string savedData_, savedUser_;
    std::unique_ptr<GameObject[]> savedPool_;
    SoundChannels savedChannels_;
    uint32_t savedRandom_;
    std::unique_ptr<GraphicsSystem> graphics_;
    std::unique_ptr<SoundSystem> sound_;
};

struct KindFlights {
    std::vector<std::vector<FlightState>> byDraw;  // one for a friendly, which draws none
    std::vector<int> frameStarts;                  // along the longest flight
    float lowestY = 0;
};

struct AllFlights {
    AllFlights() {
        GameSandbox sandbox;
        for (Kind kind : kAllKinds) {
            KindFlights& k = kinds[static_cast<int>(kind)];
            const int draws = TypeOf(kind).friendly ? 1 : kLastDraw + 1;
            for (int draw = 0; draw < draws; ++draw)
                k.byDraw.push_back(sandbox.Fly(kind, draw));
            const std::vector<FlightState>* longest = &k.byDraw[0];
            for (const std::vector<FlightState>& f : k.byDraw)
                if (f.size() > longest->size()) longest = &f;
            for (size_t n = 0; n < longest->size(); ++n)
                if (n == 0 || (*longest)[n].frame != (*longest)[n - 1].frame)
                    k.frameStarts.push_back(static_cast<int>(n));
            for (const FlightState& s : k.byDraw[TypeOf(kind).friendly ? 0 : kDrawnFlightDraw])
                k.lowestY = std::max(k.lowestY, s.y);
        }
    }
    KindFlights kinds[kAircraftKinds];
};

const KindFlights& FlightsOf(Kind kind) {
    // Built once, on first use, by whichever thread comes first.
    static const AllFlights flights;
    return flights.kinds[static_cast<int>(kind)];
}

const std::vector<FlightState>& DrawnFlight(Kind kind) {
    return Flight(kind, kDrawnFlightDraw);
}

FlightState StateAt(const std::vector<FlightState>& states, int update) {
    if (states.empty()) return {};
    if (update < 0) {
        FlightState s = states.front();
        s.x -= s.vx * static_cast<float>(-update);
        s.y -= s.vy * static_cast<float>(-update);
        return s;
    }
    if (update < static_cast<int>(states.size())) return states[static_cast<size_t>(update)];
    FlightState s = states.back();
    int extra = update - static_cast<int>(states.size()) + 1;
    s.x += s.vx * static_cast<float>(extra);
    s.y += s.vy * static_cast<float>(extra);
    return s;
}

}  // namespace

const char* KindName(Kind kind) {
    return kNames[static_cast<int>(kind)];
}

const std::vector<FlightState>& Flight(Kind kind, int draw) {
    const KindFlights& k = FlightsOf(kind);
    const int last = static_cast<int>(k.byDraw.size()) - 1;
    return k.byDraw[static_cast<size_t>(std::clamp(draw, 0, last))];
}

int FrameStartUpdate(Kind kind, int frame) {
    const std::vector<int>& starts = FlightsOf(kind).frameStarts;
    const int count = static_cast<int>(starts.size());
    if (count == 0) return 0;
    if (frame < count) return starts[static_cast<size_t>(std::max(frame, 0))];
    // Past the longest flight the frames would go on at the same pace.
    const int pace = count > 1 ? starts[count - 1] - starts[count - 2] : 1;
    return starts[count - 1] + (frame - count + 1) * pace;
}

int FrameCount(Kind kind) {
    return static_cast<int>(FlightsOf(kind).frameStarts.size());
}

FlightState FrameState(Kind kind, int frame) {
    return StateAt(DrawnFlight(kind), FrameStartUpdate(kind, frame));
}

FlightState StateBefore(Kind kind, int frame, int ticks) {
    return StateAt(DrawnFlight(kind), FrameStartUpdate(kind, frame) - ticks);
}

float LowestY(Kind kind) {
    return FlightsOf(kind).lowestY;
}

}  // namespace spritegen
