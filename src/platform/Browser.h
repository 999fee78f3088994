// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser build does differently, as no-ops elsewhere: its main thread must
// never spin (the page would freeze), and its files live in memory until synced.
#pragma once

#include <cstdint>

namespace plat::browser {

#if defined(__EMSCRIPTEN__)
inline constexpr bool kInBrowser = true;
// Gives the browser its turn for at least `microseconds` (rounded up to whole ms).
void Sleep(uint32_t microseconds);
// After a present: waits for the browser's next animation frame and tells the page.
void Presented();
// A file was written in place: the player's folder is synced to IndexedDB.
void FileSaved();
// Alt+Enter: the page takes the game to full screen or back.
void ToggleFullscreen();
// A picture saved (F12): the page offers it as a download.
void OfferDownload(const char* path);
// A video started (true) or stopped playing.
void VideoRunning(bool running);
// A screen returned: the page sees it (the same pair as a --trace line).
void ScreenReturned(int32_t enteredWith, int32_t returned);
#else
inline constexpr bool kInBrowser = false;
inline void Sleep(uint32_t) {}
inline void Presented() {}
inline void FileSaved() {}
inline void ToggleFullscreen() {}
inline void OfferDownload(const char*) {}
inline void VideoRunning(bool) {}
inline void ScreenReturned(int32_t, int32_t) {}
#endif

}  // namespace plat::browser
