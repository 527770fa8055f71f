// Writes the program's six sounds as 16-bit mono PCM WAV files into the folder
// given as the only argument. Everything is synthesised here, so the sounds
// are our own and the same on every build.
//
// A new sound cuts off the one still playing, and the conveyor-belt game waits
// for its click: so every sound but the bell is short, starts softly and ends
// on silence, and a cut never clicks.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 22050;
constexpr double Pi = std::numbers::pi;

using Samples = std::vector<double>;

// Raised-cosine fade in and out over the given seconds.
void fade(Samples &s, double in, double out)
{
    const auto n = static_cast<double>(s.size());
    const double inN = in * Rate;
    const double outN = out * Rate;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i);
        if (t < inN)
            s[i] *= 0.5 - 0.5 * std::cos(Pi * t / inN);
        const double rest = n - 1 - t;
        if (rest < outN)
            s[i] *= 0.5 - 0.5 * std::cos(Pi * rest / outN);
    }
}

Samples render(double seconds, const std::function<double(double)> &f)
{
    Samples s(static_cast<std::size_t>(seconds * Rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = f(static_cast<double>(i) / Rate);
    return s;
}

void mixAt(Samples &into, const Samples &part, double at)
{
    const auto start = static_cast<std::size_t>(at * Rate);
    if (into.size() < start + part.size())
        into.resize(start + part.size(), 0.0);
    for (std::size_t i = 0; i < part.size(); ++i)
        into[start + i] += part[i];
}

// Scales to the given peak so that every sound has a friendly loudness.
void normalise(Samples &s, double peak)
{
    double max = 0.0;
    for (double v : s)
        max = std::fmax(max, std::fabs(v));
    if (max > 0.0) {
        for (double &v : s)
            v *= peak / max;
    }
}

bool writeWav(const std::string &path, const Samples &s)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const auto le = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    le(36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    le(16, 4);       // size of the format chunk
    le(1, 2);        // PCM
    le(1, 2);        // mono
    le(Rate, 4);     // sample rate
    le(Rate * 2, 4); // bytes per second
    le(2, 2);        // bytes per frame
    le(16, 2);       // bits per sample
    out.write("data", 4);
    le(dataBytes, 4);
    for (double v : s) {
        const double c = std::fmax(-1.0, std::fmin(1.0, v));
        le(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0))), 2);
    }
    out.flush();
    return static_cast<bool>(out);
}

// A short wooden "tock": the click of every key and button.
Samples knopf()
{
    Samples s = render(0.05, [](double t) {
        const double env = std::exp(-t / 0.009);
        return env * (std::sin(2 * Pi * 1250 * t) + 0.35 * std::sin(2 * Pi * 2630 * t) +
                      0.2 * std::sin(2 * Pi * 620 * t));
    });
    fade(s, 0.0015, 0.01);
    normalise(s, 0.55);
    return s;
}

// A small bell: a finished pass or a new high score.
Samples ding()
{
    Samples s = render(1.2, [](double t) {
        const double f = 1760.0;
        return std::exp(-t / 0.35) * std::sin(2 * Pi * f * t) +
               0.45 * std::exp(-t / 0.18) * std::sin(2 * Pi * f * 2.76 * t) +
               0.25 * std::exp(-t / 0.09) * std::sin(2 * Pi * f * 5.40 * t) +
               0.3 * std::exp(-t / 0.5) * std::sin(2 * Pi * f * 0.5 * t);
    });
    fade(s, 0.002, 0.08);
    normalise(s, 0.6);
    return s;
}

// A soft, falling "uh-oh": a wrong key or a game without a new high score.
Samples falsch()
{
    const auto note = [](double freq, double length) {
        Samples n = render(length, [freq](double t) {
            return std::sin(2 * Pi * freq * t) + 0.3 * std::sin(2 * Pi * 2 * freq * t) +
                   0.1 * std::sin(2 * Pi * 3 * freq * t);
        });
        fade(n, 0.012, 0.05);
        return n;
    };
    Samples s;
    mixAt(s, note(392.0, 0.14), 0.0);
    mixAt(s, note(311.0, 0.19), 0.13);
    fade(s, 0.005, 0.02);
    normalise(s, 0.5);
    return s;
}

// A short low buzz with a little wobble: a wrong letter on the conveyor belt.
Samples fliessbandFalsch()
{
    Samples s = render(0.22, [](double t) {
        const double f = 155.0 * (1.0 + 0.03 * std::sin(2 * Pi * 18 * t));
        const double phase = 2 * Pi * f * t;
        return std::sin(phase) + 0.33 * std::sin(3 * phase) + 0.2 * std::sin(5 * phase);
    });
    fade(s, 0.008, 0.06);
    normalise(s, 0.45);
    return s;
}

// A rising "whoosh": the ray shot at the clouds.
Samples schieben()
{
    std::uint32_t seed = 12345;
    double noise = 0.0;
    Samples s = render(0.26, [&seed, &noise](double t) {
        seed = seed * 1664525u + 1013904223u;
        const double white = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) - 0.5;
        noise = 0.85 * noise + 0.15 * white; // gently low-passed
        // Frequency rises from 420 to 1500 Hz; the phase is its integral.
        const double f0 = 420.0;
        const double k = (1500.0 - f0) / 0.26;
        const double phase = 2 * Pi * (f0 * t + 0.5 * k * t * t);
        return std::sin(phase) * (1.0 - t / 0.3) + 1.5 * noise;
    });
    fade(s, 0.01, 0.08);
    normalise(s, 0.45);
    return s;
}

// Three bright rising notes: a cloud is hit.
Samples zahlenklotz()
{
    const auto pling = [](double freq) {
        Samples n = render(0.22, [freq](double t) {
            return std::exp(-t / 0.07) *
                   (std::sin(2 * Pi * freq * t) + 0.25 * std::sin(2 * Pi * 2 * freq * t));
        });
        fade(n, 0.002, 0.03);
        return n;
    };
    Samples s;
    mixAt(s, pling(1046.5), 0.0);
    mixAt(s, pling(1318.5), 0.08);
    mixAt(s, pling(1568.0), 0.16);
    fade(s, 0.002, 0.03);
    normalise(s, 0.5);
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const struct {
        const char *name;
        Samples samples;
    } sounds[] = {
        {"knopf.wav", knopf()},
        {"typewriterding.wav", ding()},
        {"falsch.wav", falsch()},
        {"Flie\xC3\x9F"
         "bandfalsch.wav",
         fliessbandFalsch()},
        {"kv_Schieben.wav", schieben()},
        {"kv_Zahlenklotz2.wav", zahlenklotz()},
    };
    for (const auto &s : sounds) {
        if (!writeWav(folder + s.name, s.samples)) {
            std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), s.name);
            return 1;
        }
    }
    return 0;
}
