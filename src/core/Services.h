// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's service objects: one instance each, constructed in this order and
// destroyed in reverse. main constructs them once the data and user folders are
// settled, so that their constructors delete the right "ERROR.TXT".
#pragma once

#include "gfx/GraphicsSystem.h"
#include "input/InputSystem.h"
#include "res/EngineObject.h"
#include "res/FileAccess.h"
#include "res/MemoryPool.h"
#include "sound/SoundSystem.h"

class ServiceObjects {
  public:
    ServiceObjects();
    ~ServiceObjects();
    ServiceObjects(const ServiceObjects&) = delete;
    ServiceObjects& operator=(const ServiceObjects&) = delete;

  private:
    EngineObject engine_;
    FileAccess fileAccess_;
    MemoryPool memoryPool_;
    GraphicsSystem graphics_;
    InputSystem input_;
    SoundSystem sound_;
};

// Null before ServiceObjects is constructed and after it is destroyed.
extern FileAccess* gFileAccess;
extern MemoryPool* gMemoryPool;
extern GraphicsSystem* gGraphics;
extern InputSystem* gInput;
extern SoundSystem* gSound;
