#pragma once
// What every sound output offers the AudioEngine. Backends receive values the engine has already
// clamped; they never see an out-of-range pitch, pan or gain.

#include <cstdint>
#include <string>

namespace engine {

using EffectId = uint32_t;
inline constexpr EffectId kNoEffect = 0;  // returned when an effect could not be started

struct EffectParams {
    bool loop = false;
    float pitch = 1.f;  // playback rate
    float pan = 0.f;    // -1 left .. +1 right
    float gain = 1.f;   // multiplied by the effects volume
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;

    virtual bool preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    virtual EffectId playEffect(const std::string& file, const EffectParams& params) = 0;
    virtual void setEffectPitch(EffectId id, float pitch) = 0;
    virtual void pauseEffect(EffectId id) = 0;
    virtual void resumeEffect(EffectId id) = 0;
    virtual void stopEffect(EffectId id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual bool isEffectPlaying(EffectId id) const = 0;

    virtual bool preloadMusic(const std::string& file) = 0;
    virtual bool playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual bool isMusicPlaying() const = 0;
};

}  // namespace engine
