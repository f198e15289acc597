#pragma once
// Engine-internal, no guarantee: only the engine's own sources and its tests include this, and it may
// change or go at any time. Game and host code use the room's public headers.
#ifndef RF_ENGINE_INTERNALS
#error "engine-internal header: include the room's public headers instead"
#endif
// How backends that need the bytes of a sound file get them. The default resolves names the way every
// other asset is resolved.

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/internal/VorbisStream.h"

namespace engine {

// Null when the file cannot be found or read. readAudioFile looks names up through FileUtils.
using AudioFileReader = std::function<std::shared_ptr<const AudioBytes>(const std::string& file)>;

std::shared_ptr<const AudioBytes> readAudioFile(const std::string& file);

}  // namespace engine
