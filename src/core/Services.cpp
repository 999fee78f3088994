// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Services.h"

// Publishes the members of ServiceObjects through global pointers that own nothing.
FileAccess* gFileAccess = nullptr;
MemoryPool* gMemoryPool = nullptr;
GraphicsSystem* gGraphics = nullptr;
InputSystem* gInput = nullptr;
SoundSystem* gSound = nullptr;

ServiceObjects::ServiceObjects() {
    gFileAccess = &fileAccess_;
    gMemoryPool = &memoryPool_;
    gGraphics = &graphics_;
    gInput = &input_;
    gSound = &sound_;
}

ServiceObjects::~ServiceObjects() {
    // This body runs before the members are destroyed, so their destructors already see null
    // pointers.
    gSound = nullptr;
    gInput = nullptr;
    gGraphics = nullptr;
    gMemoryPool = nullptr;
    gFileAccess = nullptr;
}
