// SPDX-License-Identifier: GPL-3.0-or-later
// A player for tests, running in the game's own process on the headless backend: it reads
// the object pool and the running level, moves the crosshair to where the nearest
// attacker will be when the shot is tested, fires when that point is on the aircraft and
// no friendly is in the way, keeps the gun out of its overheat lock and switches guns
// now and then. Outside a level it clicks, so that the start screen and the screens
// between levels move on.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/InputScript.h"
#include "platform/Platform.h"

struct GameObject;
struct LevelState;

class Autopilot : public plat::InputFeed {
  public:
    struct Options {
        bool act = true;  // false: only watches, sends no input at all
        bool fire = true;
        bool clickOutsideLevels = true;
        // Where it clicks outside levels: the start screen's start button; the screens
        // between levels take a click anywhere.
        int clickX = 700, clickY = 370;
        int switchEvery = 900;  // frames between gun switches; 0 never
    };

    // Set as the headless backend's input feed until destroyed.
    Autopilot();
    explicit Autopilot(const Options& options);
    ~Autopilot() override;

    void Feed(uint64_t presentedFrames, std::vector<plat::ScriptEvent>* events) override;

    // What the pool showed, frame by frame: aircraft that vanished with a wreck in
    // their place, attackers that climbed out, the shots asked for.
    struct Seen {
        int attackersDown = 0;
        int friendliesDown = 0;
        int escapes = 0;
        int escapeDamage = 0;
        int shots = 0;
        int switches = 0;
        int levelFrames = 0;
    };
    const Seen& seen() const { return seen_; }

  private:
    struct Tracked {
        bool live = false;
        int32_t anim = 0;
        bool friendly = false;
        float x = 0, y = 0, vy = 0;
        int32_t hitPoints = 0;
        int32_t escapeDamage = 0;
    };

    void Observe(const LevelState& level);
    void Play(const LevelState& level, uint64_t frame, std::vector<plat::ScriptEvent>* events);
    void Move(int x, int y, uint64_t frame, std::vector<plat::ScriptEvent>* events);
    void Button(plat::ScriptEventType type, uint64_t frame, std::vector<plat::ScriptEvent>* events);

    Options options_;
    Seen seen_;
    uint64_t lastFrame_ = UINT64_MAX;
    bool leftDown_ = false;
    bool rightDown_ = false;
    bool inLevel_ = false;
    int32_t lastTimer_ = 0;
    int framesSinceSwitch_ = 0;
    int cursorX_ = 400, cursorY_ = 300;
    Tracked tracked_[150];
};
