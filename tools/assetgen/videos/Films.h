// SPDX-License-Identifier: GPL-3.0-or-later
// The stock videos: what each one shows frame by frame and what it plays under it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Sound.h"

namespace vid {

inline constexpr int kFilmWidth = 320;
inline constexpr int kFilmHeight = 240;
inline constexpr int kFilmFps = 15;
inline constexpr int kTrackRate = 22050;

struct Film {
    std::string path;  // inside the data folder, '/' between folders
    double seconds = 0;
    // Paints frame `index` (at `t` seconds) onto a canvas of the film's size.
    std::function<void(art::Canvas& canvas, int index, double t)> paint;
    // The stereo sound track at kTrackRate, at least as long as the film.
    std::function<snd::Sound()> track;
};

// Every stock video. The five intros share one painting and one track, made once by
// whichever of them runs first, with each language's titles laid over the pictures.
std::vector<Film> StockFilms();

}  // namespace vid
