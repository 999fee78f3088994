// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GlobalMenu.h"

#include "core/Services.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "res/EngineObject.h"

int32_t RunGlobalMenu(int32_t startCode, const ScreenTable& table) {
    int32_t code = startCode;
    for (;;) {
        const int32_t id = MenuScreenId(code);
        if (id == kMenuEnd || id == kMenuQuit || id == kMenuWindowClosed) return code;
        ScreenFunction screen = id > 0 ? table.screens[id] : nullptr;
        if (!screen) {
            LogError("Unknown Global Menu");
            return code;
        }
        // Every screen, the level included, starts with the keys the last one saw
        // held read as up until they are let go.
        if (gInput) gInput->HoldOverKeys();
        const int errors = ErrorCount();
        const int32_t next = screen(MenuArgument(code));
        // Some failures have no message of their own (a picture whose bounds run
        // backwards): ERROR.TXT still says where the game stopped.
        if (MenuScreenId(next) == kMenuEnd && ErrorCount() == errors) {
            const std::string& file = plat::LastFileRead();
            LogError("%s stopped the game\n", file.empty() ? "a screen" : file.c_str());
        }
        plat::TraceScreen(code, next);
        plat::ReturnFreedMemory();
        code = next;
    }
}
