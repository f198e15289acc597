#pragma once
// The game's sounds, synthesized from code. Every generator is deterministic.
#include <string>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 44100;

struct Sound {
    std::vector<float> samples;  // interleaved
    int channels = 1;
};

// Names: engine, coin, click, star, clock_pick, cash_in, achievement, explosion, splash, music.
// Returns false for an unknown name.
bool synthesize(const std::string& name, Sound& out);

}  // namespace soundgen
