// SPDX-License-Identifier: GPL-3.0-or-later
// All the game's sound: the device, 100 wave slots of short sounds held whole in
// static buffers, and one streamed sound (music, speech) refilled segment by segment
// from its file as it plays.
#pragma once

#include <cstdint>

#include "platform/DirectSound.h"
#include "platform/Events.h"
#include "platform/Win32Types.h"
#include "res/FileAccess.h"
#include "sound/WaveSoundRead.h"

struct WaveSlot {
    WaveSoundRead* reader = nullptr;  // the slot is in use exactly while this is set
    plat::IDirectSoundBuffer* buffer = nullptr;
};

inline constexpr int kWaveSlots = 100;
inline constexpr int kStreamSegments = 16;

// The text of a sound device result code.
const char* SoundErrorText(plat::HRESULT code);

class SoundSystem : public FileAccess {
  public:
    int InitSound(plat::HWND window);
    void ReleaseSound();

    // The slot used, -1 on error, 0 when the slot (or every slot) is in use.
    int qx_LoadWav(const char* file, int nr);
    int qx_FillBuffer(int nr);
    void qx_PlayWav(int nr, uint32_t flags);
    void qx_PlayWav(int nr, uint32_t flags, uint32_t position);
    void qx_SetVolume(int nr, int32_t volume);
    void qx_StopWav(int nr);
    void qx_FreeWav(int nr);
    void FreeAllWaves();

    // 1, or 0 when the file cannot be opened or its buffer cannot be created.
    int PlayStream(const char* file, int32_t volume, int loop);
    void UpdateStream();
    void StopStream();

    plat::IDirectSound* directSound = nullptr;
    plat::IDirectSoundBuffer* primaryBuffer = nullptr;
    WaveSlot waveSlots[kWaveSlots];

    plat::IDirectSoundBuffer* streamBuffer = nullptr;
    plat::IDirectSoundNotify* streamNotify = nullptr;
    WaveSoundRead* streamReader = nullptr;
    plat::DSBPOSITIONNOTIFY notifyPositions[kStreamSegments + 1] = {};
    uint32_t streamBufferSize = 0;
    uint32_t segmentSize = 0;
    uint32_t nextWriteOffset = 0;
    uint32_t playedBytes = 0;
    uint32_t lastPlayCursor = 0;
    int dataEnded = 0;
    int streamLoop = 0;

    plat::HANDLE segmentEvent = nullptr;
    plat::HANDLE stopEvent = nullptr;
    int initialised = 0;

  private:
    void ClearStreamState();
    int OpenStream(const char* file);
    plat::HRESULT CreateStreamBuffer();
    plat::HRESULT StartStreamBuffer(int loop, int32_t volume);
    plat::HRESULT FillStreamBuffer(int loop);
    plat::HRESULT WriteStreamData(int loop, uint8_t* destination, uint32_t bytes);
    plat::HRESULT RefillStreamSegment(int loop);
    uint32_t SegmentsDue();
    void UpdateStreamProgress();
    plat::HRESULT RestoreStreamBuffer(int loop);
    uint8_t Silence() const;
};
