// Writes the program's six cue sounds as 16-bit mono PCM wave files, so the sounds are our own
// and need no binary assets in the source tree.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Voice = std::function<double(double t, double length)>;

// A small deterministic noise source: the files are identical on every build.
class Noise {
public:
    double Next() {
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<double>((m_state >> 8) & 0xFFFF) / 32768.0 - 1.0;
    }

private:
    std::uint32_t m_state = 20240601u;
};

double Square(double phase) { return std::sin(phase) >= 0 ? 1.0 : -1.0; }
double Saw(double phase) { return 2.0 * (phase / kTwoPi - std::floor(phase / kTwoPi + 0.5)); }

void PutLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWave(const std::filesystem::path& file, double seconds, const Voice& voice) {
    const auto count = static_cast<std::uint32_t>(seconds * kRate);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write("RIFF", 4);
    PutLe(out, 36 + count * 2, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, kRate, 4);
    PutLe(out, kRate * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, count * 2, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Short fades at both ends keep the speaker from clicking.
        const double fade = std::min({1.0, t / 0.01, (seconds - t) / 0.02});
        const double sample = std::clamp(voice(t, seconds) * fade, -1.0, 1.0);
        PutLe(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(sample * 26000)), 2);
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 64;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    Noise noise;

    struct Cue {
        const char* name;
        double seconds;
        Voice voice;
    };
    const std::vector<Cue> cues = {
        // A steam engine pulling away: noise puffs that come faster and faster.
        {"fastchug", 1.2,
         [&](double t, double) {
             const double rate = 4.0 + 10.0 * t;
             const double within = std::fmod(t * rate, 1.0);
             return noise.Next() * std::exp(-within * 9.0) * 0.8;
         }},
        // An engine turning over: a low sawtooth with a throbbing amplitude.
        {"engine", 1.0,
         [](double t, double) {
             const double freq = 55.0 + 25.0 * t;
             return Saw(kTwoPi * freq * t) * (0.55 + 0.35 * std::sin(kTwoPi * 11.0 * t));
         }},
        // A cow: a low tone that rises and falls, with a little vibrato.
        {"moo", 1.1,
         [](double t, double len) {
             const double freq = 150.0 + 40.0 * std::sin(std::numbers::pi * t / len) +
                                 3.0 * std::sin(kTwoPi * 6.0 * t);
             const double phase = kTwoPi * freq * t;
             return 0.6 * std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
         }},
        // A two-note chime, high then low.
        {"dhombls", 1.0,
         [](double t, double) {
             const double first = std::sin(kTwoPi * 784.0 * t) * std::exp(-t * 4.0);
             const double second =
                 t < 0.35 ? 0.0
                          : std::sin(kTwoPi * 523.25 * (t - 0.35)) * std::exp(-(t - 0.35) * 4.0);
             return 0.5 * (first + second);
         }},
        // A crash: a loud noise burst that decays, over a falling thump.
        {"carcrsh", 0.9,
         [&](double t, double) {
             const double thump = std::sin(kTwoPi * (90.0 - 40.0 * t) * t) * std::exp(-t * 6.0);
             return 0.7 * noise.Next() * std::exp(-t * 5.0) + 0.4 * thump;
         }},
        // A klaxon: a square wave swept up twice.
        {"klaxon", 1.0,
         [](double t, double) {
             const double within = std::fmod(t, 0.5);
             const double freq = 300.0 + 500.0 * within;
             return 0.45 * Square(kTwoPi * freq * within);
         }},
    };
    for (const auto& cue : cues) {
        const auto file = folder / (std::string(cue.name) + ".WAV");
        if (!WriteWave(file, cue.seconds, cue.voice)) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
