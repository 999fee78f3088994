// SPDX-License-Identifier: GPL-3.0-or-later
// A rendered sound in floating point, before it is levelled and written, and the
// helpers that make loops repeat without a click.
#pragma once

#include <cstddef>
#include <vector>

namespace snd {

struct Sound {
    int rate = 22050;
    std::vector<float> left;
    std::vector<float> right;  // empty for mono

    bool stereo() const { return !right.empty(); }
    size_t frames() const { return left.size(); }
    static Sound Mono(int rate, size_t frames);
    static Sound Stereo(int rate, size_t frames);
};

// Adds src into dst starting at `start`, wrapping past the end: an event near the
// end of a loop rings on into its beginning, as it would when the loop repeats.
void AddWrapped(std::vector<float>& dst, const std::vector<float>& src, long start,
                double gain = 1.0);

// `samples` holds a loop of `length` samples followed by the sound's continuation;
// that continuation is faded into the loop's beginning, so the last sample leads
// straight on to the first. Equal-power fades suit uncorrelated material (noise),
// linear ones material that repeats itself.
void CrossfadeLoop(std::vector<float>& samples, size_t length, bool equalPower);

// Adds the wet part of a loop through a room (Reverb), wrapped round: the room is
// filled by a first pass, so what rings past the end is heard at the beginning.
void AddLoopReverb(Sound& loop, double roomSize, double damping, double wet);

// Peak absolute sample of a sound, both channels.
double Peak(const Sound& sound);

}  // namespace snd
