// SPDX-License-Identifier: GPL-3.0-or-later
// The least an SDL program does to show the game's picture: a window, the renderer
// the game asks for, one 800 x 600 RGB565 streaming texture, and N presents of the
// same picture. The peer of the game's frame loop in bench/pacing/run.sh. As the
// game does, it writes the wall clock when its first present returned to the file
// TALDRIN_REPORT_FIRST_FRAME names.
//   taldrin-present-min FRAMES
#include <SDL.h>

#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("present", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) return 1;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, 800, 600);
    std::vector<uint16_t> picture(800 * 600, 0);
    for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_UpdateTexture(texture, nullptr, picture.data(), 800 * 2);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        const char* report = std::getenv("TALDRIN_REPORT_FIRST_FRAME");
        if (i == 0 && report && *report) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            if (FILE* f = std::fopen(report, "w")) {
                std::fprintf(f, "%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
                std::fclose(f);
            }
        }
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
