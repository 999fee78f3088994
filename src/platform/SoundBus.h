// SPDX-License-Identifier: GPL-3.0-or-later
// What the player's volume settings set: one gain for everything heard, one for the
// music (the streamed sound and the videos' sound track) and one for the effects (the
// sounds loaded whole). They apply to every mixer, open now or later.
#pragma once

namespace plat {

enum class SoundBus { Master, Music, Effects };

// Linear gain 0..1 (clamped); changes glide over a few ms so they never click.
void SetBusGain(SoundBus bus, float gain);
float BusGain(SoundBus bus);
void SetMuted(bool muted);  // the master bus silenced, its streams still advancing
bool Muted();

}  // namespace plat
