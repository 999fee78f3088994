// SPDX-License-Identifier: GPL-3.0-or-later
#include "Radio.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sstream>

#include "Dsp.h"
#include "Effects.h"
#include "Score.h"
#include "WavFile.h"

namespace snd {

namespace {

// Turns a broadcast script into sound. ParseScript checks the text and turns it into an ordered
// list of segments, and RenderBroadcast walks that list, appending idents, speech and silence to
// one mono buffer at kSpeechRate. The distant battle is mixed in once the full length is known,
// then the whole buffer goes through the optional hall, the limiter and the simulated receiver.
// Only the last step halves the rate. Random choices come from generators seeded by the caller's
// seed.
constexpr int kSpeechRate = 22050;  // espeak-ng's rate; the chain runs at it until the end

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    // A line of blanks alone becomes empty, which ParseScript treats as the end of a paragraph.
    // Stripping '\r' lets files with CRLF line ends parse the same way.
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Runs a program without a shell and collects what it writes to stdout. The pipe is
// close-on-exec, so programs started at the same time by other threads do not hold
// its write end open.
bool Capture(const std::vector<std::string>& argv, std::vector<uint8_t>& out) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate on stdout does not inherit close-on-exec, so it survives into the program
    // while the original pipe descriptors close.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::vector<char*> args;
    // The pointers borrow the strings in argv, which must stay unchanged until the spawn call has
    // returned.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t child;
    int started = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own write end, or the read loop below would never see end of
    // file.
    close(pipeFds[1]);
    if (started != 0) {
        close(pipeFds[0]);
        return false;
    }
    uint8_t buffer[65536];
    ssize_t n;
    // Output is drained before waiting for the child, because a child blocked on a full pipe would
    // never exit. An interrupted read is retried; end of file or another error ends the loop.
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) out.insert(out.end(), buffer, buffer + n);
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal counts as failure, just like a nonzero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Scales so that the largest absolute sample is 1, raising quiet input as well as lowering loud
// input. Empty or silent input is left as it is, which avoids dividing by zero.
void Normalise(std::vector<float>& v) {
    double peak = 0;
    for (float x : v)
        peak = std::max(peak, static_cast<double>(std::fabs(x)));
    if (peak > 0)
        for (float& x : v)
            x = static_cast<float>(x / peak);
}

// The stations' idents, short pieces for the band.
bool IdentScore(const std::string& name, Score& score) {
    // Starts from a fresh score, so parts left in the caller's object cannot mix with the ident.
    score = Score{};
    score.roomSize = 0.5;
    score.wet = 0.4;
    std::string notes;
    Instrument instrument = Instrument::kGlock;
    int transpose = 0;
    if (name == "continental") {
        score.bpm = 100;
        notes = "A4:0.75 D5:0.75 F#5:0.75 E5:3";
        transpose = -12;
    } else if (name == "northbay") {
        score.bpm = 90;
        notes = "E5:1 B4:1 C#5:1 A4:3";
        transpose = -12;
    } else if (name == "broadwater") {
        score.bpm = 110;
        notes = "G4:1 B4:1 A4:1 D4:2 | D4:1 A4:1 B4:1 G4:3";
        instrument = Instrument::kHarp;
    } else if (name == "fanfare") {
        score.bpm = 96;
        notes = "C5:0.5 G4:0.5 C5:0.5 E5:1.5 | D5:0.5 E5:0.5 F5:0.5 G5:2.5";
        instrument = Instrument::kTrumpet;
    } else {
        return false;
    }
    double beat = 0.25;  // the players' timing must not wrap the first note round to the end
    std::vector<ScoreNote> parsed;
    std::string error;
    if (!ParseNotes(notes, beat, parsed, error)) return false;
    // Transposing is in semitones: -12 takes A4 from 69 down to 57, one octave.
    for (ScoreNote& n : parsed)
        n.midi += transpose;
    // ParseNotes has moved beat to the end of the last note. For "continental" that is 0.25 + 3 *
    // 0.75 + 3 = 5.5, so the score lasts 9.5 beats, or 5.7 seconds at 100 bpm.
    score.beats = beat + 4;  // room for the last note to ring
    score.parts.push_back({instrument, 0.5, 1.0, parsed});
    return true;
}

// A slowly wandering level in [lo, 1]: the fading of a distant short-wave signal.
std::vector<float> Fading(size_t n, double lo, uint64_t seed) {
    Rng rng(seed);
    std::vector<float> out(n);
    // The level starts at full strength and heads for a random target over 1.5 to 4 seconds.
    double from = 1.0, to = rng.Range(lo, 1.0), len = rng.Range(1.5, 4.0) * kSpeechRate, t = 0;
    for (size_t i = 0; i < n; ++i, ++t) {
        if (t >= len) {
            t = 0;
            // The old target becomes the new starting level, so the curve has no jump where two
            // stretches meet.
            from = to;
            to = rng.Range(lo, 1.0);
            len = rng.Range(1.5, 4.0) * kSpeechRate;
        }
        out[i] = static_cast<float>(from + (to - from) * Ramp(t, len));
    }
    return out;
}

// The transmitter's limiter: a fast-attack, slow-release gain riding that keeps the
// speech up near full modulation.
void Compress(std::vector<float>& v, double threshold, double ratio) {
    double env = 0;
    // Per-sample smoothing factors for time constants of 3 ms when the level rises and 150 ms when
    // it falls.
    double attack = std::exp(-1.0 / (0.003 * kSpeechRate));
    double release = std::exp(-1.0 / (0.15 * kSpeechRate));
    for (float& x : v) {
        double a = std::fabs(x);
        env = a > env ? attack * env + (1 - attack) * a : release * env + (1 - release) * a;
        // Above the threshold the level grows only by the ratio-th root. With threshold 0.3 and
        // ratio 3, a steady 0.9 gets a gain of (1/3)^(2/3), about 0.48, and comes out near 0.43.
        // Below the threshold the gain is 1, so a zero envelope is never divided by.
        double gain = env > threshold ? std::pow(threshold / env, 1.0 - 1.0 / ratio) : 1.0;
        x = static_cast<float>(x * gain);
    }
    // Brings the reduced peaks back up to 1, which lifts the quiet passages with them.
    Normalise(v);
}

// Character of one receiving set: hiss level in decibels, average crackles per second, the base
// frequency of the hum, and the lowest level fading may reach. A fadingLow of 1 or more turns
// fading off.
struct Receiver {
    double hissDb, crackleRate, humHz, fadingLow;
};

std::vector<float> Receive(std::vector<float> v, const Receiver& r, uint64_t seed) {
    Rng rng(seed);
    // The fading seed is drawn only when fading is on, so the noise seed below depends on that
    // choice. Reordering the draws changes the sound for a given seed.
    std::vector<float> fading = r.fadingLow < 1.0 ? Fading(v.size(), r.fadingLow, rng.Next())
                                                  : std::vector<float>(v.size(), 1.0f);
    double hiss = DbToGain(r.hissDb);
    Rng noise(rng.Next());
    Biquad crackleTone = Biquad::BandPass(kSpeechRate, 1800, 0.8);
    Biquad hp1 = Biquad::HighPass(kSpeechRate, 300), hp2 = Biquad::HighPass(kSpeechRate, 300);
    Biquad lp1 = Biquad::LowPass(kSpeechRate, 3400), lp2 = Biquad::LowPass(kSpeechRate, 3400);
    Biquad presence = Biquad::Peak(kSpeechRate, 2000, 1.0, 3.5);
    // Converts pops per second to a chance per sample: 3 per second is about 0.00014 at 22050 Hz.
    double crackleChance = r.crackleRate / kSpeechRate;
    for (size_t i = 0; i < v.size(); ++i) {
        double t = static_cast<double>(i) / kSpeechRate;
        double y = v[i] * fading[i];
        // Hiss follows the fading only weakly. When the signal drops to 0.45, the hiss factor goes
        // from 1.2 to 0.98, so the noise comes forward as the station sinks.
        y += hiss * noise.Bipolar() * (0.8 + 0.4 * fading[i]);
        double pop = 0;
        if (noise.Uniform() < crackleChance) pop = noise.Bipolar() * rng.Range(0.1, 0.6);
        // The band-pass runs on every sample, even when pop is zero, so that a one-sample click
        // can ring on. Some of the raw click is added for its sharp edge.
        y += crackleTone.Run(pop) * 1.5 + 0.4 * pop;
        // The hum consists of the second and third harmonics, 120 and 180 Hz for a 60 Hz base. It
        // is added before the filters, so the 300 Hz high-passes weaken it along with the low end
        // of the speech.
        y += DbToGain(-40) *
             (std::sin(kTwoPi * 2 * r.humHz * t) + 0.5 * std::sin(kTwoPi * 3 * r.humHz * t));
        // Each filter is applied twice for steeper edges, leaving roughly 300 to 3400 Hz. The
        // filters carry state, so samples must pass through in order.
        y = presence.Run(lp2.Run(lp1.Run(hp2.Run(hp1.Run(y)))));
        v[i] = static_cast<float>(std::tanh(1.8 * y) / std::tanh(1.8));  // the output valve
    }
    return v;
}

// Halves the rate through a windowed-sinc low-pass.
std::vector<float> Decimate(const std::vector<float>& v) {
    const int taps = 63, half = taps / 2;
    double kernel[taps];
    double sum = 0;
    for (int k = 0; k < taps; ++k) {
        double m = k - half;
        // The cutoff of 4500 Hz lies below 5512.5 Hz, half the new rate, leaving the filter room
        // to fall off before aliasing begins.
        double fc = 4500.0 / kSpeechRate;
        // The centre tap would be 0/0, so it takes the limit of the formula, 2 * fc.
        double sinc = m == 0 ? 2 * fc : std::sin(kTwoPi * fc * m) / (kPi * m);
        double window = 0.42 - 0.5 * std::cos(kTwoPi * k / (taps - 1)) +
                        0.08 * std::cos(2 * kTwoPi * k / (taps - 1));
        kernel[k] = sinc * window;
        sum += kernel[k];
    }
    // An odd last sample gets no output of its own: 5 samples in give 2 out.
    std::vector<float> out(v.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        double acc = 0;
        for (int k = 0; k < taps; ++k) {
            // The index is signed because the kernel reaches 31 samples to either side of 2 * i.
            // Positions outside the input count as silence.
            long j = static_cast<long>(2 * i) + k - half;
            if (j >= 0 && j < static_cast<long>(v.size()))
                acc += kernel[k] * v[static_cast<size_t>(j)];
        }
        // Dividing by the kernel's sum keeps a steady level unchanged.
        out[i] = static_cast<float>(acc / sum);
    }
    return out;
}

// A speaker in a large hall: the address is heard with its room.
void AddHall(std::vector<float>& v) {
    // The buffer does not grow, so the hall's tail can ring only into the silence at its end. The
    // sum may exceed 1; the caller normalises afterwards.
    Reverb hall(kSpeechRate, 0.8, 0.5);
    for (float& x : v) {
        double l, r;
        hall.Run(x, x, l, r);
        x = static_cast<float>(x + 0.35 * (l + r));
    }
}

// The raid heard through a reporter's microphone: bursts of flak and machine-gun
// fire and the blasts of bombs, all some way off.
std::vector<float> Battle(size_t n, uint64_t seed) {
    // The effects are mixed in sample for sample without resampling, so both rates must agree.
    static_assert(kEffectRate == kSpeechRate);
    Rng rng(seed);
    const Sound flak = FlakLoop(), gun = MachineGunLoop(), blast = GroundBlast(),
                crash = AircraftCrash();
    std::vector<float> bed(n, 0.0f);
    // Gaps run from start to start, so a long sound can overlap the next. A stretch shorter than
    // the first delay stays silent.
    for (double t = rng.Range(0.3, 1.0); t < static_cast<double>(n) / kSpeechRate;
         t += rng.Range(1.2, 3.5)) {
        long at = static_cast<long>(t * kSpeechRate);
        double pick = rng.Uniform(), gain = rng.Range(0.35, 1.0);
        // Shares of the draw: 40% flak, 25% machine gun, 20% bomb blast, 15% crash.
        if (pick < 0.65) {
            const Sound& loop = pick < 0.4 ? flak : gun;
            int repeats = 2 + rng.Below(3);
            std::vector<float> burst;
            for (int k = 0; k < repeats; ++k)
                burst.insert(burst.end(), loop.left.begin(), loop.left.end());
            for (size_t i = 0; i < burst.size(); ++i)  // the gunner lets go of the trigger
                burst[i] *= static_cast<float>(
                    Ramp(static_cast<double>(burst.size() - i) / kSpeechRate, 0.08));
            AddAt(bed, burst, at, gain);
        } else {
            AddAt(bed, pick < 0.85 ? blast.left : crash.left, at, gain);
        }
    }
    // Distance takes the top off; what the set lets through is the middle, so that is
    // what the level is set by.
    Biquad far = Biquad::LowPass(kSpeechRate, 1800), band = Biquad::HighPass(kSpeechRate, 320);
    for (float& x : bed)
        x = static_cast<float>(band.Run(far.Run(x)));
    Normalise(bed);
    return bed;
}

}  // namespace

// Reads line by line, with the voice settings carrying over to later speech until the next @voice.
// On failure the script keeps the segments read so far, so callers should use it only on success.
bool ParseScript(const std::string& text, Script& script, std::string& error) {
    script = Script{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    std::string voice;
    int wpm = 160, pitch = 50;
    bool inText = false;
    // Returns false so that callers can report and leave in one statement. Blank and comment lines
    // count towards the number.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        line = Trim(line);
        if (line.empty()) {
            inText = false;
            continue;
        }
        // A comment leaves inText alone, so it can stand inside a paragraph without splitting it.
        if (line[0] == '#') continue;
        if (line[0] != '@') {
            if (voice.empty()) return fail("text before any @voice");
            if (inText) {
                // Continued lines join with one space into a single speech segment, and so into a
                // single espeak-ng run.
                script.segments.back().text += " " + line;
            } else {
                ScriptSegment s{ScriptSegment::kSpeech, voice, wpm, pitch, line, 0};
                script.segments.push_back(s);
                inText = true;
            }
            continue;
        }
        // Any directive ends the paragraph, so text after it starts a new segment with the
        // settings then in force.
        inText = false;
        std::istringstream words(line.substr(1));
        std::string directive, extra;
        words >> directive;
        if (directive == "radio") {
            words >> script.radio;
            if (script.radio != "network" && script.radio != "shortwave" && script.radio != "hall")
                return fail("unknown radio \"" + script.radio + "\"");
        } else if (directive == "ident") {
            ScriptSegment s{ScriptSegment::kIdent, "", 0, 0, "", 0};
            words >> s.name;
            // The score is built only to check the name here, which is why RenderBroadcast can
            // ignore the result of IdentScore for parsed scripts.
            Score probe;
            if (!IdentScore(s.name, probe)) return fail("unknown ident \"" + s.name + "\"");
            script.segments.push_back(s);
        } else if (directive == "voice") {
            if (!(words >> voice >> wpm >> pitch) || wpm < 80 || wpm > 450 || pitch < 0 ||
                pitch > 99)
                return fail("@voice needs VOICE WPM(80-450) PITCH(0-99)");
        } else if (directive == "battle") {
            script.segments.push_back({ScriptSegment::kBattle, "", 0, 0, "", 0});
        } else if (directive == "pause") {
            double seconds = 0;
            if (!(words >> seconds) || seconds <= 0 || seconds > 10)
                return fail("@pause needs SECONDS (0-10)");
            script.segments.push_back({ScriptSegment::kPause, "", 0, 0, "", seconds});
        } else {
            return fail("unknown directive @" + directive);
        }
        // Catches leftovers for every directive: "@pause 2 3" is refused.
        if (words >> extra) return fail("too many arguments");
    }
    error.clear();
    return true;
}

bool Speak(const std::string& espeak, const ScriptSegment& speech, std::vector<float>& out,
           std::string& error) {
    std::vector<uint8_t> bytes;
    // Each element reaches the program as one argument, so spaces and quotes in the text need no
    // escaping.
    std::vector<std::string> argv = {espeak,
                                     "-v",
                                     speech.name,
                                     "-s",
                                     std::to_string(speech.wordsPerMinute),
                                     "-p",
                                     std::to_string(speech.pitch),
                                     "--stdout",
                                     speech.text};
    Pcm16 pcm;
    // The checks run in order, so the samples are examined only after a successful run and decode.
    // Another rate or stereo is refused because nothing later converts it.
    if (!Capture(argv, bytes) || !DecodeWav(bytes, pcm) || pcm.channels != 1 ||
        pcm.rate != kSpeechRate || pcm.samples.empty()) {
        error = "espeak-ng (" + espeak + ") failed for voice " + speech.name;
        return false;
    }
    out.resize(pcm.samples.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = pcm.samples[i] / 32768.0f;
    Normalise(out);
    return true;
}

// Segments are appended in script order, and out is written only at the very end, so a failed
// Speak leaves it untouched.
bool RenderBroadcast(const std::string& espeak, const Script& script, uint64_t seed, Sound& out,
                     std::string& error) {
    // The set warms up: a moment of static before the station comes in.
    std::vector<float> program(static_cast<size_t>(0.7 * kSpeechRate), 0.0f);
    size_t battleFrom = 0;
    bool battle = false;
    for (const ScriptSegment& s : script.segments) {
        std::vector<float> part;
        if (s.kind == ScriptSegment::kBattle) {
            battle = true;
            // The marker adds no time, only a position. If the script has several, the last one
            // decides where the battle starts.
            battleFrom = program.size();
            continue;
        }
        if (s.kind == ScriptSegment::kIdent) {
            Score score;
            IdentScore(s.name, score);
            Sound music = RenderScore(score, kSpeechRate, seed);
            part = music.left;
            for (size_t i = 0; i < part.size(); ++i)
                part[i] = 0.5f * (music.left[i] + music.right[i]);
            // Cut the ring-out once it is 40 dB down, with a short fade.
            Normalise(part);
            // Scans back from the end to the last sample of at least 0.01, which is 40 dB below
            // the normalised peak.
            size_t end = part.size();
            while (end > 0 && std::fabs(part[end - 1]) < 0.01f)
                --end;
            part.resize(end);
            // The fade is 1764 samples, or the whole piece if that is shorter, so the index below
            // cannot run past the front. The very last sample is multiplied by 0.
            size_t fade = std::min(end, static_cast<size_t>(0.08 * kSpeechRate));
            for (size_t i = 0; i < fade; ++i)
                part[end - 1 - i] *= static_cast<float>(i) / fade;
            for (float& x : part)
                x *= 0.7f;
        } else if (s.kind == ScriptSegment::kPause) {
            part.assign(static_cast<size_t>(s.seconds * kSpeechRate), 0.0f);
        } else if (!Speak(espeak, s, part, error)) {
            return false;
        }
        program.insert(program.end(), part.begin(), part.end());
    }
    // Trailing silence leaves the receiver's static, and any hall tail, audible after the last
    // words.
    program.resize(program.size() + static_cast<size_t>(0.8 * kSpeechRate), 0.0f);
    if (battle) {
        // The bed reaches from the marker to the end of the program, tail included, so it can be
        // made only once all segments are in place. The shifted seed gives it its own random
        // sequence.
        std::vector<float> bed = Battle(program.size() - battleFrom, seed + 1);
        for (size_t i = 0; i < bed.size(); ++i)
            program[battleFrom + i] +=
                0.3f * bed[i] * static_cast<float>(Ramp(i / double(kSpeechRate), 0.5));
    }
    if (script.radio == "hall") AddHall(program);
    // The limiter's threshold is an absolute level, so the peak must be 1 before Compress runs.
    Normalise(program);
    Compress(program, 0.3, 3.0);
    // These values serve "network" and "hall" alike, without fading; "shortwave" replaces them
    // with more hiss and crackle and with fading down to 0.45.
    Receiver receiver{-34, 3, 60, 1.0};
    if (script.radio == "shortwave") receiver = {-29, 7, 50, 0.45};
    std::vector<float> heard = Receive(program, receiver, seed);
    // The static fades in over the first moment, as the valves warm.
    for (size_t i = 0; i < heard.size(); ++i)
        heard[i] *=
            static_cast<float>(Ramp(static_cast<double>(i) / kSpeechRate, 0.5) *
                               Ramp(static_cast<double>(heard.size() - i) / kSpeechRate, 0.3));
    // Decimate always halves, so kRadioRate must remain half of kSpeechRate or the pitch and speed
    // would be wrong.
    out = Sound::Mono(kRadioRate, 0);
    out.left = Decimate(heard);
    return true;
}

}  // namespace snd
