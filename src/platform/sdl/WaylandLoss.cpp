// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/WaylandLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "platform/Shutdown.h"

namespace plat {
namespace {

struct wl_display* display = nullptr;
// libwayland-client's, found in the copy SDL loaded rather than linked: the game runs
// where no Wayland library is installed.
int (*displayError)(struct wl_display*) = nullptr;

}  // namespace

void WatchWaylandConnection(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::string(driver) != "wayland") return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return;
    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!library) return;
    displayError =
        reinterpret_cast<int (*)(struct wl_display*)>(dlsym(library, "wl_display_get_error"));
    dlclose(library);  // SDL holds it loaded
    if (displayError) display = info.info.wl.display;
}

void CheckWaylandConnection() {
    if (!display || displayError(display) == 0) return;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    static std::string message;
    message = std::string("lost the connection to the Wayland compositor ") +
              (name && *name ? name : "wayland-0");
    DisplayLost(message.c_str());
}

}  // namespace plat
