// SPDX-License-Identifier: GPL-3.0-or-later
// The FFmpeg layer under the player: every picture of files in several codecs, in
// order and converted, the sound track at the mixer's rate, and what it says of files
// it cannot read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Frame.h"
#include "platform/VideoDecoder.h"
#include "support/MemoryLimit.h"
#include "support/TempFolder.h"
#include "video/TestVideos.h"

namespace {

using plat::VideoDecoder;
using plat::VideoOpenError;

struct Case {
    const char* codec;
    int fps;
};

// Runs the same checks once for each codec and frame rate listed below.
class DecoderCodecs : public ::testing::TestWithParam<Case> {};

TEST_P(DecoderCodecs, EveryPictureInOrderAtItsTime) {
    TempFolder folder;
    TestVideo v;
    v.codec = GetParam().codec;
    v.fps = GetParam().fps;
    v.frames = 12;
    ASSERT_TRUE(WriteTestVideo(folder.File("v.avi"), v));
    VideoDecoder d;
    VideoOpenError why;
    ASSERT_TRUE(d.Open(folder.File("v.avi"), &why, nullptr));
    EXPECT_EQ(d.Info().codec, v.codec);
    EXPECT_EQ(d.Info().width, v.width);
    EXPECT_EQ(d.Info().height, v.height);
    EXPECT_DOUBLE_EQ(d.Info().frameRate, v.fps);
    EXPECT_FALSE(d.Info().hasSound);
    // A small 16-bit output: 8 pixels of 2 bytes make the pitch of 16 that Convert is given, and 6
    // rows make the buffer's 96 bytes.
    ASSERT_TRUE(d.SetOutput(8, 6, plat::PixelFormat{}));
    std::vector<uint8_t> pixels(8 * 2 * 6);
    for (int i = 0; i < v.frames; ++i) {
        SCOPED_TRACE(i);
        double at = -1;
        ASSERT_EQ(d.Next(&at), 1);
        EXPECT_NEAR(at, static_cast<double>(i) / v.fps, 1e-6);
        ASSERT_TRUE(d.Convert(pixels.data(), 16));
        uint16_t p;
        // Row 3, column 4, the middle of the 8 x 6 picture; memcpy avoids reading a 16-bit value
        // through a byte pointer.
        std::memcpy(&p, pixels.data() + 3 * 16 + 4 * 2, 2);
        // Red is the top five bits, stretched back to 0..255. Frame 3 is written with red 88,
        // which five bits hold as 11 and which reads back as 90, near enough to find index 3.
        // Frames 10 and 11 repeat the levels of 0 and 1, hence the remainder.
        EXPECT_EQ(TestFrameIndex((p >> 11) * 255 / 31), i % 10);
    }
    // Asked twice, because the end must stay the end and not turn into an error or another
    // picture.
    EXPECT_EQ(d.Next(nullptr), 0);
    EXPECT_EQ(d.Next(nullptr), 0);
}

// The codec name becomes the end of the test's name, so no two cases here may share a codec.
INSTANTIATE_TEST_SUITE_P(Video, DecoderCodecs,
                         ::testing::Values(Case{"msvideo1", 15}, Case{"mjpeg", 25},
                                           Case{"mpeg4", 30}, Case{"rawvideo", 15},
                                           Case{"cinepak", 15}),
                         [](const auto& info) { return std::string(info.param.codec); });

TEST(VideoDecoder, SoundTrackAtTheMixersRateInBothChannels) {
    TempFolder folder;
    TestVideo v;
    // 15 pictures at the default 15 fps make exactly one second.
    v.frames = 15;
    v.soundRate = 22050;
    v.soundChannels = 1;
    ASSERT_TRUE(WriteTestVideo(folder.File("v.avi"), v));
    VideoDecoder d;
    ASSERT_TRUE(d.Open(folder.File("v.avi"), nullptr, nullptr));
    const plat::VideoInfo& info = d.Info();
    EXPECT_TRUE(info.hasSound);
    EXPECT_EQ(info.soundCodec, "pcm_s16le");
    EXPECT_EQ(info.soundRate, 22050);
    EXPECT_EQ(info.soundChannels, 1);
    EXPECT_EQ(info.soundBits, 16);
    EXPECT_NEAR(info.duration, 1.0, 0.01);

    std::vector<int16_t> heard;
    std::vector<int16_t> chunk(1000 * 2);
    for (int i = 0; d.Next(nullptr) == 1; ++i) {
        // 2940 is 44100 / 15, one picture's time at the mixer's rate. At most 1000 of those frames
        // are taken per picture, so sound is still waiting when the pictures run out.
        d.FillSound(2940);
        size_t n = d.TakeSound(chunk.data(), 1000);
        heard.insert(heard.end(), chunk.begin(), chunk.begin() + static_cast<long>(n * 2));
    }
    // Drains what the picture loop left behind, until TakeSound has nothing more to give.
    for (size_t n; (n = d.TakeSound(chunk.data(), 1000)) > 0;)
        heard.insert(heard.end(), chunk.begin(), chunk.begin() + static_cast<long>(n * 2));
    // One second of sound, 44100 frames, give or take the resampler's edges.
    EXPECT_NEAR(static_cast<double>(heard.size() / 2), 44100.0, 64.0);
    int peak = 0;
    for (size_t i = 0; i + 1 < heard.size(); i += 2) {
        // The track has one channel, so left and right must carry identical samples.
        ASSERT_EQ(heard[i], heard[i + 1]);
        peak = std::max(peak, std::abs(static_cast<int>(heard[i])));
    }
    // The tone is written with an amplitude of 8000; the margin allows for resampling.
    EXPECT_NEAR(peak, 8000, 200);
}

// A sound track whose header claims 524 288 001 Hz (found by fuzzing) would have
// the resampler take 800 MB; the pictures play without their sound instead.
TEST(VideoDecoder, SoundAtAnImpossibleRatePlaysThePicturesSilently) {
    TempFolder folder;
    TestVideo v;
    v.frames = 6;
    v.soundRate = 22050;
    v.soundChannels = 1;
    ASSERT_TRUE(WriteTestVideo(folder.File("v.avi"), v));
    std::string bytes;
    {
        // The inner block closes the stream before the same file is written again below.
        std::ifstream in(folder.File("v.avi"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The sound stream's format: tag 1, one channel, then the rate.
    const std::string format("\x01\x00\x01\x00\x22\x56\x00\x00", 8);
    // The last four bytes of the pattern are 22050 (0x5622), low byte first. If the writer laid
    // its header out differently, the search would fail here and nothing would be patched.
    const size_t at = bytes.find(format);
    ASSERT_NE(at, std::string::npos);
    // The explicit length is needed because the bytes include a zero, where a plain C string would
    // end.
    const std::string rate("\x01\x00\x40\x1F", 4);  // 524 288 001
    // Skips the two 16-bit fields, tag and channel count, to overwrite the rate alone.
    bytes.replace(at + 4, 4, rate);
    folder.Write("v.avi", bytes);
    // The result becomes the child's exit status, so each number tells which step failed: 1
    // opening, 2 the output, 3 a wrong picture count or sound that should not be there. The caller
    // adds 4 for too much memory.
    auto play = [&]() {
        VideoDecoder d;
        if (!d.Open(folder.File("v.avi"), nullptr, nullptr)) return 1;
        if (!d.SetOutput(64, 48, plat::PixelFormat{})) return 2;
        std::vector<int16_t> sound(1000 * 2);
        int pictures = 0;
        size_t heard = 0;
        for (; d.Next(nullptr) == 1; ++pictures) {
            d.FillSound(1000);
            heard += d.TakeSound(sound.data(), 1000);
        }
        return pictures == 6 && heard == 0 ? 0 : 3;
    };
    // In a child, so that its peak resident size is this file's alone: the resampler
    // would have filled 800 MB with its filters.
    const int status = RunUnderAddressLimit(size_t{4} << 30, [&]() {
        // A peak never goes down, so only its growth during play() counts; it must stay below 100
        // MiB.
        const long before = PeakResidentBytes();
        const int result = play();
        return result != 0 ? result : PeakResidentBytes() - before < (100L << 20) ? 0 : 4;
    });
    EXPECT_EQ(status, 0);
}

TEST(VideoDecoder, OutputLayoutsOfTheDisplay) {
    struct Layout {
        int bits;
        uint32_t r, g, b;
        bool supported;
    };
    // Accepted are 5-6-5 with red or blue on top, 5-5-5, and 24 or 32 bits with whole bytes in the
    // low three. Refused are 8 bits, 4-4-4, and 32 bits with red in the highest byte.
    const Layout layouts[] = {
        {16, 0xF800, 0x07E0, 0x001F, true},
        {16, 0x7C00, 0x03E0, 0x001F, true},
        {16, 0x001F, 0x07E0, 0xF800, true},
        {24, 0xFF0000, 0xFF00, 0xFF, true},
        {32, 0xFF0000, 0xFF00, 0xFF, true},
        {32, 0xFF, 0xFF00, 0xFF0000, true},
        {8, 0, 0, 0, false},
        {16, 0xF000, 0x0F00, 0x00F0, false},
        {32, 0xFF000000, 0xFF0000, 0xFF00, false},
    };
    for (const Layout& l : layouts) {
        plat::PixelFormat f;
        f.bitsPerPixel = l.bits;
        f.redMask = l.r;
        f.greenMask = l.g;
        f.blueMask = l.b;
        EXPECT_EQ(plat::VideoOutputSupported(f), l.supported) << l.bits << " " << std::hex << l.r;
    }
}

TEST(VideoDecoder, FilesItCannotReadSayWhy) {
    TempFolder folder;
    folder.Write("text.avi", "RIFF, but nothing else of a video\n");
    VideoDecoder d;
    // Starts as None so that the checks below prove Open set the reason itself.
    VideoOpenError why = VideoOpenError::None;
    std::string message;
    EXPECT_FALSE(d.Open(folder.File("missing.avi"), &why, &message));
    EXPECT_EQ(why, VideoOpenError::CannotOpen);
    EXPECT_FALSE(message.empty());
    EXPECT_FALSE(d.Open(folder.File("text.avi"), &why, &message));
    EXPECT_EQ(why, VideoOpenError::NotAVideo);
    // Nothing is left open to decode.
    EXPECT_EQ(d.Next(nullptr), -1);
    // With no picture to convert, the call has to fail before it touches the null buffer.
    EXPECT_FALSE(d.Convert(nullptr, 0));
}

// A video file is read as an AVI and nothing else, from the file named and nothing
// else, and decoded only by the codecs of the stock videos and of the AVI files of the
// time: a playlist named brinlogo.avi played the file it named, a picture or an H.264
// file was taken for a video.
TEST(VideoDecoder, OnlyAnAviOfTheTimeIsOpened) {
    TempFolder folder;
    TestVideo v;
    ASSERT_TRUE(WriteTestVideo(folder.File("tdlost.avi"), v));
    folder.Write("brinlogo.avi",
                 "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\ntdlost.avi\n"
                 "#EXT-X-ENDLIST\n");
    const std::vector<uint8_t> rgb(64 * 48 * 3, 200);
    ASSERT_TRUE(plat::WritePngRgb24(folder.File("picture.avi").c_str(), rgb.data(), 64, 48));
    TestVideo h264 = v;
    h264.codec = "libx264";
    ASSERT_TRUE(WriteTestVideo(folder.File("h264.avi"), h264));
    struct Case {
        const char* file;
        VideoOpenError why;
    };
    const Case cases[] = {
        {"brinlogo.avi", VideoOpenError::NotAVideo},
        {"picture.avi", VideoOpenError::NotAVideo},
        {"h264.avi", VideoOpenError::NoDecoder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        VideoDecoder d;
        VideoOpenError why = VideoOpenError::None;
        EXPECT_FALSE(d.Open(folder.File(c.file), &why, nullptr));
        EXPECT_EQ(why, c.why);
    }
    // The AVI the playlist named opens on its own; so does a name with a colon.
    ASSERT_EQ(std::rename(folder.File("tdlost.avi").c_str(), folder.File("hls:x.avi").c_str()), 0);
    VideoDecoder d;
    EXPECT_TRUE(d.Open(folder.File("hls:x.avi"), nullptr, nullptr));
}

// Whatever is left of a file cut short is shown, then it ends; never more pictures
// than the whole file had.
TEST(VideoDecoder, CutFilesEndAfterWhatTheyHold) {
    TempFolder folder;
    TestVideo v;
    v.frames = 20;
    v.soundRate = 11025;
    ASSERT_TRUE(WriteTestVideo(folder.File("v.avi"), v));
    const std::string bytes = folder.Read("v.avi");
    // Cuts at a quarter, at half, and just short of the end, where the last 100 bytes are missing.
    for (size_t cut : {bytes.size() / 4, bytes.size() / 2, bytes.size() - 100}) {
        SCOPED_TRACE(cut);
        folder.Write("cut.avi", bytes.substr(0, cut));
        VideoDecoder d;
        // Refusing a cut file is allowed as well; only a file that opens is held to the limits
        // below.
        if (!d.Open(folder.File("cut.avi"), nullptr, nullptr)) continue;
        ASSERT_TRUE(d.SetOutput(8, 6, plat::PixelFormat{}));
        std::vector<uint8_t> pixels(8 * 2 * 6);
        int pictures = 0;
        for (int r; (r = d.Next(nullptr)) == 1; ++pictures)
            d.Convert(pixels.data(), 16);
        EXPECT_LE(pictures, v.frames);
        // Either the end (0) or an error (-1) will do, but no further picture may come after the
        // loop has stopped.
        EXPECT_LE(d.Next(nullptr), 0);
    }
}

}  // namespace
