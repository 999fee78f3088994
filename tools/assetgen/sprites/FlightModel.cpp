#include "sprites/FlightModel.h"

#include <algorithm>

namespace spritegen {

namespace {

constexpr KindMotion kMotions[] = {
    {"zag", false, 3.0f, 12.0f, -0.1f, -0.2f, 2}, {"zbg", false, -0.3f, 10.0f, -0.03f, -0.15f, 2},
    {"zcg", false, 2.0f, 11.0f, 0.0f, -0.2f, 2},  {"zdg", false, 2.0f, 11.0f, 0.0f, -0.2f, 2},
    {"zeg", false, 2.0f, 11.0f, 0.0f, -0.2f, 2},  {"wg", true, -5.0f, 6.0f, 0.0f, 0.0f, 3},
    {"tg", true, 7.0f, 6.0f, 0.0f, 0.0f, 3},
};

constexpr int kMiddleDraw = 100;

}  // namespace

const KindMotion& Motion(Kind kind) {
    return kMotions[static_cast<int>(kind)];
}

std::vector<FlightState> Flight(Kind kind, int draw) {
    const KindMotion& m = Motion(kind);
    FlightState s;
    s.vx = m.vx;
    s.vy = m.friendly ? m.vy : m.vy - static_cast<float>(draw) * 0.01f;
    std::vector<FlightState> states{s};
    for (int n = 0; n < 10000; ++n) {
        // The same steps, in the same order and precision, as the aircraft's updates.
        s.y += s.vy;
        if (s.y < (m.friendly ? -10.0f : -140.0f)) break;
        s.x += s.vx;
        if (m.friendly) {
            s.vy = static_cast<float>(s.vy - 0.09);
            if (s.vy < -3.0f) s.vy = -3.0f;
        } else {
            s.vy += m.ay;
            s.vx += m.ax;
        }
        states.push_back(s);
    }
    return states;
}

int FrameStartUpdate(Kind kind, int frame) {
    if (frame == 0) return 0;
    return Motion(kind).ticksPerFrame * frame - 1;
}

int FrameCount(Kind kind) {
    int longest = 0;
    for (int draw : {0, 200})
        longest = std::max(longest, static_cast<int>(Flight(kind, draw).size()) - 1);
    int frames = 1;
    while (FrameStartUpdate(kind, frames) <= longest)
        ++frames;
    return frames;
}

namespace {

FlightState StateAt(const std::vector<FlightState>& states, int update) {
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

FlightState FrameState(Kind kind, int frame) {
    return StateAt(Flight(kind, kMiddleDraw), FrameStartUpdate(kind, frame));
}

FlightState StateBefore(Kind kind, int frame, int ticks) {
    return StateAt(Flight(kind, kMiddleDraw), FrameStartUpdate(kind, frame) - ticks);
}

float LowestY(Kind kind) {
    float lowest = 0;
    for (const FlightState& s : Flight(kind, kMiddleDraw))
        lowest = std::max(lowest, s.y);
    return lowest;
}

}  // namespace spritegen
