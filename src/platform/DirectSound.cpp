// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DirectSound.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <set>
#include <vector>

#include "platform/Backend.h"
#include "platform/Mixer.h"
#include "platform/Platform.h"

namespace plat {
namespace {

// Presents the port's mixer through DirectSound interfaces. DirectSoundCreate opens the backend's
// audio on a new Mixer and wraps it in the one SoundDevice that openDevice points to; the device
// creates SoundBuffers, each secondary one driving its own mixer voice. Buffers share ownership of
// the mixer and so may outlive the device, which is why they compare device_ with openDevice
// before touching it. A lost buffer refuses Lock and Play until Restore.
class SoundDevice;
SoundDevice* openDevice = nullptr;

// Accepts PCM in mono or stereo whose block size matches the other fields: 2 channels of 16 bits
// need nBlockAlign 2 * 16 / 8 = 4.
bool PlayableFormat(const WAVEFORMATEX& f) {
    if (f.wFormatTag != WAVE_FORMAT_PCM) return false;
    if (f.nChannels < 1 || f.nChannels > 2) return false;
    if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16 && f.wBitsPerSample != 24 &&
        f.wBitsPerSample != 32)
        return false;
    if (f.nBlockAlign != f.nChannels * f.wBitsPerSample / 8) return false;
    return f.nSamplesPerSec >= 100 && f.nSamplesPerSec <= 200000;
}

class SoundBuffer final : public IDirectSoundBuffer, public IDirectSoundNotify {
  public:
    SoundBuffer(SoundDevice* device, std::shared_ptr<Mixer> mixer, Voice* voice, uint32_t flags,
                uint32_t blockAlign);
    ~SoundBuffer() override;

    // Hands out the notification side of this same object, only for a secondary buffer created
    // with DSBCAPS_CTRLPOSITIONNOTIFY. Both interfaces share one reference count, so the pointer
    // obtained here needs its own Release.
    HRESULT QueryInterface(SoundInterface iid, void** object) override {
        if (!object) return DSERR_INVALIDPARAM;
        *object = nullptr;
        if (iid != IID_IDirectSoundNotify || !voice_ || !(flags_ & DSBCAPS_CTRLPOSITIONNOTIFY))
            return DSERR_NOINTERFACE;
        ++refs_;
        *object = static_cast<IDirectSoundNotify*>(this);
        return DS_OK;
    }

    HRESULT SetFormat(const WAVEFORMATEX* format) override;

    // Gives direct access to the voice's bytes, in two pieces when the range runs past the end.
    // With a size of 1000, offset 800 and 500 bytes, the first piece is 200 bytes at 800 and the
    // second 300 bytes from the start.
    HRESULT Lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
                 uint32_t* secondBytes, uint32_t flags) override {
        if (!voice_) return DSERR_INVALIDCALL;
        if (!first || !firstBytes) return DSERR_INVALIDPARAM;
        if (lost_) return DSERR_BUFFERLOST;
        uint32_t size = mixer_->Size(voice_);
        // The flags override the caller's offset and length, so they are applied before the range
        // check.
        if (flags & DSBLOCK_FROMWRITECURSOR) GetCurrentPosition(nullptr, &offset);
        if (flags & DSBLOCK_ENTIREBUFFER) bytes = size;
        if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
        uint8_t* data = nullptr;
        try {
            data = mixer_->Data(voice_);
        } catch (const std::bad_alloc&) {
            return DSERR_OUTOFMEMORY;
        }
        uint32_t head = std::min(bytes, size - offset);
        // A range that wraps needs somewhere to report its second piece; without it the call fails
        // before any output is written.
        if (head < bytes && (!second || !secondBytes)) return DSERR_INVALIDPARAM;
        *first = data + offset;
        *firstBytes = head;
        if (second) *second = head < bytes ? data : nullptr;
        if (secondBytes) *secondBytes = bytes - head;
        return DS_OK;
    }

    // The pieces passed back are ignored: the mixer is told only which voice was written, not
    // which bytes.
    HRESULT Unlock(void*, uint32_t, void*, uint32_t) override {
        if (!voice_) return DSERR_INVALIDCALL;
        mixer_->ShareData(voice_);
        return DS_OK;
    }

    // A lost buffer cannot be started; the caller has to Restore it first and can then Lock it to
    // refill it.
    HRESULT Play(uint32_t reserved, uint32_t priority, uint32_t flags) override {
        if (!voice_) return DSERR_INVALIDCALL;
        if (reserved != 0 || priority != 0) return DSERR_INVALIDPARAM;
        if (lost_) return DSERR_BUFFERLOST;
        mixer_->Play(voice_, (flags & DSBPLAY_LOOPING) != 0);
        return DS_OK;
    }

    HRESULT Stop() override {
        if (!voice_) return DSERR_INVALIDCALL;
        mixer_->Stop(voice_);
        return DS_OK;
    }

    HRESULT SetCurrentPosition(uint32_t position) override {
        if (!voice_) return DSERR_INVALIDCALL;
        if (position >= mixer_->Size(voice_)) return DSERR_INVALIDPARAM;
        mixer_->SetPosition(voice_, position);
        return DS_OK;
    }

    // Both cursors derive from a single reading of the mixer's position, so they agree with each
    // other even if playback moves on meanwhile.
    HRESULT GetCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor) override {
        if (!voice_) return DSERR_INVALIDCALL;
        uint32_t play = mixer_->Position(voice_);
        if (playCursor) *playCursor = play;
        // Writing is safe a little ahead of what the device is reading.
        if (writeCursor) {
            // The lead is 441 sample frames, 10 ms at 44100 Hz, but at most one block less than
            // the buffer so that it does not go full circle. With 4-byte blocks it is 1764 bytes:
            // in a buffer of 8000, play position 7000 gives (7000 + 1764) % 8000 = 764.
            uint32_t lead = std::min(mixer_->Size(voice_) - blockAlign_, 441 * blockAlign_);
            *writeCursor = (play + lead) % mixer_->Size(voice_);
        }
        return DS_OK;
    }

    HRESULT SetVolume(int32_t volume) override {
        if (!voice_) return DSERR_INVALIDCALL;
        // Volume can be changed only on a buffer created with the matching capability flag; SetPan
        // follows the same rule with its own flag.
        if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
        mixer_->SetVolume(voice_, volume);
        return DS_OK;
    }

    HRESULT SetPan(int32_t pan) override {
        if (!voice_) return DSERR_INVALIDCALL;
        if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
        if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
        mixer_->SetPan(voice_, pan);
        return DS_OK;
    }

    // The primary buffer reports 0. A lost buffer reports only the loss, without the playing and
    // looping bits.
    HRESULT GetStatus(uint32_t* status) override {
        if (!status) return DSERR_INVALIDPARAM;
        *status = 0;
        if (!voice_) return DS_OK;
        if (lost_) {
            *status = DSBSTATUS_BUFFERLOST;
            return DS_OK;
        }
        if (mixer_->Playing(voice_)) *status |= DSBSTATUS_PLAYING;
        if (mixer_->Looping(voice_)) *status |= DSBSTATUS_LOOPING;
        return DS_OK;
    }

    // Only lifts the refusal in Lock and Play. Playback that Lose stopped does not resume until
    // Play is called.
    HRESULT Restore() override {
        lost_ = false;
        return DS_OK;
    }

    uint32_t Release() override {
        // The new count is kept in a local because refs_ no longer exists once the object is
        // deleted.
        uint32_t left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    void SetLabel(const std::string& label) override {
        if (voice_) mixer_->SetLabel(voice_, label);
    }

    // Every entry is checked before the list reaches the mixer, so one bad entry leaves the
    // voice's notifications as they were. A count of 0 passes an empty list.
    HRESULT SetNotificationPositions(uint32_t count, const DSBPOSITIONNOTIFY* positions) override {
        if (!voice_) return DSERR_INVALIDCALL;
        if (count > 0 && !positions) return DSERR_INVALIDPARAM;
        if (mixer_->Playing(voice_)) return DSERR_INVALIDCALL;
        std::vector<VoiceNotify> list;
        uint32_t size = mixer_->Size(voice_);
        for (uint32_t i = 0; i < count; ++i) {
            const DSBPOSITIONNOTIFY& p = positions[i];
            if (!p.hEventNotify) return DSERR_INVALIDPARAM;
            // DSBPN_OFFSETSTOP is a marker for the stop event, not a position, so it is exempt
            // from the size limit.
            if (p.dwOffset != DSBPN_OFFSETSTOP && p.dwOffset >= size) return DSERR_INVALIDPARAM;
            list.push_back(VoiceNotify{p.dwOffset, p.hEventNotify});
        }
        mixer_->SetNotifications(voice_, std::move(list));
        return DS_OK;
    }

    // Called through LoseSoundBuffers. The primary buffer has no voice and is never marked as
    // lost.
    void Lose() {
        if (!voice_) return;
        lost_ = true;
        mixer_->Stop(voice_);
    }

  private:
    // Not owned, and possibly already deleted: dereference it only after finding it equal to
    // openDevice.
    SoundDevice* device_;
    std::shared_ptr<Mixer> mixer_;
    Voice* voice_;  // null for the primary buffer
    uint32_t flags_;
    uint32_t blockAlign_;
    // Starts at 1 for the reference the creator receives.
    std::atomic<uint32_t> refs_{1};
    bool lost_ = false;
};

class SoundDevice final : public IDirectSound {
  public:
    explicit SoundDevice(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}

    HRESULT SetCooperativeLevel(HWND, uint32_t level) override {
        if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
        // Kept for SetFormat, which demands at least DSSCL_PRIORITY.
        level_ = level;
        return DS_OK;
    }

    HRESULT CreateSoundBuffer(const DSBUFFERDESC* d, IDirectSoundBuffer** buffer,
                              void* outer) override {
        if (!buffer) return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        if (outer) return DSERR_NOAGGREGATION;
        if (!d || d->dwSize < 20) return DSERR_INVALIDPARAM;
        if (d->dwFlags & DSBCAPS_PRIMARYBUFFER) {
            // The primary buffer stands for the device's own output, so a size or format given
            // here is an error; SetFormat takes the format later.
            if (d->dwBufferBytes != 0 || d->lpwfxFormat) return DSERR_INVALIDPARAM;
            *buffer = new SoundBuffer(this, mixer_, nullptr, d->dwFlags, 4);
            return DS_OK;
        }
        if (!d->lpwfxFormat) return DSERR_INVALIDPARAM;
        const WAVEFORMATEX& f = *d->lpwfxFormat;
        if (!PlayableFormat(f)) return DSERR_BADFORMAT;
        if (d->dwBufferBytes < DSBSIZE_MIN || d->dwBufferBytes > DSBSIZE_MAX)
            return DSERR_INVALIDPARAM;
        VoiceFormat vf{f.nSamplesPerSec, f.nChannels, f.wBitsPerSample};
        Voice* voice = nullptr;
        try {
            voice = mixer_->AddVoice(vf, d->dwBufferBytes);
            if (!voice) return DSERR_INVALIDPARAM;
            // Sounds loaded whole are the effects; a buffer refilled as it plays is music.
            if (!(d->dwFlags & DSBCAPS_STATIC)) mixer_->SetBus(voice, SoundBus::Music);
            *buffer = new SoundBuffer(this, mixer_, voice, d->dwFlags, f.nBlockAlign);
        } catch (const std::bad_alloc&) {
            // Reached with a voice when creating the SoundBuffer failed after AddVoice had
            // succeeded; no buffer owns the voice then, so it must be removed here.
            mixer_->RemoveVoice(voice);
            return DSERR_OUTOFMEMORY;
        }
        return DS_OK;
    }

    // The order matters: the backend stops rendering before the mixer can go away, and openDevice
    // is cleared so that buffers released later leave the deleted device alone. The mixer itself
    // lives until the last buffer drops its share.
    uint32_t Release() override {
        Backend* backend = ActiveBackend();
        if (backend) backend->CloseAudio();
        SetActiveMixer(nullptr);
        openDevice = nullptr;
        delete this;
        return 0;
    }

    uint32_t level() const { return level_; }
    // The living buffers, not owned: each adds itself when constructed and removes itself when
    // destroyed, so that LoseSoundBuffers can reach them.
    std::set<SoundBuffer*> buffers;

  private:
    ~SoundDevice() override = default;
    std::shared_ptr<Mixer> mixer_;
    uint32_t level_ = 0;
};

SoundBuffer::SoundBuffer(SoundDevice* device, std::shared_ptr<Mixer> mixer, Voice* voice,
                         uint32_t flags, uint32_t blockAlign)
    : device_(device),
      mixer_(std::move(mixer)),
      voice_(voice),
      flags_(flags),
      blockAlign_(blockAlign) {
    if (openDevice == device_) device_->buffers.insert(this);
}

SoundBuffer::~SoundBuffer() {
    if (openDevice == device_) device_->buffers.erase(this);
    // The voice belongs to this buffer and ends with it, whether or not the device is still open.
    if (voice_) mixer_->RemoveVoice(voice_);
}

HRESULT SoundBuffer::SetFormat(const WAVEFORMATEX* format) {
    if (voice_) return DSERR_INVALIDCALL;  // only the primary buffer has a settable format
    if (!format) return DSERR_INVALIDPARAM;
    // The openDevice test comes first because level() must not be read from a released device.
    if (openDevice != device_ || device_->level() < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
    // The device mixes at its own rate in stereo whatever is asked; the format only
    // has to be one it could play.
    return PlayableFormat(*format) ? DS_OK : DSERR_BADFORMAT;
}

}  // namespace

HRESULT DirectSoundCreate(const void*, IDirectSound** sound, void* outer) {
    if (!sound) return DSERR_INVALIDPARAM;
    *sound = nullptr;
    if (outer) return DSERR_NOAGGREGATION;
    // Only one device can exist at a time; another can be created once it has been released.
    if (openDevice) return DSERR_ALLOCATED;
    Backend* backend = ActiveBackend();
    if (!backend) return DSERR_NODRIVER;
    auto mixer = std::make_shared<Mixer>();
    // The backend receives a plain pointer, so the mixer has to outlive the audio output. On
    // failure the local owner frees it and openDevice stays null.
    if (!backend->OpenAudio(mixer.get())) return DSERR_NODRIVER;
    SetActiveMixer(mixer.get());
    openDevice = new SoundDevice(std::move(mixer));
    *sound = openDevice;
    return DS_OK;
}

// Marks each secondary buffer of the open device as lost and stops it. Lose leaves the set
// unchanged, so the loop can walk it directly.
void LoseSoundBuffers() {
    if (!openDevice) return;
    for (SoundBuffer* b : openDevice->buffers)
        b->Lose();
}

}  // namespace plat
