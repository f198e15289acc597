/*
 * Passes sound requests on to one AudioBackend, limiting pitch, pan, gain and volume on the way.
 * The shared engine sits in a function-local slot: shared() fills it on demand, from the installed
 * factory or else the default backend, and end() empties it. The factory has a slot of its own
 * that end() leaves alone, so the next engine uses it again.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/internal/AudioFileReader.h"
#include "engine/audio/internal/OpenAlBackend.h"

namespace engine {

namespace {

// Returns the slot itself by reference, so callers can test, fill and reset it. As a
// function-local static it is ready on first use, whatever the order of other static
// initialisation.
std::unique_ptr<AudioEngine>& sharedSlot() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

AudioEngine::BackendFactory& factorySlot() {
    static AudioEngine::BackendFactory factory;
    return factory;
}

// NaN would pass every comparison and reach the device; treat it as the neutral value.
float clampOr(float value, float lo, float hi, float fallback) {
    if (std::isnan(value)) return fallback;
    return std::clamp(value, lo, hi);
}

}  // namespace

// A factory may return null; replacing it here means backend_ can be used unchecked in every other
// method.
AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

// backend_ is destroyed only after this body, so it is still there to take the two stop calls.
AudioEngine::~AudioEngine() {
    backend_->stopAllEffects();
    backend_->stopMusic();
}

AudioEngine& AudioEngine::shared() {
    auto& engine = sharedSlot();
    if (!engine) {
        // The factory is consulted only when the slot is empty, so one set while an engine exists
        // waits until after end().
        auto& factory = factorySlot();
        engine = std::make_unique<AudioEngine>(factory ? factory() : openDefaultBackend());
    }
    return *engine;
}

// Looks without creating, so asking does not open a sound device.
bool AudioEngine::hasShared() { return sharedSlot() != nullptr; }

void AudioEngine::end() { sharedSlot().reset(); }

void AudioEngine::setBackendFactory(BackendFactory factory) { factorySlot() = std::move(factory); }

std::unique_ptr<AudioBackend> AudioEngine::openDefaultBackend() {
    // Hands over readAudioFile so that OpenAL gets its bytes through the same lookup as other
    // assets.
    if (auto openal = OpenAlBackend::open(&readAudioFile)) return openal;
    return std::make_unique<NullAudioBackend>();
}

EffectId AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    EffectParams params;
    params.loop = loop;
    // A pitch of 9 becomes 4, 0 becomes 0.25, and NaN becomes 1, the recorded rate.
    params.pitch = clampOr(pitch, kMinPitch, kMaxPitch, 1.f);
    params.pan = clampOr(pan, -1.f, 1.f, 0.f);
    params.gain = clampOr(gain, 0.f, 1.f, 1.f);
    return backend_->playEffect(file, params);
}

void AudioEngine::setEffectPitch(EffectId id, float pitch) {
    backend_->setEffectPitch(id, clampOr(pitch, kMinPitch, kMaxPitch, 1.f));
}

void AudioEngine::pauseEffect(EffectId id) { backend_->pauseEffect(id); }
void AudioEngine::resumeEffect(EffectId id) { backend_->resumeEffect(id); }
void AudioEngine::stopEffect(EffectId id) { backend_->stopEffect(id); }
void AudioEngine::pauseAllEffects() { backend_->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { backend_->resumeAllEffects(); }
void AudioEngine::stopAllEffects() { backend_->stopAllEffects(); }
bool AudioEngine::preloadEffect(const std::string& file) { return backend_->preloadEffect(file); }
void AudioEngine::unloadEffect(const std::string& file) { backend_->unloadEffect(file); }
bool AudioEngine::isEffectPlaying(EffectId id) const { return backend_->isEffectPlaying(id); }

// Stores the clamped value as well as sending it, so effectsVolume() matches what the backend was
// given: 1.5 reads back as 1.
void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampOr(volume, 0.f, 1.f, 1.f);
    backend_->setEffectsVolume(effectsVolume_);
}

bool AudioEngine::preloadMusic(const std::string& file) { return backend_->preloadMusic(file); }

bool AudioEngine::playMusic(const std::string& file, bool loop) { return backend_->playMusic(file, loop); }

void AudioEngine::stopMusic() { backend_->stopMusic(); }
void AudioEngine::pauseMusic() { backend_->pauseMusic(); }
void AudioEngine::resumeMusic() { backend_->resumeMusic(); }
bool AudioEngine::isMusicPlaying() const { return backend_->isMusicPlaying(); }

void AudioEngine::setMusicVolume(float volume) {
    musicVolume_ = clampOr(volume, 0.f, 1.f, 1.f);
    backend_->setMusicVolume(musicVolume_);
}

}  // namespace engine
