// SPDX-License-Identifier: GPL-3.0-or-later
// The sound device the game talks to: a device object, sound buffers with their play
// cursor, and position notifications, under the names and result codes of the
// interfaces the game was written against. Behind it is our own mixer (Mixer.h),
// driven by the backend's audio device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Events.h"
#include "platform/Win32Types.h"

namespace plat {

constexpr HRESULT SoundCode(uint32_t value) {
    return static_cast<HRESULT>(value);
}

inline constexpr HRESULT DS_OK = 0;
inline constexpr HRESULT DSERR_UNSUPPORTED = SoundCode(0x80004001);
inline constexpr HRESULT DSERR_NOINTERFACE = SoundCode(0x80004002);
inline constexpr HRESULT DSERR_GENERIC = SoundCode(0x80004005);
inline constexpr HRESULT DSERR_NOAGGREGATION = SoundCode(0x80040110);
inline constexpr HRESULT DSERR_ACCESSDENIED = SoundCode(0x80070005);
inline constexpr HRESULT DSERR_OUTOFMEMORY = SoundCode(0x8007000E);
inline constexpr HRESULT DSERR_INVALIDPARAM = SoundCode(0x80070057);
inline constexpr HRESULT DSERR_ALLOCATED = SoundCode(0x8878000A);
inline constexpr HRESULT DSERR_CONTROLUNAVAIL = SoundCode(0x8878001E);
inline constexpr HRESULT DSERR_INVALIDCALL = SoundCode(0x88780032);
inline constexpr HRESULT DSERR_PRIOLEVELNEEDED = SoundCode(0x88780046);
inline constexpr HRESULT DSERR_BADFORMAT = SoundCode(0x88780064);
inline constexpr HRESULT DSERR_NODRIVER = SoundCode(0x88780078);
inline constexpr HRESULT DSERR_ALREADYINITIALIZED = SoundCode(0x88780082);
inline constexpr HRESULT DSERR_BUFFERLOST = SoundCode(0x88780096);
inline constexpr HRESULT DSERR_OTHERAPPHASPRIO = SoundCode(0x887800A0);
inline constexpr HRESULT DSERR_UNINITIALIZED = SoundCode(0x887800AA);

inline constexpr uint16_t WAVE_FORMAT_PCM = 1;

// 18 bytes as stored in a file's "fmt " chunk; cbSize extra bytes follow it.
struct __attribute__((packed)) WAVEFORMATEX {
    uint16_t wFormatTag;
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;
    uint16_t nBlockAlign;
    uint16_t wBitsPerSample;
    uint16_t cbSize;
};
static_assert(sizeof(WAVEFORMATEX) == 18);

inline constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x00000001;
inline constexpr uint32_t DSBCAPS_STATIC = 0x00000002;
inline constexpr uint32_t DSBCAPS_LOCHARDWARE = 0x00000004;
inline constexpr uint32_t DSBCAPS_LOCSOFTWARE = 0x00000008;
inline constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x00000020;
inline constexpr uint32_t DSBCAPS_CTRLPAN = 0x00000040;
inline constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x00000080;
inline constexpr uint32_t DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
inline constexpr uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

inline constexpr uint32_t DSSCL_NORMAL = 1;
inline constexpr uint32_t DSSCL_PRIORITY = 2;
inline constexpr uint32_t DSSCL_EXCLUSIVE = 3;
inline constexpr uint32_t DSSCL_WRITEPRIMARY = 4;

inline constexpr uint32_t DSBPLAY_LOOPING = 0x00000001;
inline constexpr uint32_t DSBSTATUS_PLAYING = 0x00000001;
inline constexpr uint32_t DSBSTATUS_BUFFERLOST = 0x00000002;
inline constexpr uint32_t DSBSTATUS_LOOPING = 0x00000004;
inline constexpr uint32_t DSBLOCK_FROMWRITECURSOR = 0x00000001;
inline constexpr uint32_t DSBLOCK_ENTIREBUFFER = 0x00000002;
inline constexpr uint32_t DSBPN_OFFSETSTOP = 0xFFFFFFFF;

inline constexpr int32_t DSBVOLUME_MIN = -10000;
inline constexpr int32_t DSBVOLUME_MAX = 0;
inline constexpr int32_t DSBPAN_LEFT = -10000;
inline constexpr int32_t DSBPAN_RIGHT = 10000;
inline constexpr uint32_t DSBSIZE_MIN = 4;
inline constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

struct DSBUFFERDESC {
    uint32_t dwSize = 0;
    uint32_t dwFlags = 0;
    uint32_t dwBufferBytes = 0;
    uint32_t dwReserved = 0;
    const WAVEFORMATEX* lpwfxFormat = nullptr;
};

struct DSBPOSITIONNOTIFY {
    uint32_t dwOffset;
    HANDLE hEventNotify;
};

// Interface identifiers for QueryInterface.
enum class SoundInterface { DirectSoundNotify };
inline constexpr SoundInterface IID_IDirectSoundNotify = SoundInterface::DirectSoundNotify;

class IDirectSoundNotify {
  public:
    virtual HRESULT SetNotificationPositions(uint32_t count,
                                             const DSBPOSITIONNOTIFY* positions) = 0;
    virtual uint32_t Release() = 0;

  protected:
    virtual ~IDirectSoundNotify() = default;
};

class IDirectSoundBuffer {
  public:
    virtual HRESULT QueryInterface(SoundInterface iid, void** object) = 0;
    virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;
    // A static buffer's memory is written in place; both regions are set, the second
    // null when the range does not wrap.
    virtual HRESULT Lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes,
                         void** second, uint32_t* secondBytes, uint32_t flags) = 0;
    virtual HRESULT Unlock(void* first, uint32_t firstBytes, void* second,
                           uint32_t secondBytes) = 0;
    virtual HRESULT Play(uint32_t reserved, uint32_t priority, uint32_t flags) = 0;
    // Keeps the play position.
    virtual HRESULT Stop() = 0;
    virtual HRESULT SetCurrentPosition(uint32_t position) = 0;
    virtual HRESULT GetCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor) = 0;
    virtual HRESULT SetVolume(int32_t volume) = 0;
    virtual HRESULT SetPan(int32_t pan) = 0;
    virtual HRESULT GetStatus(uint32_t* status) = 0;
    virtual HRESULT Restore() = 0;
    virtual uint32_t Release() = 0;

    // Port addition: the name a headless run's sound log shows for the buffer.
    virtual void SetLabel(const std::string& label) = 0;

  protected:
    virtual ~IDirectSoundBuffer() = default;
};

class IDirectSound {
  public:
    virtual HRESULT SetCooperativeLevel(HWND window, uint32_t level) = 0;
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer,
                                      void* outer) = 0;
    virtual uint32_t Release() = 0;

  protected:
    virtual ~IDirectSound() = default;
};

// Opens the backend's audio device (SDL's, or the headless clock's) and its mixer.
// DSERR_NODRIVER when there is none. One device at a time.
HRESULT DirectSoundCreate(const void* device, IDirectSound** sound, void* outer);

// For tests: marks every buffer of the open device lost, as a device reset would.
void LoseSoundBuffers();

}  // namespace plat
