#pragma once
// Engine-internal, no guarantee: only the engine's own sources and its tests include this, and it may
// change or go at any time. Game and host code use the room's public headers.
#ifndef RF_ENGINE_INTERNALS
#error "engine-internal header: include the room's public headers instead"
#endif
// Sound through OpenAL Soft: effects decoded once per file and kept as buffers, played on a bounded pool
// of sources; music streamed by OpenAlMusic.

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/internal/AudioFileReader.h"
#include "engine/audio/internal/OpenAlMusic.h"
#include "engine/audio/internal/VoicePool.h"

namespace engine {

class OpenAlBackend final : public AudioBackend {
public:
    static constexpr size_t kDefaultVoices = 32;

    // Null when no output device opens; error then says why.
    static std::unique_ptr<OpenAlBackend> open(AudioFileReader reader, size_t voices = kDefaultVoices,
                                               std::string* error = nullptr);
    ~OpenAlBackend() override;

    const char* name() const override { return "openal"; }
    std::string deviceName() const;
    size_t cachedEffects() const { return buffers_.size(); }

    bool preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    EffectId playEffect(const std::string& file, const EffectParams& params) override;
    void setEffectPitch(EffectId id, float pitch) override;
    void pauseEffect(EffectId id) override;
    void resumeEffect(EffectId id) override;
    void stopEffect(EffectId id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    bool isEffectPlaying(EffectId id) const override;

    bool preloadMusic(const std::string& file) override;
    bool playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override;

private:
    OpenAlBackend(ALCdevice* device, ALCcontext* context, AudioFileReader reader, size_t voices);

    ALuint bufferFor(const std::string& file);
    std::shared_ptr<const AudioBytes> musicBytes(const std::string& file);
    ALint stateOf(size_t slot) const;
    void stopSlot(size_t slot);

    struct Voice {
        ALuint source = 0;
        ALuint buffer = 0;
        float gain = 1.f;
    };

    ALCdevice* device_;
    ALCcontext* context_;
    AudioFileReader reader_;
    VoicePool pool_;
    std::vector<Voice> voices_;
    std::unordered_map<std::string, ALuint> buffers_;
    std::unordered_map<std::string, std::shared_ptr<const AudioBytes>> musicFiles_;
    float effectsVolume_ = 1.f;
    std::unique_ptr<OpenAlMusic> music_;
};

}  // namespace engine
