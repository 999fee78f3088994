// SPDX-License-Identifier: GPL-3.0-or-later
// taldrin-videos [--reference] DIR [NAME_PART]: writes the stock videos (or those whose
// path holds NAME_PART) into the data folder DIR, several at once. --reference writes
// the painted pictures uncompressed instead, for measuring what the codec loses.
// Encoded videos are kept in a cache (VideoCache.h; TALDRIN_VIDEO_CACHE= turns it off).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AviWriter.h"
#include "Catalogue.h"
#include "Films.h"
#include "Loudness.h"
#include "VideoCache.h"
#include "WavFile.h"

namespace {

bool gReference = false;
std::string gCache;  // the folder of encoded copies, "" for none

// Every setting that shapes the encoded bytes.
std::string SpecText(const vid::AviSpec& spec) {
    std::string text = spec.codec + " " + std::to_string(spec.width) + "x" +
                       std::to_string(spec.height) + "@" + std::to_string(spec.fps) + " q" +
                       std::to_string(spec.quality) + " " + std::to_string(spec.soundRate) + "/" +
                       std::to_string(spec.soundChannels);
    for (const auto& [key, value] : spec.options)
        text += " " + key + "=" + value;
    return text;
}

// Cinepak, the era's codec that every FFmpeg decodes, at its finest quantiser and with
// 32 strips a picture, always 32: letting the encoder try every count from 1 costs twice
// the time for nothing, and more strips keep more (the intro at 37.0 dB, 35.6 at the
// vintage limit of 3; see the README for every video's figures).
void SetCodec(vid::AviSpec& spec) {
    if (gReference) {
        spec.codec = "rawvideo";
        return;
    }
    spec.codec = "cinepak";
    spec.quality = 1;
    spec.options = {{"min_strips", "32"}, {"max_strips", "32"}, {"max_extra_cb_iterations", "0"}};
}

// NaN when the catalogue has no start music.
double StartMusicLufs() {
    for (const snd::Entry& e : snd::Catalogue())
        if (std::string(e.file) == "Startscreen.wav") return e.lufs;
    return std::nan("");
}

bool Write(const std::string& folder, const vid::Film& film) {
    const int frames = static_cast<int>(film.seconds * vid::kFilmFps + 0.5);
    snd::Sound track = film.track();
    if (!track.stereo()) track.right = track.left;
    // As loud as the start screen's music that follows the intro.
    const double lufs = StartMusicLufs();
    if (std::isnan(lufs)) {
        std::fprintf(stderr, "taldrin-videos: no start music in the sound catalogue\n");
        return false;
    }
    snd::LevelTo(track, lufs, snd::Measure::kIntegrated, false, snd::kPeakCeilingDb);
    snd::Pcm16 pcm = snd::Quantise(track);
    const size_t soundFrames = pcm.samples.size() / 2;

    std::filesystem::path path = std::filesystem::path(folder) / film.path;
    std::filesystem::create_directories(path.parent_path());
    vid::AviSpec spec;
    spec.width = vid::kFilmWidth;
    spec.height = vid::kFilmHeight;
    spec.fps = vid::kFilmFps;
    SetCodec(spec);
    spec.soundRate = vid::kTrackRate;
    spec.soundChannels = 2;
    // A film may leave state on its canvas from one picture to the next: each pass
    // paints on a canvas of its own, from the first picture on.
    std::unique_ptr<art::Canvas> fresh;
    std::vector<uint8_t> rgb(static_cast<size_t>(vid::kFilmWidth) * vid::kFilmHeight * 3);
    auto picture = [&](int i) {
        if (i == 0) fresh = std::make_unique<art::Canvas>(vid::kFilmWidth, vid::kFilmHeight);
        art::Canvas& canvas = *fresh;
        film.paint(canvas, i, static_cast<double>(i) / vid::kFilmFps);
        canvas.Flush();
        const uint8_t* data = cairo_image_surface_get_data(canvas.surface());
        const int stride = cairo_image_surface_get_stride(canvas.surface());
        for (int y = 0; y < vid::kFilmHeight; ++y) {
            const uint8_t* from = data + static_cast<size_t>(y) * stride;
            uint8_t* to = rgb.data() + static_cast<size_t>(y) * vid::kFilmWidth * 3;
            for (int x = 0; x < vid::kFilmWidth; ++x) {
                to[3 * x] = from[4 * x + 2];
                to[3 * x + 1] = from[4 * x + 1];
                to[3 * x + 2] = from[4 * x];
            }
        }
    };
    // Painting is quick, encoding slow: the pictures are painted once for the digest
    // that finds an encoded copy, and again to encode them when there is none.
    vid::Digest digest;
    digest.Add(film.path + "|" + SpecText(spec) + "|" + vid::AviWriter::EncoderVersion());
    digest.Add(pcm.samples.data(), pcm.samples.size() * sizeof(int16_t));
    for (int i = 0; i < frames && !gCache.empty(); ++i) {
        picture(i);
        digest.Add(rgb.data(), rgb.size());
    }
    const std::string key = digest.Hex();
    if (!gCache.empty() && vid::FromCache(gCache, key, path.string())) return true;
    vid::AviWriter writer;
    std::string error;
    if (!writer.Open(path.string(), spec, &error)) {
        std::fprintf(stderr, "taldrin-videos: %s\n", error.c_str());
        return false;
    }
    std::vector<int16_t> silence;
    size_t soundAt = 0;
    for (int i = 0; i < frames; ++i) {
        picture(i);
        // The sound of this frame's time, silence past the end of the track.
        size_t end = static_cast<size_t>(vid::kTrackRate) * (i + 1) / vid::kFilmFps;
        size_t n = end - soundAt;
        const int16_t* sound = nullptr;
        if (end <= soundFrames) {
            sound = pcm.samples.data() + soundAt * 2;
        } else {
            silence.assign(n * 2, 0);
            if (soundAt < soundFrames)
                std::copy(pcm.samples.begin() + static_cast<long>(soundAt * 2), pcm.samples.end(),
                          silence.begin());
            sound = silence.data();
        }
        soundAt = end;
        if (!writer.AddFrame(rgb.data(), vid::kFilmWidth * 3, sound, n)) {
            std::fprintf(stderr, "taldrin-videos: %s: cannot encode frame %d\n",
                         path.string().c_str(), i);
            return false;
        }
    }
    if (!writer.Close(&error)) {
        std::fprintf(stderr, "taldrin-videos: %s\n", error.c_str());
        return false;
    }
    vid::ToCache(gCache, key, path.string());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--reference") {
        gReference = true;
        --argc, ++argv;
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: taldrin-videos [--reference] DIR [NAME_PART]\n");
        return 2;
    }
    // The uncompressed pictures are quicker to write than to copy.
    if (!gReference) gCache = vid::CacheFolder();
    const std::string folder = argv[1];
    const std::string part = argc == 3 ? argv[2] : "";
    std::vector<vid::Film> films;
    for (vid::Film& f : vid::StockFilms())
        if (f.path.find(part) != std::string::npos) films.push_back(std::move(f));
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (size_t i; (i = next++) < films.size();)
                if (!Write(folder, films[i])) ok = false;
        });
    for (std::thread& t : pool)
        t.join();
    return ok ? 0 : 1;
}
