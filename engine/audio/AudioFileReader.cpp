#include "engine/audio/AudioFileReader.h"

#include <fstream>
#include <iterator>

namespace engine {

std::shared_ptr<const AudioBytes> readAudioFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    auto bytes = std::make_shared<AudioBytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return nullptr;
    return bytes;
}

}  // namespace engine
