// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Browser.h"

#include <emscripten.h>

namespace plat::browser {

// The page's Module.taldrin (web/shell.html) holds what the tests wait on.
EM_ASYNC_JS(void, WaitAnimationFrame, (), {
    await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
});

void Sleep(uint32_t microseconds) {
    emscripten_sleep((microseconds + 999) / 1000);
}

void Presented() {
    WaitAnimationFrame();
    EM_ASM({
        if (Module.taldrin) Module.taldrin.presented();
    });
}

// The game goes on once the files are in IndexedDB, so a reload finds them.
EM_ASYNC_JS(void, SyncFiles, (), {
    if (Module.taldrin) await Module.taldrin.sync();
});

void FileSaved() {
    SyncFiles();
}

void ToggleFullscreen() {
    EM_ASM({
        if (Module.taldrin) Module.taldrin.toggleFullscreen();
    });
}

void OfferDownload(const char* path) {
    EM_ASM(
        {
            if (Module.taldrin) Module.taldrin.offerDownload(UTF8ToString($0));
        },
        path);
}

void VideoRunning(bool running) {
    EM_ASM(
        {
            if (Module.taldrin) Module.taldrin.video($0);
        },
        running);
}

void ScreenReturned(int32_t enteredWith, int32_t returned) {
    EM_ASM(
        {
            if (Module.taldrin) Module.taldrin.screens.push([ $0, $1 ]);
        },
        enteredWith, returned);
}

}  // namespace plat::browser
