// SPDX-License-Identifier: GPL-3.0-or-later
// The input script parser on any text. A script it takes must come back the same
// when its events are written out the way --record writes them and read again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/InputScript.h"

namespace {

bool Same(const plat::ScriptEvent& a, const plat::ScriptEvent& b) {
    return a.frame == b.frame && a.type == b.type && a.x == b.x && a.y == b.y && a.key == b.key &&
           a.down == b.down;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    plat::InputScript script;
    std::string error;
    if (!plat::ParseInputScript(text, &script, &error)) {
        if (error.rfind("line ", 0) != 0) std::abort();  // every refusal names its line
        return 0;
    }
    std::string written = script.seed ? "seed " + std::to_string(*script.seed) + "\n" : "";
    for (const plat::ScriptEvent& e : script.events)
        written += plat::FormatScriptEvent(e) + "\n";
    plat::InputScript again;
    if (!plat::ParseInputScript(written, &again, &error)) std::abort();
    if (again.seed != script.seed || again.events.size() != script.events.size()) std::abort();
    for (size_t i = 0; i < script.events.size(); ++i)
        if (!Same(script.events[i], again.events[i])) std::abort();
    return 0;
}
