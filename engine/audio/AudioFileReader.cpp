/*
 * Reads a sound file's bytes through FileUtils and moves them into a shared, read-only buffer,
 * avoiding a copy.
 */
#include "engine/audio/internal/AudioFileReader.h"

#include "engine/io/FileUtils.h"

namespace engine {

std::shared_ptr<const AudioBytes> readAudioFile(const std::string& file) {
    auto data = FileUtils::getInstance().getDataFromFile(file);
    if (!data) return nullptr;
    return std::make_shared<const AudioBytes>(std::move(*data));
}

}  // namespace engine
