// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundSystem.h"

#include <cstring>

#include "platform/Clock.h"
#include "res/EngineObject.h"

using namespace plat;

namespace {

// Plays short sounds from fully loaded buffers and one long sound through a ring buffer that is
// topped up while it plays. InitSound has to succeed first; until then the other public calls
// return without touching the device. Loading a wave opens a reader, makes a buffer and copies the
// samples in. PlayStream fills the whole ring and starts it, after which UpdateStream must be
// called regularly: it polls an event that the play cursor sets at segment ends and overwrites the
// segments already heard.
constexpr uint32_t kDescriptionSize = 36;
constexpr uint32_t kStaticFlags =
    DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

bool ValidNr(int nr) {
    return nr >= 0 && nr < kWaveSlots;
}

}  // namespace

// ---- device ----

int SoundSystem::InitSound(HWND window) {
    // A second call changes nothing and reports success.
    if (initialised) return 1;
    ClearStreamState();
    if (DirectSoundCreate(nullptr, &directSound, nullptr) != DS_OK) {
        directSound = nullptr;
        return 0;
    }
    // Set before the remaining steps because ReleaseSound does nothing while this is 0, and the
    // failure path below relies on it to clean up.
    initialised = 1;
    // Both events are auto-reset and start unsignalled, so a successful wait also clears the
    // signal.
    segmentEvent = CreateEventA(nullptr, false, false, nullptr);
    stopEvent = CreateEventA(nullptr, false, false, nullptr);

    // Setting the primary buffer's format further down needs at least the priority level.
    HRESULT r = directSound->SetCooperativeLevel(window, DSSCL_PRIORITY);
    if (r == DS_OK) {
        DSBUFFERDESC d;
        d.dwSize = kDescriptionSize;
        d.dwFlags = DSBCAPS_PRIMARYBUFFER;
        r = directSound->CreateSoundBuffer(&d, &primaryBuffer, nullptr);
    }
    // r holds the first failure; later steps are skipped and the log shows the step that failed.
    if (r == DS_OK) {
        WAVEFORMATEX f{};
        f.wFormatTag = WAVE_FORMAT_PCM;
        f.nChannels = 2;
        f.nSamplesPerSec = 44100;
        // 2 channels of 2 bytes make a 4-byte frame, and 44100 * 4 = 176400 bytes per second.
        f.nAvgBytesPerSec = 176400;
        f.nBlockAlign = 4;
        f.wBitsPerSample = 16;
        f.cbSize = 0;
        r = primaryBuffer->SetFormat(&f);
    }
    if (r != DS_OK) {
        LogError("%s", SoundErrorText(r));
        ReleaseSound();
        return 0;
    }
    return 1;
}

// Takes everything down in dependency order: stream and wave buffers first, then the primary
// buffer, then the device that made them. Pointers are nulled on the way, so InitSound can run
// again afterwards.
void SoundSystem::ReleaseSound() {
    if (!initialised) return;
    if (streamReader) {
        streamReader->Close();
        delete streamReader;
        streamReader = nullptr;
    }
    if (streamNotify) {
        streamNotify->Release();
        streamNotify = nullptr;
    }
    if (streamBuffer) {
        streamBuffer->Release();
        streamBuffer = nullptr;
    }
    // Has to come before initialised is cleared, since qx_FreeWav returns at once when it is 0 and
    // the slots would keep their buffers.
    FreeAllWaves();
    initialised = 0;
    if (directSound) {
        if (primaryBuffer) {
            primaryBuffer->Release();
            primaryBuffer = nullptr;
        }
        directSound->Release();
        directSound = nullptr;
    }
    if (segmentEvent) CloseHandle(segmentEvent);
    if (stopEvent) CloseHandle(stopEvent);
    segmentEvent = nullptr;
    stopEvent = nullptr;
}

// ---- wave slots ----

int SoundSystem::qx_LoadWav(const char* file, int nr) {
    if (!initialised) return 0;
    if (!file) file = "";
    int first = 0, last = kWaveSlots - 1;
    if (nr >= kWaveSlots) {
        LogError("qx_LoadWav : nr out of range (%s/%d)", file, nr);
        return -1;
    }
    // A negative nr searches the whole table for the first free slot, while 0 to 99 narrows the
    // search to that slot. With nr = 5 only slot 5 is tried, and a sound already in it is kept.
    if (nr >= 0) first = last = nr;
    int slot = -1;
    for (int i = first; i <= last; ++i) {
        if (!waveSlots[i].reader) {
            slot = i;
            break;
        }
    }
    if (slot < 0) return 0;

    WaveSlot& s = waveSlots[slot];
    s.reader = new WaveSoundRead;
    if (s.reader->Open(file) != 0) {
        // Deleting the reader and nulling the pointer makes the slot free again, as no buffer
        // exists yet.
        delete s.reader;
        s.reader = nullptr;
        LogError("qx_LoadWav : Bad Wave File (%s/%d)", file, nr);
        return -1;
    }
    // A data chunk that claims more than the file holds fails its read anyway; it is
    // refused before a buffer of the claimed size is made.
    if (int64_t{s.reader->dataChunk.cksize} > s.reader->DataBytesInFile()) {
        qx_FreeWav(slot);
        LogError("qx_LoadWav : Read Error (%d)", slot);
        return -1;
    }
    DSBUFFERDESC d;
    d.dwSize = kDescriptionSize;
    d.dwFlags = kStaticFlags;
    // Open has just rewound the reader, so cksize is still the full sample size here; reading
    // would have lowered it.
    d.dwBufferBytes = s.reader->dataChunk.cksize;
    d.lpwfxFormat = s.reader->format();
    HRESULT r = directSound->CreateSoundBuffer(&d, &s.buffer, nullptr);
    if (r != DS_OK) {
        // Nulled so that qx_FreeWav does not stop and release a buffer that was never made.
        s.buffer = nullptr;
        qx_FreeWav(slot);
        LogError("qx_LoadWav : %s (%s/%d)", SoundErrorText(r), file, nr);
        return -1;
    }
    s.buffer->SetLabel(file);
    // qx_FillBuffer logs its own failure, so only the slot is given back here.
    if (!qx_FillBuffer(slot)) {
        qx_FreeWav(slot);
        return -1;
    }
    r = s.buffer->SetPan(0);
    if (r != DS_OK) {
        qx_FreeWav(slot);
        LogError("qx_LoadWav/SetPan : %s (%s/%d)", SoundErrorText(r), file, nr);
        return -1;
    }
    r = s.buffer->SetVolume(0);
    if (r != DS_OK) {
        qx_FreeWav(slot);
        LogError("qx_LoadWav/SetVolume : %s (%s/%d)", SoundErrorText(r), file, nr);
        return -1;
    }
    return slot;
}

// Copies the slot's whole data chunk into its buffer. Returns 1 on success, and also when sound is
// not initialised; 0 means failure.
int SoundSystem::qx_FillBuffer(int nr) {
    if (!initialised) return 1;
    if (!ValidNr(nr)) {
        LogError("qx_FillBuffer : nr out of Range (%d)", nr);
        return 0;
    }
    WaveSlot& s = waveSlots[nr];
    if (!s.buffer) {
        LogError("qx_FillBuffer : No DirectSoundBuffer Created (%d)", nr);
        return 0;
    }
    if (!s.reader) {
        LogError("qx_FillBuffer : No WaveSoundRead Created (%d)", nr);
        return 0;
    }
    // Taken before the rewind, so it counts on the reader standing at the first sample, which Open
    // and the closing Rewind of this method both leave behind.
    uint32_t size = s.reader->dataChunk.cksize;
    void* memory = nullptr;
    uint32_t locked = 0;
    HRESULT r = s.buffer->Lock(0, size, &memory, &locked, nullptr, nullptr, 0);
    if (r != DS_OK) {
        LogError("qx_LoadWav : %s (%d)", SoundErrorText(r), nr);
        return 0;
    }
    uint32_t delivered = 0;
    if (s.reader->Rewind() != 0 ||
        s.reader->Read(size, static_cast<uint8_t*>(memory), &delivered) != 0) {
        // The buffer is unlocked on the failure path too; each successful Lock needs its Unlock.
        s.buffer->Unlock(memory, locked, nullptr, 0);
        LogError("qx_LoadWav : Read Error (%d)", nr);
        return 0;
    }
    s.buffer->Unlock(memory, locked, nullptr, 0);
    // Reading brought cksize down to 0; rewinding restores it so that the slot can be filled
    // again.
    s.reader->Rewind();
    return 1;
}

// Starts from wherever the buffer's play cursor stands, so a stopped sound continues and one
// already playing is not restarted. Bit 0 of flags makes it loop.
void SoundSystem::qx_PlayWav(int nr, uint32_t flags) {
    if (!initialised) return;
    if (!ValidNr(nr)) {
        LogError("qx_PlayWav : nr out of Range (%d)", nr);
        return;
    }
    if (!waveSlots[nr].buffer) return;
    waveSlots[nr].buffer->Play(0, 0, (flags & 1) ? DSBPLAY_LOOPING : 0);
}

// Moves the play cursor to a byte offset first; position 0 therefore restarts a sound that is
// still playing.
void SoundSystem::qx_PlayWav(int nr, uint32_t flags, uint32_t position) {
    if (!initialised) return;
    if (!ValidNr(nr)) {
        LogError("qx_PlayWav : nr out of Range (%d)", nr);
        return;
    }
    if (!waveSlots[nr].buffer) return;
    waveSlots[nr].buffer->SetCurrentPosition(position);
    waveSlots[nr].buffer->Play(0, 0, (flags & 1) ? DSBPLAY_LOOPING : 0);
}

// DirectSound counts volume in hundredths of a decibel of attenuation: 0 is full volume, -10000 is
// silence.
void SoundSystem::qx_SetVolume(int nr, int32_t volume) {
    if (!initialised) return;
    if (!ValidNr(nr)) {
        LogError("qx_SetVolume : nr out of Range (%d)", nr);
        return;
    }
    if (waveSlots[nr].buffer) waveSlots[nr].buffer->SetVolume(volume);
}

// Stopping leaves the play cursor in place, so the two-argument qx_PlayWav resumes from there.
void SoundSystem::qx_StopWav(int nr) {
    if (!initialised) return;
    if (!ValidNr(nr)) {
        LogError("qx_StopWav : nr out of Range (%d)", nr);
        return;
    }
    if (waveSlots[nr].buffer) waveSlots[nr].buffer->Stop();
}

// Copes with empty and half-loaded slots because buffer and reader are checked separately;
// qx_LoadWav uses it to undo a failed load.
void SoundSystem::qx_FreeWav(int nr) {
    if (!initialised) return;
    if (!ValidNr(nr)) {
        LogError("qx_FreeWav : nr out of Range (%d)", nr);
        return;
    }
    WaveSlot& s = waveSlots[nr];
    if (s.buffer) {
        s.buffer->Stop();
        s.buffer->Release();
        s.buffer = nullptr;
    }
    if (s.reader) {
        s.reader->Close();
        delete s.reader;
        s.reader = nullptr;
    }
}

void SoundSystem::FreeAllWaves() {
    for (int nr = 0; nr < kWaveSlots; ++nr)
        qx_FreeWav(nr);
}

// ---- the streamed sound ----

void SoundSystem::ClearStreamState() {
    // The pointers are dropped without a release, so this is only for a moment when no stream is
    // held, as at the start of InitSound.
    streamBuffer = nullptr;
    streamNotify = nullptr;
    streamReader = nullptr;
    std::memset(notifyPositions, 0, sizeof notifyPositions);
    streamBufferSize = segmentSize = 0;
    nextWriteOffset = playedBytes = lastPlayCursor = 0;
    dataEnded = streamLoop = 0;
}

// 8-bit PCM is unsigned with its midpoint at 0x80, whereas wider samples are signed and rest at 0.
uint8_t SoundSystem::Silence() const {
    return streamReader && streamReader->format()->wBitsPerSample == 8 ? 0x80 : 0x00;
}

int SoundSystem::PlayStream(const char* file, int32_t volume, int loop) {
    if (!initialised) return 1;
    if (streamBuffer) streamBuffer->Stop();
    // An empty file can only loop by reading nothing forever; refused below.
    streamLoop = loop;
    if (!OpenStream(file)) return 0;
    streamLoop = loop;
    StartStreamBuffer(loop, volume);
    return 1;
}

int SoundSystem::OpenStream(const char* file) {
    int loop = streamLoop;
    // The earlier stream is gone even if the new file then fails to open.
    StopStream();
    if (!file) file = "";
    streamReader = new WaveSoundRead;
    if (streamReader->Open(file) != 0) {
        delete streamReader;
        streamReader = nullptr;
        LogError("Can't open streaming wav file %s", file);
        return 0;
    }
    // CreateStreamBuffer can fail after making the buffer or the notify interface, so both are
    // released here when set.
    if ((loop && streamReader->dataChunk.cksize == 0) || CreateStreamBuffer() != DS_OK) {
        if (streamNotify) streamNotify->Release();
        if (streamBuffer) streamBuffer->Release();
        streamNotify = nullptr;
        streamBuffer = nullptr;
        streamReader->Close();
        delete streamReader;
        streamReader = nullptr;
        LogError("Couldn't create streaming sound buffer (%s)", file);
        return 0;
    }
    streamBuffer->SetLabel(file);
    return 1;
}

// Sizes the ring at 16 segments of 3/16 second each, about three seconds, then has the play cursor
// signal segmentEvent at the end of each segment.
HRESULT SoundSystem::CreateStreamBuffer() {
    const WAVEFORMATEX* f = streamReader->format();
    uint32_t align = f->nBlockAlign;
    // Without a frame size the ring cannot be cut into segments.
    if (align == 0) return DSERR_BADFORMAT;
    // At 44100 Hz with 4-byte frames, 176400 * 3 / 16 = 33075, cut to 33072 to end on a whole
    // frame; the ring is then 529152 bytes. The sums are 64-bit so that odd headers cannot
    // overflow before the range check.
    uint64_t perSecond = uint64_t{f->nSamplesPerSec} * align;
    uint64_t segment = (3 * perSecond) / 16;
    segment -= segment % align;
    if (segment == 0 || segment * kStreamSegments > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
    segmentSize = static_cast<uint32_t>(segment);
    streamBufferSize = segmentSize * kStreamSegments;
    playedBytes = lastPlayCursor = 0;
    dataEnded = 0;

    DSBUFFERDESC d;
    d.dwSize = kDescriptionSize;
    d.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLVOLUME |
                DSBCAPS_CTRLPAN | DSBCAPS_LOCSOFTWARE;
    d.dwBufferBytes = streamBufferSize;
    d.lpwfxFormat = f;
    HRESULT r = directSound->CreateSoundBuffer(&d, &streamBuffer, nullptr);
    if (r != DS_OK) {
        streamBuffer = nullptr;
        return r;
    }
    // A signal left from an earlier stream would trigger a refill before the first segment has
    // played.
    ResetEvent(segmentEvent);
    ResetEvent(stopEvent);
    void* notify = nullptr;
    r = streamBuffer->QueryInterface(IID_IDirectSoundNotify, &notify);
    if (r != DS_OK) return r;
    streamNotify = static_cast<IDirectSoundNotify*>(notify);
    // Each position is the last byte of a segment: 33071, 66143 and so on up to 529151 for
    // segments of 33072 bytes.
    for (int i = 1; i <= kStreamSegments; ++i)
        notifyPositions[i - 1] = DSBPOSITIONNOTIFY{i * segmentSize - 1, segmentEvent};
    notifyPositions[kStreamSegments] = DSBPOSITIONNOTIFY{DSBPN_OFFSETSTOP, stopEvent};
    return streamNotify->SetNotificationPositions(kStreamSegments + 1, notifyPositions);
}

// The ring itself is played looping whatever loop says; loop only decides whether the file's data
// starts over or silence follows.
HRESULT SoundSystem::StartStreamBuffer(int loop, int32_t volume) {
    if (!streamBuffer) return DSERR_INVALIDCALL;
    HRESULT r = RestoreStreamBuffer(loop);
    if (r != DS_OK) return r;
    r = FillStreamBuffer(loop);
    if (r != DS_OK) return r;
    streamBuffer->SetVolume(volume);
    return streamBuffer->Play(0, 0, DSBPLAY_LOOPING);
}

HRESULT SoundSystem::FillStreamBuffer(int loop) {
    if (!streamBuffer) return DSERR_INVALIDCALL;
    dataEnded = 0;
    nextWriteOffset = playedBytes = lastPlayCursor = 0;
    if (streamReader->Rewind() != 0) return DSERR_GENERIC;
    streamBuffer->SetCurrentPosition(0);
    void* memory = nullptr;
    uint32_t locked = 0;
    HRESULT r = streamBuffer->Lock(0, streamBufferSize, &memory, &locked, nullptr, nullptr, 0);
    if (r != DS_OK) return r;
    r = WriteStreamData(loop, static_cast<uint8_t*>(memory), locked);
    streamBuffer->Unlock(memory, locked, nullptr, 0);
    // With the full ring locked this comes to 0: the next segment to replace is the first one
    // played.
    nextWriteOffset = locked % streamBufferSize;
    return r;
}

// Fills the destination completely whenever it succeeds. If 33072 bytes are wanted and 10000
// remain, the other 23072 come from the file's start when looping, otherwise they are silence and
// dataEnded is set. Data that ends exactly on the request sets dataEnded only at the next call,
// which reads 0 bytes.
HRESULT SoundSystem::WriteStreamData(int loop, uint8_t* destination, uint32_t bytes) {
    if (dataEnded) {
        std::memset(destination, Silence(), bytes);
        return DS_OK;
    }
    uint32_t got = 0;
    if (streamReader->Read(bytes, destination, &got) != 0) return DSERR_GENERIC;
    if (got == bytes) return DS_OK;
    if (loop) {
        // The sound goes on from its first sample without a gap.
        while (got < bytes) {
            uint32_t more = 0;
            if (streamReader->Rewind() != 0) return DSERR_GENERIC;
            if (streamReader->Read(bytes - got, destination + got, &more) != 0)
                return DSERR_GENERIC;
            if (more == 0) return DSERR_GENERIC;  // nothing to loop over
            got += more;
        }
        return DS_OK;
    }
    dataEnded = 1;
    std::memset(destination + got, Silence(), bytes - got);
    return DS_OK;
}

// The event is auto-reset, so a frame that took longer than a segment sees one
// signal for several boundaries: every segment played since the last refill is
// refilled, oldest first, or the ring would play them again.
void SoundSystem::UpdateStream() {
    if (!initialised || !segmentEvent) return;
    // A timeout of 0 only polls, so the frame is never held up when no segment has finished.
    if (WaitForSingleObject(segmentEvent, 0) != WAIT_OBJECT_0) return;
    if (RefillStreamSegment(streamLoop) != DS_OK) return;
    // Allows at most 14 further refills after the first, so one call cannot chase the cursor round
    // the ring without end.
    for (int k = 1; k < kStreamSegments - 1 && SegmentsDue() > 0; ++k) {
        if (RefillStreamSegment(streamLoop) != DS_OK) return;
    }
}

// Whole segments between the next one to write and the one playing.
uint32_t SoundSystem::SegmentsDue() {
    uint32_t status = 0;
    if (!streamBuffer || streamBuffer->GetStatus(&status) != DS_OK ||
        !(status & DSBSTATUS_PLAYING)) {
        return 0;
    }
    uint32_t cursor = 0;
    if (streamBuffer->GetCurrentPosition(&cursor, nullptr) != DS_OK || segmentSize == 0) return 0;
    // Adding the segment count before subtracting handles the wrap: playing 1 and next 15 gives (1
    // + 16 - 15) % 16 = 2 segments due. Equal numbers give 0, so the segment being played is left
    // alone.
    const uint32_t playing = cursor / segmentSize, next = nextWriteOffset / segmentSize;
    return (playing + kStreamSegments - next) % kStreamSegments;
}

HRESULT SoundSystem::RefillStreamSegment(int loop) {
    if (!streamBuffer) return DSERR_INVALIDCALL;
    // Brings playedBytes up to date for the stop test below.
    UpdateStreamProgress();
    void* memory = nullptr;
    uint32_t locked = 0;
    HRESULT r =
        streamBuffer->Lock(nextWriteOffset, segmentSize, &memory, &locked, nullptr, nullptr, 0);
    if (r != DS_OK) return r;
    r = WriteStreamData(loop, static_cast<uint8_t*>(memory), locked);
    streamBuffer->Unlock(memory, locked, nullptr, 0);
    if (r != DS_OK) return r;
    // Reached only without looping, as loops never set dataEnded. The ring would otherwise go
    // round in silence forever, so it is stopped once playedBytes is within one segment of the
    // RIFF size, or has reached that size when the file is no longer than a segment.
    if (dataEnded) {
        uint32_t total = streamReader->riffChunk.cksize;
        uint32_t stopAt = total > segmentSize ? total - segmentSize : total;
        if (playedBytes >= stopAt) streamBuffer->Stop();
    }
    nextWriteOffset = (nextWriteOffset + locked) % streamBufferSize;
    return DS_OK;
}

void SoundSystem::UpdateStreamProgress() {
    uint32_t cursor = 0;
    if (streamBuffer->GetCurrentPosition(&cursor, nullptr) != DS_OK) return;
    // A cursor behind the last one has wrapped: in a ring of 529152, going from 520000 to 3000 is
    // 9152 + 3000 = 12152 bytes. A full turn between two calls cannot be seen, so they must come
    // less than one ring apart.
    uint32_t advance = cursor < lastPlayCursor ? streamBufferSize - lastPlayCursor + cursor
                                               : cursor - lastPlayCursor;
    lastPlayCursor = cursor;
    playedBytes += advance;
}

// Does nothing unless the buffer is lost. It then blocks the caller, retrying every 10 ms while
// the buffer stays lost, and refills it because restored memory does not hold the old samples.
HRESULT SoundSystem::RestoreStreamBuffer(int loop) {
    if (!streamBuffer) return DS_OK;
    uint32_t status = 0;
    if (streamBuffer->GetStatus(&status) != DS_OK || !(status & DSBSTATUS_BUFFERLOST)) return DS_OK;
    for (;;) {
        HRESULT r = streamBuffer->Restore();
        if (r == DS_OK) break;
        if (r != DSERR_BUFFERLOST) return r;
        Sleep(10);
    }
    return FillStreamBuffer(loop);
}

// Can be called with no stream open. The ring sizes and counters keep their old values until the
// next stream sets them.
void SoundSystem::StopStream() {
    if (!initialised) return;
    if (streamBuffer) streamBuffer->Stop();
    if (streamNotify) {
        streamNotify->Release();
        streamNotify = nullptr;
    }
    if (streamBuffer) {
        streamBuffer->Release();
        streamBuffer = nullptr;
    }
    if (streamReader) {
        streamReader->Close();
        delete streamReader;
        streamReader = nullptr;
    }
    ResetEvent(segmentEvent);
    ResetEvent(stopEvent);
}
