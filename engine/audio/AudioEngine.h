#pragma once
// The game's one way to make sound. The shared engine opens OpenAL on first use and falls back to the
// silent NullAudioBackend when no device opens; a host or a test may choose the backend
// first with setBackendFactory. Engine thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioEngine {
public:
    using BackendFactory = std::function<std::unique_ptr<AudioBackend>()>;

    explicit AudioEngine(std::unique_ptr<AudioBackend> backend);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    static AudioEngine& shared();
    static bool hasShared();
    // Stops every sound, closes the device and drops the shared engine; the next shared() starts anew.
    static void end();
    // Used by the next shared() that has to create the engine; an empty factory restores the default.
    static void setBackendFactory(BackendFactory factory);
    // OpenAL when a device opens, else the null backend.
    static std::unique_ptr<AudioBackend> openDefaultBackend();

    AudioBackend& backend() { return *backend_; }
    const char* backendName() const { return backend_->name(); }

    // pitch is the playback rate (1 = as recorded), pan -1..1, gain 0..1; kNoEffect when nothing plays.
    EffectId playEffect(const std::string& file, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f);
    void setEffectPitch(EffectId id, float pitch);
    void pauseEffect(EffectId id);
    void resumeEffect(EffectId id);
    void stopEffect(EffectId id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    bool preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    bool isEffectPlaying(EffectId id) const;
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }

    bool preloadMusic(const std::string& file);
    bool playMusic(const std::string& file, bool loop = true);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const;
    void setMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }

    static constexpr float kMinPitch = 0.25f;
    static constexpr float kMaxPitch = 4.f;

private:
    std::unique_ptr<AudioBackend> backend_;
    float effectsVolume_ = 1.f;
    float musicVolume_ = 1.f;
};

}  // namespace engine
