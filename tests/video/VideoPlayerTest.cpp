// SPDX-License-Identifier: GPL-3.0-or-later
// PlayVideo on the headless backend with the game's window and devices open: the
// frames it presents, the sound it plays, what a key, a minimise or a close does, and
// the display it hands back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/GameMain.h"
#include "core/Services.h"
#include "platform/Display.h"
#include "platform/MediaStream.h"
#include "platform/Mixer.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "support/ErrorLog.h"
#include "support/TempFolder.h"
#include "video/TestVideos.h"
#include "video/VideoPlayer.h"

namespace {

using namespace plat;

// The red level at the centre of every presented frame, -1 for a frame that is not
// in the display's 16-bit mode.
std::vector<int>* observed = nullptr;

// Called by the platform for presented frames. It is a plain function without a fixture pointer,
// so it reaches the running test's list through `observed`.
void Observe(const FrameView& f, uint64_t) {
    std::vector<int>* reds = observed;
    if (!reds) return;
    // The -1 recorded here also becomes index -1 in Indices(), so such a frame cannot pass for a
    // picture.
    if (f.format.bitsPerPixel != 16 || !f.pixels) {
        reds->push_back(-1);
        return;
    }
    uint16_t p;
    // Pitch is in bytes and a pixel takes two. Copying the bytes out avoids a misaligned read.
    std::memcpy(&p, f.pixels + static_cast<size_t>(f.height / 2) * f.pitch + (f.width / 2) * 2, 2);
    // Widens the top five bits to 0 to 255. A red of 88 cut to five bits is 11 and comes back as
    // 90, well within what TestFrameIndex accepts.
    reds->push_back((p >> 11) * 255 / 31);
}

// Runs the player against real game services on the headless backend. A test writes its videos,
// calls Start, plays, then compares what the observer collected in reds_ and what the mixer
// captured.
class Playback : public ::testing::Test {
  protected:
    // Brings up the platform, then the services, then the window and devices. A failed assertion
    // in here leaves this helper only: the test body goes on, and TearDown copes with a partial
    // start.
    void Start(const std::string& script = "") {
        PortOptions options;
        options.backend = "headless";
        if (!script.empty()) {
            // A script line is a present number followed by an input event, as in "5 key SPACE
            // down".
            folder_.Write("in.script", script);
            options.inputScript = folder_.File("in.script");
        }
        std::string error;
        ASSERT_TRUE(StartPlatform(options, &error)) << error;
        services_ = std::make_unique<ServiceObjects>();
        ASSERT_TRUE(InitWindowAndDevices(SW_SHOWNORMAL));
        ASSERT_NE(ActiveMixer(), nullptr);
        // The mixer exists once the devices are open, so capture cannot be switched on earlier.
        ActiveMixer()->SetCapture(true);
        // Hooked up last, so frames presented while the devices open are not counted.
        observed = &reds_;
        SetPresentObserver(Observe);
    }

    void TearDown() override {
        // The observer goes first, so nothing presented during shutdown is recorded.
        SetPresentObserver(nullptr);
        observed = nullptr;
        // Null when the platform failed to start; there is no app to shut down then.
        if (services_) {
            ShutdownApp();
            services_.reset();
        }
        StopPlatform();
        // Cleared here as well as in tests, since a test may leave them set or stop at a failed
        // assertion, and the next one needs a working display and stream.
        SetMediaStreamUnavailable(false);
        SetDisplayUnavailable(false);
    }

    // `name` with forward slashes: the host's.
    void Video(const std::string& name, TestVideo v = {}) {
        // A name such as "video/a.avi" needs its folder made before the writer can open the file.
        std::filesystem::create_directories(
            std::filesystem::path(folder_.File(name)).parent_path());
        ASSERT_TRUE(WriteTestVideo(folder_.File(name), v));
    }

    // The frame indices the presented frames showed, in order.
    std::vector<int> Indices() const {
        // One entry per present, so a picture held for four presents appears four times.
        std::vector<int> out;
        for (int r : reds_)
            out.push_back(TestFrameIndex(r));
        return out;
    }

    // Pumps the game window's messages as a screen would; true once WM_QUIT came.
    bool PumpUntilQuit() {
        MSG msg;
        // The number of passes is bounded, so a quit that never comes fails the test instead of
        // hanging it.
        for (int i = 0; i < 100; ++i) {
            while (PeekMessageA(&msg)) {
                if (msg.message == WM_QUIT) return true;
                DispatchMessageA(&msg);
            }
        }
        return false;
    }

    // Declared first and so destroyed last, after the services that may still use its files.
    TempFolder folder_;
    std::unique_ptr<ServiceObjects> services_;
    std::vector<int> reds_;
};

TEST_F(Playback, MissingFileReturnsOneAndChangesNothing) {
    Start();
    // Kept for comparison: a missing file must leave the game's own surface in place.
    IDirectDrawSurface7* primary = gGraphics->primarySurface;
    EXPECT_EQ(PlayVideo(*gGraphics, "video\\none.avi"), 1);
    EXPECT_EQ(gGraphics->primarySurface, primary);
    EXPECT_TRUE(reds_.empty());
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(Playback, EveryFrameInOrderAtItsTimeThenTheGameDisplayBack) {
    Video("video/a.avi");
    Start();
    // The display values are noted before playing, because the player has to hand back a display
    // with the same size, pixel mode and channel layout.
    const uint32_t width = gGraphics->ScreenWidth, height = gGraphics->ScreenHeight;
    const int32_t mode = gGraphics->PixelMode;
    const uint32_t masks[] = {gGraphics->ChannelMaxRed,     gGraphics->ChannelMaxGreen,
                              gGraphics->ChannelMaxBlue,    gGraphics->ChannelShiftRed,
                              gGraphics->ChannelShiftGreen, gGraphics->ChannelShiftBlue};
    // The file was written as video/a.avi, so this also checks that backslashes and a different
    // case find it.
    EXPECT_NE(PlayVideo(*gGraphics, "VIDEO\\A.AVI"), 0);

    // 8 frames at 15 per second on a 60 Hz display: each shown for four presents.
    std::vector<int> expected;
    for (int i = 0; i < 8; ++i)
        expected.insert(expected.end(), 4, i);
    // Comparing the whole list catches a dropped, doubled or misplaced picture, which a count of
    // 32 would not.
    EXPECT_EQ(Indices(), expected);

    ASSERT_TRUE(gGraphics->initialised);
    EXPECT_EQ(gGraphics->ScreenWidth, width);
    EXPECT_EQ(gGraphics->ScreenHeight, height);
    EXPECT_EQ(gGraphics->PixelMode, mode);
    const uint32_t after[] = {gGraphics->ChannelMaxRed,     gGraphics->ChannelMaxGreen,
                              gGraphics->ChannelMaxBlue,    gGraphics->ChannelShiftRed,
                              gGraphics->ChannelShiftGreen, gGraphics->ChannelShiftBlue};
    EXPECT_TRUE(std::equal(std::begin(masks), std::end(masks), std::begin(after)));

    // The screen after it draws as before: a filled back buffer flips into view.
    reds_.clear();
    DDBLTFX fx;
    // Full red in the 16-bit mode: 31 * 255 / 31 gives 255. The single flip must add exactly that
    // one entry.
    fx.dwFillColor = 0xF800;
    ASSERT_EQ(gGraphics->backBuffer->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    ASSERT_EQ(gGraphics->primarySurface->Flip(nullptr, 0), DD_OK);
    EXPECT_EQ(reds_, std::vector<int>{255});
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(Playback, NothingOfTheVideoOutlivesTheCall) {
    TestVideo v;
    v.soundRate = 22050;
    Video("a.avi", v);
    Start();
    PlayVideo(*gGraphics, "a.avi");
    // Its window class, COM, and its sound: the next present mixes silence.
    EXPECT_EQ(CreateWindowExA(0, "VIDEO", "VIDEO", WS_POPUP, 0, 0, 800, 600), nullptr);
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_AMMultiMediaStream, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IAMMultiMediaStream, &object),
              CO_E_NOTINITIALIZED);
    // The video's own sound is already in the capture, so the check for silence starts at this
    // offset.
    const size_t heard = ActiveMixer()->Captured().size();
    ASSERT_EQ(gGraphics->primarySurface->Flip(nullptr, 0), DD_OK);
    std::vector<int16_t> after = ActiveMixer()->Captured();
    // Must hold before the check below, which would pass on an empty range.
    ASSERT_GT(after.size(), heard);
    EXPECT_TRUE(std::all_of(after.begin() + static_cast<long>(heard), after.end(),
                            [](int16_t s) { return s == 0; }));
}

struct CodecCase {
    const char* codec;
    int fps;
};

// Takes the parameter through WithParamInterface, because Playback already derives from Test and
// TestWithParam would bring in a second copy of it.
class Codecs : public Playback, public ::testing::WithParamInterface<CodecCase> {};

TEST_P(Codecs, PlayToTheirEndWithEveryFrame) {
    TestVideo v;
    v.codec = GetParam().codec;
    v.fps = GetParam().fps;
    v.frames = 10;
    Video("v.avi", v);
    Start();
    PlayVideo(*gGraphics, "v.avi");
    std::vector<int> shown = Indices();
    // Merges neighbouring repeats only, so a picture that came back later would remain and fail
    // the comparison.
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The listed rates all divide 60, so a picture lasts a whole number of presents: at 12 per
    // second five each, 50 in all.
    EXPECT_EQ(reds_.size(), static_cast<size_t>(10 * 60 / v.fps));
}

// The codec name becomes part of the test's name, so it must be unique in this list and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Video, Codecs,
                         ::testing::Values(CodecCase{"msvideo1", 15}, CodecCase{"mjpeg", 20},
                                           CodecCase{"mpeg4", 30}, CodecCase{"rawvideo", 15},
                                           CodecCase{"cinepak", 12}),
                         [](const auto& info) { return std::string(info.param.codec); });

TEST_F(Playback, KeyOnTheFirstFrameEndsAfterThatFrame) {
    Video("a.avi");
    // The key arrives with present 0, so that picture is shown once and no second present follows.
    Start("0 key SPACE down\n");
    EXPECT_NE(PlayVideo(*gGraphics, "a.avi"), 0);
    EXPECT_EQ(Indices(), std::vector<int>{0});
}

// A key held on from the video before repeats into this one: that skips nothing.
TEST_F(Playback, AHeldKeysRepeatsDoNotEndIt) {
    Video("a.avi");
    // Only the fresh press at present 5 counts, which leaves presents 0 to 5, six in all.
    Start("0 key SPACE repeat\n3 key SPACE repeat\n5 key SPACE down\n");
    PlayVideo(*gGraphics, "a.avi");
    EXPECT_EQ(reds_.size(), 6u);
}

TEST_F(Playback, MouseButtonsEndItToo) {
    Video("a.avi");
    // The press ends the video at present 5; the release is due one later, when the video is
    // already over.
    Start("5 rdown\n6 rup\n");
    PlayVideo(*gGraphics, "a.avi");
    EXPECT_EQ(reds_.size(), 6u);
    // The release after the video reaches the game's window.
    MSG msg;
    // The release must be addressed to the game's window, not to the one the video used.
    bool up = false;
    while (PeekMessageA(&msg)) {
        up = up || (msg.message == WM_RBUTTONUP && msg.hwnd == mainWindow);
        DispatchMessageA(&msg);
    }
    EXPECT_TRUE(up);
}

// Minimised for 30 turns of the window system: the clock and the sound stop there
// and go on from where they stood.
TEST_F(Playback, MinimisingPausesPictureAndSound) {
    TestVideo v;
    v.soundRate = 22050;
    Video("a.avi", v);
    std::string script = "10 minimise\n";
    // The moves all carry the number 10 because presents stand still while minimised; they pass
    // the time until the restore.
    for (int i = 0; i < 30; ++i)
        script += "10 move 1 1\n";
    script += "10 restore\n";
    Start(script);
    PlayVideo(*gGraphics, "a.avi");
    // The same list as without a pause: no picture is skipped to catch up and none is held longer.
    std::vector<int> expected;
    for (int i = 0; i < 8; ++i)
        expected.insert(expected.end(), 4, i);
    EXPECT_EQ(Indices(), expected);

    std::vector<int16_t> heard = ActiveMixer()->Captured();
    // Peak over both channels. A turn is 735 stereo frames, a sixtieth of a second at 44100 Hz,
    // hence the factor of 735 * 2.
    auto loud = [&](size_t fromRetrace, size_t toRetrace) {
        int peak = 0;
        for (size_t i = fromRetrace * 735 * 2; i < toRetrace * 735 * 2 && i < heard.size(); ++i)
            peak = std::max(peak, std::abs(static_cast<int>(heard[i])));
        return peak;
    };
    // Presents 0 to 10, then 31 minimised turns, then the rest of the 32 presents.
    ASSERT_GE(heard.size(), size_t{32 + 31} * 735 * 2);
    // The pause covers turns 11 to 41. The three ranges keep clear of its edges, where sound may
    // start or stop partway. The tone peaks near 8000, so 4000 tells it from silence with room to
    // spare.
    EXPECT_GT(loud(1, 10), 4000);
    EXPECT_EQ(loud(12, 40), 0);
    EXPECT_GT(loud(43, 60), 4000);
}

TEST_F(Playback, ClosingTheWindowEndsTheVideoAndTheGame) {
    Video("a.avi");
    Start("5 quit\n");
    PlayVideo(*gGraphics, "a.avi");
    // The picture of present 5 is still shown, then the player returns: presents 0 to 5.
    EXPECT_EQ(reds_.size(), 6u);
    // The player must leave the quit message for the game's own loop to find.
    EXPECT_TRUE(PumpUntilQuit());
    EXPECT_EQ(mainWindow, nullptr);
}

// The start-up plays its videos one after the other: a close during the first ends
// the others after a frame each, and the quit still reaches the screen after them.
TEST_F(Playback, AQuitMetByALaterVideoIsHandedOn) {
    Video("a.avi");
    Video("b.avi");
    Start("2 quit\n");
    PlayVideo(*gGraphics, "a.avi");
    PlayVideo(*gGraphics, "b.avi");
    PlayVideo(*gGraphics, "a.avi");
    // Three presents, 0 to 2, for the first video, then one for each of the two after it.
    EXPECT_EQ(reds_.size(), 3u + 1 + 1);
    EXPECT_TRUE(PumpUntilQuit());
}

TEST_F(Playback, FramesLimitEndsTheVideoAndTheGame) {
    Video("a.avi");
    // Does the work of Start by hand, because Start takes no frame limit. Capture stays off, as no
    // sound is checked.
    PortOptions options;
    options.backend = "headless";
    options.frames = 7;
    std::string error;
    ASSERT_TRUE(StartPlatform(options, &error)) << error;
    services_ = std::make_unique<ServiceObjects>();
    ASSERT_TRUE(InitWindowAndDevices(SW_SHOWNORMAL));
    observed = &reds_;
    SetPresentObserver(Observe);
    PlayVideo(*gGraphics, "a.avi");
    // One more than the limit of 7, and far below the 32 presents of the full video.
    EXPECT_EQ(reds_.size(), 8u);
    EXPECT_TRUE(PumpUntilQuit());
}

TEST_F(Playback, WithoutTheDisplayOpenItPlaysAndLeavesItClosed) {
    Video("a.avi");
    Start();
    gGraphics->ReleaseDisplay();
    // A missing file also returns 1, so the result alone does not show that the video played; the
    // count of presents below does.
    EXPECT_EQ(PlayVideo(*gGraphics, "a.avi"), 1);
    EXPECT_FALSE(gGraphics->initialised);
    // All 8 pictures for four presents each: the video does not depend on the game's display being
    // open.
    EXPECT_EQ(reds_.size(), 32u);
}

TEST_F(Playback, WithoutASoundDeviceItPlaysSilently) {
    TestVideo v;
    v.soundRate = 22050;
    Video("a.avi", v);
    Start();
    gSound->ReleaseSound();
    // Makes sure the device is really gone, or the test would only repeat ordinary playback.
    ASSERT_EQ(ActiveMixer(), nullptr);
    PlayVideo(*gGraphics, "a.avi");
    EXPECT_EQ(reds_.size(), 32u);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(Playback, DisplayLossDuringTheVideoIsRestored) {
    Video("a.avi");
    // The loss falls within the third picture, which covers presents 8 to 11.
    Start("9 lose-surfaces\n");
    PlayVideo(*gGraphics, "a.avi");
    std::vector<int> shown = Indices();
    // The loss must neither shorten nor lengthen playback. The pictures in between are not
    // compared.
    EXPECT_EQ(shown.size(), 32u);
    // The frame after the loss is back on screen.
    EXPECT_EQ(shown.back(), 7);
}

TEST_F(Playback, TruncatedAndDamagedFilesEndCleanly) {
    TestVideo v;
    v.frames = 30;
    v.soundRate = 11025;
    Video("good.avi", v);
    std::string bytes = folder_.Read("good.avi");
    folder_.Write("cut.avi", bytes.substr(0, bytes.size() / 2));
    std::string damaged = bytes;
    // Flips bits in one byte out of every 97. The first 600 bytes stay whole, so the damage lies
    // further into the file.
    for (size_t i = 600; i < damaged.size(); i += 97)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    folder_.Write("damaged.avi", damaged);
    // Holds nothing past the first 300 bytes.
    folder_.Write("header.avi", bytes.substr(0, 300));
    Start();
    for (const char* name : {"cut.avi", "damaged.avi", "header.avi"}) {
        SCOPED_TRACE(name);
        // Cleared for each file, so the limit below applies to one video at a time.
        reds_.clear();
        // A file that exists but cannot be played to its end still gives a nonzero result.
        EXPECT_NE(PlayVideo(*gGraphics, name), 0);
        EXPECT_TRUE(gGraphics->initialised);
        // The undamaged video has 30 pictures of four presents each, so 120 is the most a broken
        // copy may show.
        EXPECT_LE(reds_.size(), size_t{30 * 4});
    }
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(Playback, StreamFailuresAreOneLineOnStandardOutput) {
    folder_.Write("text.avi", "this is no video at all\n");
    Start();
    // Capture begins after Start, so output from the start-up cannot get into the comparison.
    testing::internal::CaptureStdout();
    EXPECT_NE(PlayVideo(*gGraphics, "text.avi"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "pAMStream->OpenFile(wPath, 0)  failed with HRESULT(0x8004022F)\n");
    // The failure comes before any picture and stays out of the error log, and the game's display
    // must be open again afterwards.
    EXPECT_TRUE(reds_.empty());
    EXPECT_TRUE(TakeErrors().empty());
    EXPECT_TRUE(gGraphics->initialised);
}

TEST_F(Playback, NoStreamClassIsLogged) {
    Video("a.avi");
    Start();
    // Left set at the end of this test; TearDown clears it.
    SetMediaStreamUnavailable(true);
    testing::internal::CaptureStdout();
    PlayVideo(*gGraphics, "a.avi");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "CoCreateInstance(CLSID_AMMultiMediaStream, NULL, CLSCTX_INPROC_SERVER,"
              "IID_IAMMultiMediaStream, (void **)&pAMStream)  failed with HRESULT(0x80040154)\n");
    // Unlike a file that fails to open, a missing stream class is reported in both places,
    // standard output and the error log.
    EXPECT_EQ(TakeErrors(),
              std::vector<std::string>{"Could not create a CLSID_MultiMediaStream object\nCheck "
                                       "you have run regsvr32 amstream.dll\n"});
    EXPECT_TRUE(gGraphics->initialised);
}

TEST_F(Playback, NoDisplayObjectIsLogged) {
    Video("a.avi");
    Start();
    // Set after Start, so the game's own display opens normally and the failure first meets the
    // player.
    SetDisplayUnavailable(true);
    PlayVideo(*gGraphics, "a.avi");
    SetDisplayUnavailable(false);
    std::vector<std::string> errors = TakeErrors();
    // Stops the test here if the log is empty, since the next line reads its first entry. Later
    // entries are not checked.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], "Could not open DirectDraw - check it is installed\n");
    EXPECT_TRUE(reds_.empty());
}

}  // namespace
