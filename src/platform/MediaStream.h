// SPDX-License-Identifier: GPL-3.0-or-later
// Multimedia streaming for full-screen video: a stream object that opens a file, a
// video stream that decodes onto display surfaces of the caller's display object, a
// sample that is updated frame by frame under the caller's own loop, and the sound
// track played on a voice of its own of the open sound device. Under the names and
// result codes of the interfaces the game was written against; FFmpeg decodes.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/Win32Types.h"

namespace plat {

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);

inline constexpr HRESULT MS_S_ENDOFSTREAM = 0x00040003;
inline constexpr HRESULT MS_E_PURPOSEID = static_cast<HRESULT>(0x80040402u);
inline constexpr HRESULT MS_E_NOSTREAM = static_cast<HRESULT>(0x80040403u);
inline constexpr HRESULT MS_E_INCOMPATIBLE = static_cast<HRESULT>(0x80040405u);
inline constexpr HRESULT MS_E_NOTINIT = static_cast<HRESULT>(0x80040407u);
inline constexpr HRESULT MS_E_SOURCEALREADYDEFINED = static_cast<HRESULT>(0x80040408u);
inline constexpr HRESULT MS_E_NOTRUNNING = static_cast<HRESULT>(0x8004040Au);
inline constexpr HRESULT VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216u);
inline constexpr HRESULT VFW_E_INVALID_FILE_FORMAT = static_cast<HRESULT>(0x8004022Fu);
inline constexpr HRESULT VFW_E_UNSUPPORTED_STREAM = static_cast<HRESULT>(0x80040265u);

// Class and interface identifiers for CoCreateInstance and QueryInterface.
enum class ComId {
    AMMultiMediaStream,
    IAMMultiMediaStream,
    IDirectDrawMediaStream,
};
inline constexpr ComId CLSID_AMMultiMediaStream = ComId::AMMultiMediaStream;
inline constexpr ComId IID_IAMMultiMediaStream = ComId::IAMMultiMediaStream;
inline constexpr ComId IID_IDirectDrawMediaStream = ComId::IDirectDrawMediaStream;
inline constexpr uint32_t CLSCTX_INPROC_SERVER = 0x1;

// Purpose identifiers: which stream of a file.
struct MSPID {
    int id;
};
inline constexpr MSPID MSPID_PrimaryVideo{1};
inline constexpr MSPID MSPID_PrimaryAudio{2};

enum STREAM_TYPE { STREAMTYPE_READ = 0, STREAMTYPE_WRITE = 1, STREAMTYPE_TRANSFORM = 2 };
enum STREAM_STATE { STREAMSTATE_STOP = 0, STREAMSTATE_RUN = 1 };
inline constexpr uint32_t AMMSF_ADDDEFAULTRENDERER = 0x1;

// COM's start and end on this thread; CoCreateInstance needs them around it.
HRESULT CoInitialize(void* reserved);
void CoUninitialize();
HRESULT CoCreateInstance(ComId classId, void* outer, uint32_t context, ComId interfaceId,
                         void** object);

// Latin-1 (the game's names are plain ASCII) to UTF-16; `count` includes the
// terminator. Returns the characters written with it, 0 when they do not fit.
int MultiByteToWideChar(uint32_t codePage, uint32_t flags, const char* text, int length,
                        char16_t* out, int count);
inline constexpr uint32_t CP_ACP = 0;

// For tests: makes CoCreateInstance find no stream class, as on a system without it.
void SetMediaStreamUnavailable(bool unavailable);

struct MediaCore;
class IDirectDrawStreamSample;

class IMediaStream {
  public:
    HRESULT QueryInterface(ComId iid, void** object);
    uint32_t AddRef() { return ++refs_; }
    uint32_t Release();

  protected:
    friend class IAMMultiMediaStream;
    explicit IMediaStream(std::shared_ptr<MediaCore> core) : core_(std::move(core)) {}
    virtual ~IMediaStream() = default;
    std::shared_ptr<MediaCore> core_;
    uint32_t refs_ = 1;
};

class IDirectDrawMediaStream : public IMediaStream {
  public:
    // A sample the stream's pictures are decoded into. Without a surface of the
    // caller's, one is made in the display object's mode: the display's size and
    // pixel format, so that a picture reaches the screen by a plain copy.
    HRESULT CreateSample(IDirectDrawSurface7* surface, const RECT* rect, uint32_t flags,
                         IDirectDrawStreamSample** sample);

  private:
    friend class IAMMultiMediaStream;
    explicit IDirectDrawMediaStream(std::shared_ptr<MediaCore> core)
        : IMediaStream(std::move(core)) {}
};

class IDirectDrawStreamSample {
  public:
    // The surface (with a reference for the caller) and the picture's rectangle on it.
    HRESULT GetSurface(IDirectDrawSurface7** surface, RECT* rect);
    // Synchronous only: waits until the next picture is due by the stream's clock and
    // writes it, or returns at once with the picture unchanged on a clock that moves
    // only with presented frames. MS_S_ENDOFSTREAM once the last picture has had its
    // time; an error when the stream broke.
    HRESULT Update(uint32_t flags, HANDLE event, void* apc, uintptr_t apcData);
    uint32_t Release();

  private:
    friend class IDirectDrawMediaStream;
    IDirectDrawStreamSample(std::shared_ptr<MediaCore> core, IDirectDrawSurface7* surface,
                            RECT rect);
    ~IDirectDrawStreamSample();
    std::shared_ptr<MediaCore> core_;
    IDirectDrawSurface7* surface_;
    RECT rect_;
    uint32_t refs_ = 1;
};

class IAMMultiMediaStream {
  public:
    HRESULT Initialize(STREAM_TYPE type, uint32_t flags, void* filterGraph);
    // The primary video on surfaces of `displayObject`; the primary audio with
    // AMMSF_ADDDEFAULTRENDERER on the open sound device (silent without one).
    HRESULT AddMediaStream(IDirectDraw7* displayObject, const MSPID* purpose, uint32_t flags,
                           IMediaStream** stream);
    HRESULT OpenFile(const char16_t* fileName, uint32_t flags);
    HRESULT GetMediaStream(const MSPID* purpose, IMediaStream** stream);
    // Runs or stops the clock and the sound track together; a stopped stream goes on
    // from where it stood.
    HRESULT SetState(STREAM_STATE state);
    uint32_t Release();

  private:
    friend HRESULT CoCreateInstance(ComId, void*, uint32_t, ComId, void**);
    IAMMultiMediaStream();
    ~IAMMultiMediaStream();
    std::shared_ptr<MediaCore> core_;
    IDirectDrawMediaStream* video_ = nullptr;
    IMediaStream* audio_ = nullptr;
    uint32_t refs_ = 1;
};

}  // namespace plat
