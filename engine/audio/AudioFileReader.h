#pragma once
// How backends that need the bytes of a sound file get them. The default resolves names the way every
// other asset is resolved.

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/VorbisStream.h"

namespace engine {

// Null when the file cannot be found or read. readAudioFile looks names up through FileUtils.
using AudioFileReader = std::function<std::shared_ptr<const AudioBytes>(const std::string& file)>;

std::shared_ptr<const AudioBytes> readAudioFile(const std::string& file);

}  // namespace engine
