// SPDX-License-Identifier: GPL-3.0-or-later
// The least an SDL program does in the browser to show the game's picture: the peer of
// the game in bench/web/cpu.mjs. One 800 x 600 RGB565 streaming texture, uploaded whole
// and presented once per animation frame (emscripten's main loop, 60 Hz).
#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <vector>

namespace {

SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
std::vector<uint16_t> picture(800 * 600);

void Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_UpdateTexture(texture, nullptr, picture.data(), 800 * 2);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    EM_ASM({
        if (Module.presented) Module.presented();
    });
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("present", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) return 1;
    texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, 800, 600);
    // A picture with something in it: the game's colours change every few pixels.
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
