#pragma once
// Encodes float PCM (interleaved, -1..1) into an Ogg Vorbis file. Same input, same bytes.
#include <string>
#include <vector>

namespace soundgen {

// Returns an error text, empty on success.
std::string writeOggVorbis(const std::string& path, const std::vector<float>& interleaved, int channels, int sampleRate,
                           float quality);

}  // namespace soundgen
