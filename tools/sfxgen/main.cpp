// sfxgen: synthesises the default data set's sounds as WAVE files (44100 Hz, 16-bit stereo, the
// mixer's own format, so they load without conversion).
//   sfxgen <output folder> <name>...    writes <folder>/<name>.wav for each known name
// Known names: click5, beep1, alert, the weapons' shots (Phasor01, Plasma01, Graviton01,
// Antimatter01, Missile01, Bite01), Theme, Calm, Trade01..05, INVASION, WAR, Election and
// UnitedPlanets (the music, encoded to MP3 later).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Two channels of equal length, with samples nominally in -1..1. The right one takes its size from
// the left, so left must stay declared first.
struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
    explicit Stereo(double seconds) : left(static_cast<size_t>(seconds * kRate)), right(left.size()) {}
};

// Adds a decaying note to what the buffer already holds, so notes can overlap. Whatever would run
// past the end of the sound is cut off.
void Tone(Stereo& out, double start, double length, double frequency, double level, double pan = 0.0) {
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    for (size_t i = 0; i < count && first + i < out.left.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A rise over 10 milliseconds avoids the click of a sudden start. The decay below reaches
        // e^-3, about 5 percent, at the note's end whatever its length.
        const double attack = std::min(1.0, t / 0.01);
        const double decay = std::exp(-3.0 * t / length);
        const double v =
            level * attack * decay * (std::sin(2 * kPi * frequency * t) + 0.3 * std::sin(4 * kPi * frequency * t));
        // Pan lowers the opposite channel and leaves the near one alone: 0.4 gives left 0.6 and
        // right 1.0, and -0.4 the reverse.
        out.left[first + i] += static_cast<float>(v * (1.0 - std::max(0.0, pan)));
        out.right[first + i] += static_cast<float>(v * (1.0 + std::min(0.0, pan)));
    }
}

Stereo Click() {
    Stereo out(0.03);
    uint32_t seed = 5;
    for (size_t i = 0; i < out.left.size(); ++i) {
        seed = seed * 214013 + 2531011;
        const double noise = static_cast<double>((seed >> 16) & 0x7FFF) / 16384.0 - 1.0;
        // The noise dies away in about 4 milliseconds (180 samples) and the 2200 Hz ring in about
        // 9, so the ring outlasts the noise.
        const double v = 0.6 * std::exp(-static_cast<double>(i) / 180.0) * noise +
                         0.3 * std::exp(-static_cast<double>(i) / 400.0) * std::sin(2 * kPi * 2200.0 * i / kRate);
        out.left[i] = out.right[i] = static_cast<float>(v);
    }
    return out;
}

Stereo Beep() {
    Stereo out(0.15);
    Tone(out, 0, 0.15, 880, 0.4);
    return out;
}

Stereo Alert() {
    Stereo out(0.6);
    for (int i = 0; i < 4; ++i) {
        // Each note starts 0.15 seconds after the last but lasts 0.14, which leaves a short gap.
        // The fourth ends at 0.59, inside the 0.6 second buffer.
        Tone(out, i * 0.15, 0.14, i % 2 == 0 ? 988 : 740, 0.35);
    }
    return out;
}

// Repeatable noise in -1..1 from the classic 15-bit generator.
class Noise {
public:
    explicit Noise(uint32_t seed) : seed_(seed) {}
    double Next() {
        seed_ = seed_ * 214013 + 2531011;
        return static_cast<double>((seed_ >> 16) & 0x7FFF) / 16384.0 - 1.0;
    }

private:
    uint32_t seed_;
};

// A tone gliding from one pitch to another, with a noise share, under an exponential decay.
Stereo Sweep(double seconds, double from, double to, double level, double noise, double decay, uint32_t seed) {
    Stereo out(seconds);
    Noise n(seed);
    // The phase is summed sample by sample because the pitch changes. Using sin(2 pi f t) with a
    // moving f would glide twice as far: 1900 to 500 would head for -900.
    double phase = 0, smooth = 0;
    for (size_t i = 0; i < out.left.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = from + (to - from) * (t / seconds);
        phase += 2 * kPi * f / kRate;
        // A simple low-pass filter: the value moves a fifth of the way to each new draw, which
        // takes the harshest highs off the noise.
        smooth += 0.2 * (n.Next() - smooth);
        const double envelope = std::min(1.0, t / 0.005) * std::exp(-decay * t / seconds);
        // The noise argument is a share from 0 to 1, with the rest left to the tone and its third
        // harmonic. The smoothed noise is doubled because the filter shrinks its swings to about a
        // third.
        const double v =
            level * envelope * ((1 - noise) * (std::sin(phase) + 0.25 * std::sin(3 * phase)) + noise * smooth * 2);
        out.left[i] = out.right[i] = static_cast<float>(v);
    }
    return out;
}

// Works on its own copy of the sound and returns it. The gain swings between 1 - depth and 1, so a
// depth of 0.7 moves it between 0.3 and 1 and does not raise the level.
Stereo Tremolo(Stereo sound, double rate, double depth) {
    for (size_t i = 0; i < sound.left.size(); ++i) {
        const double g = 1 - depth * (0.5 + 0.5 * std::sin(2 * kPi * rate * static_cast<double>(i) / kRate));
        sound.left[i] *= static_cast<float>(g);
        sound.right[i] *= static_cast<float>(g);
    }
    return sound;
}

// The missile: a rising hiss, then the blast.
Stereo MissileShot() {
    Stereo out = Sweep(0.7, 300, 900, 0.3, 0.8, 1.0, 11);
    const Stereo blast = Sweep(0.35, 120, 40, 0.7, 0.7, 4.0, 12);
    // The blast begins halfway through and lasts as long as the remaining hiss, which is turned
    // down to 0.3 under it so the two do not pile up.
    const size_t at = static_cast<size_t>(0.35 * kRate);
    for (size_t i = 0; i < blast.left.size() && at + i < out.left.size(); ++i) {
        out.left[at + i] = out.left[at + i] * 0.3f + blast.left[i];
        out.right[at + i] = out.right[at + i] * 0.3f + blast.right[i];
    }
    return out;
}

// A slow arpeggio over a four-chord loop.
Stereo Music(double seconds, const std::vector<std::vector<double>>& chords, double step) {
    Stereo out(seconds);
    int n = 0;
    // A note starts only if a whole step still fits. Its longer tail may pass the end, where Tone
    // cuts it.
    for (double t = 0; t + step < seconds; t += step, ++n) {
        // The chord changes every eight steps and the list repeats. With a step of 0.25 each chord
        // holds for 2 seconds, so four chords come round after 8.
        const auto& chord = chords[static_cast<size_t>(t / (step * 8)) % chords.size()];
        const double note = chord[static_cast<size_t>(n) % chord.size()];
        // Each note rings for three steps, so neighbours overlap, and successive notes go left,
        // centre and right at -0.4, 0 and 0.4.
        Tone(out, t, step * 3, note, 0.18, (n % 3 - 1) * 0.4);
        if (n % 8 == 0) {
            // A bass note an octave below the chord's first entry, held for the chord's eight
            // steps. That makes the order of the pitches in a chord matter.
            Tone(out, t, step * 8, chord[0] / 2, 0.22);
        }
    }
    return out;
}

// Writes the header and the samples as 16-bit PCM. False means that the file could not be opened
// or that closing it failed.
bool WriteWave(const std::string& path, const Stereo& sound) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    // Writes the low bytes first, as WAVE needs, whatever the byte order of the machine.
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file);
        }
    };
    // Four bytes for each pair of samples: 8 seconds are 352800 pairs, or 1411200 bytes.
    const uint32_t data = static_cast<uint32_t>(sound.left.size() * 4);
    std::fputs("RIFF", file);
    // The RIFF size counts everything after this field: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data chunk's header, plus the samples.
    put(36 + data, 4);
    std::fputs("WAVEfmt ", file);
    // Format chunk: 16 bytes long, PCM, two channels, the sample rate, bytes per second, bytes per
    // pair and bits per sample. These must agree with the loop below.
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(kRate, 4);
    put(kRate * 4, 4);
    put(4, 2);
    put(16, 2);
    std::fputs("data", file);
    put(data, 4);
    for (size_t i = 0; i < sound.left.size(); ++i) {
        // Channels are interleaved, left before right.
        for (float v : {sound.left[i], sound.right[i]}) {
            // Overlapping notes can add up to more than 1, and the limit makes them flatten
            // instead of wrapping to the opposite sign in 16 bits.
            const long s = std::lround(std::max(-1.0f, std::min(1.0f, v)) * 32767.0f);
            put(static_cast<uint32_t>(static_cast<int16_t>(s)), 2);
        }
    }
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: sfxgen <output folder> <name>...\n");
        return 2;
    }
    // Each inner list is one chord in hertz. Music plays it in this order and takes its bass from
    // the first entry.
    const std::vector<std::vector<double>> theme = {{220.0, 277.2, 329.6, 440.0},
                                                    {196.0, 246.9, 293.7, 392.0},
                                                    {174.6, 220.0, 261.6, 349.2},
                                                    {196.0, 246.9, 293.7, 370.0}};
    const std::vector<std::vector<double>> calm = {{261.6, 329.6, 392.0}, {220.0, 261.6, 329.6}};
    // The five empires' themes on the trade screen: a minor drone, a bright major loop, a lilting
    // walk, a hollow fourths figure and a quick climbing line.
    const std::vector<std::vector<double>> trade1 = {{146.8, 174.6, 220.0}, {130.8, 155.6, 196.0}};
    const std::vector<std::vector<double>> trade2 = {{261.6, 329.6, 392.0, 493.9}, {293.7, 370.0, 440.0, 554.4}};
    const std::vector<std::vector<double>> trade3 = {
        {293.7, 370.0, 440.0}, {329.6, 415.3, 493.9}, {246.9, 311.1, 370.0}};
    const std::vector<std::vector<double>> trade4 = {{196.0, 261.6, 349.2}, {185.0, 246.9, 329.6}};
    const std::vector<std::vector<double>> trade5 = {{329.6, 392.0, 493.9, 587.3}, {349.2, 440.0, 523.3, 659.3}};
    // The invasion's themes: a tense minor loop while the troops wait, a driving one in the fight.
    const std::vector<std::vector<double>> invasion = {{220.0, 261.6, 329.6, 415.3},
                                                       {207.7, 246.9, 311.1, 392.0},
                                                       {196.0, 233.1, 293.7, 349.2},
                                                       {207.7, 246.9, 311.1, 415.3}};
    const std::vector<std::vector<double>> war = {{146.8, 174.6, 220.0, 293.7}, {130.8, 155.6, 196.0, 261.6}};
    // The senate's theme: a stately major cadence, tonic, subdominant, dominant and home.
    const std::vector<std::vector<double>> election = {{261.6, 329.6, 392.0, 523.3},
                                                       {349.2, 440.0, 523.3, 698.5},
                                                       {392.0, 493.9, 587.3, 784.0},
                                                       {261.6, 329.6, 392.0, 523.3}};
    // The council's: a slow, stately major cadence.
    const std::vector<std::vector<double>> council = {{196.0, 246.9, 293.7, 392.0},
                                                      {261.6, 329.6, 392.0, 523.3},
                                                      {293.7, 370.0, 440.0, 587.3},
                                                      {196.0, 246.9, 293.7, 392.0}};
    // Maps a name to the function that makes its sound, so only requested sounds are computed. The
    // name also becomes the file name. The music entries hold references to the chord lists above,
    // which live until main returns.
    const std::pair<const char*, std::function<Stereo()>> sounds[] = {
        {"click5", Click},
        {"beep1", Beep},
        {"alert", Alert},
        {"Phasor01", [] { return Sweep(0.4, 1900, 500, 0.45, 0.1, 3.0, 1); }},
        {"Plasma01", [] { return Sweep(0.45, 420, 160, 0.5, 0.45, 3.5, 2); }},
        {"Graviton01", [] { return Tremolo(Sweep(0.6, 110, 55, 0.6, 0.15, 2.0, 3), 14, 0.7); }},
        {"Antimatter01", [] { return Sweep(0.55, 2600, 300, 0.5, 0.3, 2.5, 4); }},
        {"Missile01", MissileShot},
        {"Bite01", [] { return Tremolo(Sweep(0.4, 90, 60, 0.7, 0.6, 2.0, 5), 30, 0.8); }},
        {"Theme", [&] { return Music(12.0, theme, 0.25); }},
        {"Calm", [&] { return Music(8.0, calm, 0.4); }},
        {"Trade01", [&] { return Music(8.0, trade1, 0.45); }},
        {"Trade02", [&] { return Music(8.0, trade2, 0.3); }},
        {"Trade03", [&] { return Music(8.0, trade3, 0.33); }},
        {"Trade04", [&] { return Music(8.0, trade4, 0.5); }},
        {"Trade05", [&] { return Music(8.0, trade5, 0.2); }},
        {"INVASION", [&] { return Music(10.0, invasion, 0.2); }},
        {"WAR", [&] { return Music(8.0, war, 0.125); }},
        {"Election", [&] { return Music(12.0, election, 0.3); }},
        {"UnitedPlanets", [&] { return Music(12.0, council, 0.5); }},
    };
    // A failure does not stop the remaining names. The status keeps the latest one: 1 for a file
    // that could not be written, 2 for an unknown name.
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        bool known = false;
        for (const auto& [name, make] : sounds) {
            if (std::strcmp(name, argv[i]) == 0) {
                known = true;
                const std::string path = std::string(argv[1]) + "/" + name + ".wav";
                // fopen does not create folders, so the output folder must already exist or every
                // name fails here.
                if (!WriteWave(path, make())) {
                    std::fprintf(stderr, "sfxgen: cannot write %s\n", path.c_str());
                    status = 1;
                }
            }
        }
        if (!known) {
            std::fprintf(stderr, "sfxgen: unknown sound %s\n", argv[i]);
            status = 2;
        }
    }
    return status;
}
