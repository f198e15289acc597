#pragma once
// Makes small Ogg Vorbis files at test time, so the tests need no binary fixtures.

#include <string>
#include <vector>

namespace rftest {

std::vector<unsigned char> encodeOggTone(int channels, int sampleRate, double seconds, double hz);
void writeOggTone(const std::string& path, int channels, int sampleRate, double seconds, double hz);

}  // namespace rftest
