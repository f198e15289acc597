#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace soundgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSampleRate;

// A small, fully specified random source (std distributions differ between libraries).
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double uniform() {  // [0, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }
    double signedUnit() { return uniform() * 2.0 - 1.0; }

private:
    uint64_t state_;
};

size_t samplesFor(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// One-pole low-pass, for taking the edge off noise.
class LowPass {
public:
    explicit LowPass(double cutoffHz) { setCutoff(cutoffHz); }
    void setCutoff(double hz) { a_ = 1.0 - std::exp(-2.0 * kPi * hz / kRate); }
    double operator()(double x) { return y_ += a_ * (x - y_); }

private:
    double a_ = 1.0, y_ = 0.0;
};

// Attack/decay envelope: linear rise over attack seconds, exponential fall with the given time constant.
double envelope(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A bell-like partial stack.
double bell(double t, double hz, double decay) {
    if (t < 0.0) return 0.0;
    double e = envelope(t, 0.002, decay);
    return e * (std::sin(2 * kPi * hz * t) + 0.45 * std::sin(2 * kPi * hz * 2.01 * t) * std::exp(-t * 6.0) +
                0.2 * std::sin(2 * kPi * hz * 3.98 * t) * std::exp(-t * 12.0));
}

// Band-limited square-ish tone (odd harmonics up to 8 kHz), bright but not harsh.
double softSquare(double phase, double hz) {
    double v = 0.0;
    for (int k = 1; k * hz < 8000.0 && k <= 15; k += 2) v += std::sin(2 * kPi * k * phase) / k;
    return v * 0.8;
}

void normalize(std::vector<float>& s, float peak) {
    float m = 0.f;
    for (float v : s) m = std::max(m, std::abs(v));
    if (m > 0.f)
        for (float& v : s) v = v / m * peak;
}

// Fades the first and last few milliseconds so that no effect starts or stops with a click.
void softEdges(std::vector<float>& s, double seconds = 0.004) {
    size_t n = std::min(samplesFor(seconds), s.size() / 2);
    for (size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// Turns a periodic loop so that it starts where the wave crosses zero most gently. A lossy encoder smears
// whatever the first samples hold; starting in a quiet spot keeps that smear below hearing.
void startAtQuietZeroCrossing(std::vector<float>& loop) {
    size_t best = 0;
    float bestScore = 1e9f;
    for (size_t i = 0; i + 1 < loop.size(); ++i) {
        if ((loop[i] <= 0.f) != (loop[i + 1] > 0.f)) continue;
        float score = std::abs(loop[i]) + std::abs(loop[i + 1] - loop[i]);
        if (i >= 8) score += std::abs(loop[i - 8]) * 0.5f;  // a quiet neighbourhood, not just a quiet sample
        if (score < bestScore) {
            bestScore = score;
            best = i + 1;
        }
    }
    std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(best), loop.end());
}

std::vector<float> render(double seconds, const std::function<double(double)>& f) {
    std::vector<float> out(samplesFor(seconds));
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(f(static_cast<double>(i) / kRate));
    return out;
}

// An idling four-cylinder engine: 40 firings per second at pitch 1.0. Every component repeats a whole
// number of times in the one-second loop, so the loop has no seam at any playback rate.
Sound engine() {
    const double loop = 1.0;
    const double firing = 40.0;
    Random rnd(7);
    // Periodic "noise": random-phase partials on whole hertz, shaped like exhaust rumble.
    std::vector<std::pair<double, double>> noise;  // frequency, phase
    for (int hz = 60; hz < 2400; hz += 3) noise.emplace_back(hz, rnd.uniform() * 2 * kPi);
    const double cylinderGain[4] = {1.0, 0.86, 0.95, 0.8};
    Sound s;
    s.samples = render(loop, [&](double t) {
        double cyclePos = std::fmod(t * firing, 1.0);
        int cylinder = static_cast<int>(std::fmod(t * firing, 4.0));
        double pulse = cylinderGain[cylinder] * std::exp(-cyclePos * 5.5);
        double tone = 0.0;
        for (int k = 1; k <= 12; ++k) tone += std::sin(2 * kPi * firing * k * t + k * 0.7) / std::pow(k, 0.9);
        double rumble = 0.0;
        for (auto& [hz, phase] : noise) rumble += std::sin(2 * kPi * hz * t + phase) / std::sqrt(hz);
        double sub = std::sin(2 * kPi * firing * 0.5 * t);  // half-order shake, 20 Hz: still whole per loop
        return (0.55 * tone + 0.9 * rumble * (0.35 + pulse)) * (0.6 + 0.4 * pulse) + 0.25 * sub;
    });
    normalize(s.samples, 0.8f);
    startAtQuietZeroCrossing(s.samples);
    return s;
}

Sound coin() {
    Sound s;
    s.samples = render(0.22, [](double t) {
        double hz = t < 0.06 ? midiToHz(83) : midiToHz(88);
        double local = t < 0.06 ? t : t - 0.06;
        return softSquare(hz * t, hz) * envelope(local, 0.003, t < 0.06 ? 0.2 : 0.06);
    });
    normalize(s.samples, 0.6f);
    softEdges(s.samples);
    return s;
}

Sound click() {
    Random rnd(3);
    LowPass lp(4500);
    Sound s;
    s.samples = render(0.05, [&](double t) {
        double tick = std::sin(2 * kPi * 1800 * t) * envelope(t, 0.0005, 0.008);
        double noise = lp(rnd.signedUnit()) * envelope(t, 0.0005, 0.004);
        return tick + 1.5 * noise;
    });
    normalize(s.samples, 0.55f);
    softEdges(s.samples, 0.001);
    return s;
}

Sound star() {
    const double notes[] = {84, 88, 91, 96, 100};
    Sound s;
    s.samples = render(0.9, [&](double t) {
        double v = 0.0;
        for (int i = 0; i < 5; ++i) v += bell(t - i * 0.055, midiToHz(notes[i]), 0.25) * (1.0 - i * 0.1);
        return v;
    });
    normalize(s.samples, 0.55f);
    softEdges(s.samples);
    return s;
}

Sound clockPick() {
    Random rnd(11);
    LowPass lp(3000);
    Sound s;
    s.samples = render(0.5, [&](double t) {
        auto wood = [&](double tt, double hz) {
            return tt < 0 ? 0.0 : std::sin(2 * kPi * hz * tt) * envelope(tt, 0.0008, 0.018);
        };
        double tick = wood(t, 1250) + wood(t - 0.11, 950);
        double noise = lp(rnd.signedUnit()) * (envelope(t, 0.0005, 0.006) + envelope(t - 0.11, 0.0005, 0.006));
        return tick + noise + 0.6 * bell(t - 0.2, midiToHz(91), 0.12);
    });
    normalize(s.samples, 0.6f);
    softEdges(s.samples);
    return s;
}

Sound cashIn() {
    Random rnd(5);
    LowPass lp(6000);
    Sound s;
    s.samples = render(0.85, [&](double t) {
        double drawer = lp(rnd.signedUnit()) * envelope(t, 0.002, 0.05) * 0.8;
        double ding = bell(t - 0.07, midiToHz(93), 0.3) + 0.7 * bell(t - 0.07, midiToHz(100), 0.25);
        double coins = 0.0;
        for (int i = 0; i < 4; ++i) coins += 0.25 * bell(t - 0.2 - i * 0.07, midiToHz(103 + (i % 2) * 2), 0.05);
        return drawer + ding + coins;
    });
    normalize(s.samples, 0.6f);
    softEdges(s.samples);
    return s;
}

Sound achievement() {
    const double notes[] = {72, 76, 79, 84};
    const double starts[] = {0.0, 0.11, 0.22, 0.33};
    Sound s;
    s.samples = render(1.3, [&](double t) {
        double v = 0.0;
        for (int i = 0; i < 4; ++i) {
            double tt = t - starts[i];
            if (tt < 0) continue;
            double hz = midiToHz(notes[i]);
            double len = i == 3 ? 0.6 : 0.1;
            double e = tt < len ? envelope(tt, 0.01, 2.0) : envelope(tt, 0.01, 2.0) * std::exp(-(tt - len) / 0.12);
            v += e * (softSquare(hz * tt, hz) * 0.5 + std::sin(2 * kPi * hz * 0.5 * tt) * 0.4);
        }
        return v;
    });
    normalize(s.samples, 0.6f);
    softEdges(s.samples);
    return s;
}

Sound explosion() {
    Random rnd(13);
    LowPass lp(2000), lp2(400);
    Sound s;
    s.samples = render(1.8, [&](double t) {
        lp.setCutoff(200.0 + 3000.0 * std::exp(-t * 4.0));
        double n = rnd.signedUnit();
        double body = lp(n) * envelope(t, 0.004, 0.45);
        double thump = std::sin(2 * kPi * (55.0 - 25.0 * std::min(t, 0.5)) * t) * envelope(t, 0.003, 0.25);
        double crackle = (rnd.uniform() < 0.002 * std::exp(-t * 2.0) ? rnd.signedUnit() : 0.0);
        return 1.6 * body + 1.1 * thump + lp2(crackle) * 8.0;
    });
    normalize(s.samples, 0.85f);
    softEdges(s.samples);
    return s;
}

// The logo sound: a soft rising whoosh that lands on a bright chord.
Sound splash() {
    Random rnd(17);
    LowPass lp(800);
    Sound s;
    s.samples = render(1.8, [&](double t) {
        lp.setCutoff(300.0 + 5000.0 * std::min(t / 0.6, 1.0));
        double whoosh = lp(rnd.signedUnit()) * (t < 0.6 ? t / 0.6 : std::exp(-(t - 0.6) / 0.08));
        double chord = 0.0;
        for (double note : {72.0, 76.0, 79.0, 84.0}) chord += bell(t - 0.6, midiToHz(note), 0.5);
        return 0.8 * whoosh + 0.5 * chord;
    });
    normalize(s.samples, 0.65f);
    softEdges(s.samples);
    return s;
}

// 32 s of upbeat driving music at 120 beats per minute: 16 bars of I-V-vi-IV in C with bass, chords,
// a lead and drums. Rendered with its tails wrapped around to the start, so the loop point is silent of seams.
Sound music() {
    const double bpm = 120.0, beat = 60.0 / bpm, bar = 4 * beat;
    const int bars = 16;
    const double length = bars * bar;  // 32 s
    const size_t n = samplesFor(length);
    const size_t tail = samplesFor(2.0);
    std::vector<double> left(n + tail, 0.0), right(n + tail, 0.0);
    auto add = [&](double start, double seconds, double pan, const std::function<double(double)>& voice) {
        size_t from = samplesFor(start), count = samplesFor(seconds);
        double gl = std::cos((pan + 1) * kPi / 4), gr = std::sin((pan + 1) * kPi / 4);
        for (size_t i = 0; i < count && from + i < left.size(); ++i) {
            double v = voice(static_cast<double>(i) / kRate);
            left[from + i] += v * gl;
            right[from + i] += v * gr;
        }
    };

    // Chords: C, G, Am, F (root MIDI notes), each a bar.
    const int roots[4] = {48, 43, 45, 41};
    const int thirds[4] = {4, 4, 3, 4};
    // Lead phrase over four bars (beat offsets and MIDI notes), varied in the second half.
    struct Note {
        double at, len;
        int midi;
    };
    const Note phraseA[] = {{0, 1, 76},     {1, 0.5, 79},  {1.5, 0.5, 81},  {2, 1.5, 79}, {4, 1, 74},     {5, 0.5, 76},
                            {5.5, 0.5, 79}, {6, 1.5, 74},  {8, 1, 72},      {9, 0.5, 76}, {9.5, 0.5, 79}, {10, 1.5, 84},
                            {12, 1, 81},    {13, 0.5, 79}, {13.5, 0.5, 77}, {14, 2, 76}};
    const Note phraseB[] = {{0, 0.5, 84}, {0.5, 0.5, 83}, {1, 1, 79},  {2, 1, 76},  {3, 1, 79},
                            {4, 1.5, 83}, {5.5, 0.5, 81}, {6, 2, 79},  {8, 1, 76},  {9, 1, 79},
                            {10, 1, 81},  {11, 1, 84},    {12, 1, 81}, {13, 1, 79}, {14, 2, 72}};

    for (int b = 0; b < bars; ++b) {
        int chord = b % 4;
        double t0 = b * bar;
        int root = roots[chord];
        // Bass: root on each beat, the fifth on the off-beats of beats 2 and 4.
        for (int k = 0; k < 8; ++k) {
            int midi = (k == 3 || k == 7) ? root + 7 : root;
            double hz = midiToHz(midi - 12 + 12);
            add(t0 + k * beat / 2, beat / 2, 0.0, [hz](double t) {
                return 0.32 * (std::sin(2 * kPi * hz * t) + 0.3 * std::sin(4 * kPi * hz * t)) *
                       envelope(t, 0.005, 0.18) * (t < 0.24 ? 1.0 : std::max(0.0, 1.0 - (t - 0.24) / 0.01));
            });
        }
        // Chords: off-beat stabs, spread left and right.
        int chordNotes[3] = {root + 12, root + 12 + thirds[chord], root + 19};
        for (int k = 0; k < 4; ++k) {
            for (int i = 0; i < 3; ++i) {
                double hz = midiToHz(chordNotes[i]);
                add(t0 + k * beat + beat / 2, 0.45, (i - 1) * 0.5,
                    [hz](double t) { return 0.07 * softSquare(hz * t, hz) * envelope(t, 0.004, 0.09); });
            }
        }
        // Drums: kick on 1 and 3, snare on 2 and 4, hats on every eighth.
        for (int k = 0; k < 4; ++k) {
            double tb = t0 + k * beat;
            if (k % 2 == 0)
                add(tb, 0.3, 0.0, [](double t) {
                    return 0.55 * std::sin(2 * kPi * (50.0 + 90.0 * std::exp(-t * 30.0)) * t) *
                           envelope(t, 0.002, 0.09);
                });
            else {
                add(tb, 0.25, 0.1, [r = Random(static_cast<uint64_t>(b * 4 + k) + 100)](double t) mutable {
                    return 0.22 * r.signedUnit() * envelope(t, 0.001, 0.06) +
                           0.15 * std::sin(2 * kPi * 190 * t) * envelope(t, 0.001, 0.05);
                });
            }
            for (int h = 0; h < 2; ++h) {
                add(tb + h * beat / 2, 0.06, -0.3,
                    [r = Random(static_cast<uint64_t>(b * 8 + k * 2 + h) + 1000), prev = 0.0](double t) mutable {
                        double x = r.signedUnit();
                        double high = x - prev;  // crude high-pass
                        prev = x;
                        return 0.06 * high * envelope(t, 0.0005, 0.015);
                    });
            }
        }
    }
    // Lead over bars 4..15 (the first four bars are the intro groove).
    for (int section = 1; section < 4; ++section) {
        const Note* phrase = section == 2 ? phraseB : phraseA;
        size_t count = section == 2 ? std::size(phraseB) : std::size(phraseA);
        double start = section * 4 * bar;
        for (size_t i = 0; i < count; ++i) {
            double hz = midiToHz(phrase[i].midi);
            double len = phrase[i].len * beat;
            add(start + phrase[i].at * beat, len + 0.3, 0.15, [hz, len](double t) {
                double vib = 1.0 + 0.004 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.2);
                double e = envelope(t, 0.01, 1.5) * (t < len ? 1.0 : std::exp(-(t - len) / 0.06));
                return 0.13 * e * (std::sin(2 * kPi * hz * vib * t) + 0.35 * softSquare(hz * vib * t, hz));
            });
        }
    }
    // Wrap the tails that ran past the end onto the start: the loop point becomes seamless.
    for (size_t i = 0; i < tail; ++i) {
        left[i] += left[n + i];
        right[i] += right[n + i];
    }
    Sound s;
    s.channels = 2;
    s.samples.resize(n * 2);
    double peak = 0.0;
    for (size_t i = 0; i < n; ++i) peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    double g = peak > 0 ? 0.8 / peak : 1.0;
    for (size_t i = 0; i < n; ++i) {
        s.samples[2 * i] = static_cast<float>(left[i] * g);
        s.samples[2 * i + 1] = static_cast<float>(right[i] * g);
    }
    return s;
}

}  // namespace

bool synthesize(const std::string& name, Sound& out) {
    if (name == "engine") out = engine();
    else if (name == "coin") out = coin();
    else if (name == "click") out = click();
    else if (name == "star") out = star();
    else if (name == "clock_pick") out = clockPick();
    else if (name == "cash_in") out = cashIn();
    else if (name == "achievement") out = achievement();
    else if (name == "explosion") out = explosion();
    else if (name == "splash") out = splash();
    else if (name == "music") out = music();
    else return false;
    return true;
}

}  // namespace soundgen
