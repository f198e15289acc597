#pragma once
// A silent backend, used headless and when no sound device opens. Given a log (tests), it records every
// call into it; the log is shared so that a test can still read it after the engine (and with it this
// backend) has ended. Without one it records nothing: a game that runs for hours sets the engine pitch
// every frame, and a log nobody reads would grow without end. A log is bounded too: past kMaxCalls the
// oldest quarter is dropped, so a long soak that keeps a log stays within a few megabytes.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct AudioCall {
    enum class Op {
        PreloadEffect,
        UnloadEffect,
        PlayEffect,
        SetEffectPitch,
        PauseEffect,
        ResumeEffect,
        StopEffect,
        PauseAllEffects,
        ResumeAllEffects,
        StopAllEffects,
        SetEffectsVolume,
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume,
        End,
    };
    Op op;
    std::string file;
    EffectId id = kNoEffect;
    EffectParams params;  // PlayEffect; pitch also for SetEffectPitch; loop also for PlayMusic
    float volume = 0.f;   // SetEffectsVolume, SetMusicVolume
};

using AudioCallLog = std::vector<AudioCall>;

class NullAudioBackend final : public AudioBackend {
public:
    static constexpr size_t kMaxCalls = 1 << 16;

    explicit NullAudioBackend(std::shared_ptr<AudioCallLog> log = nullptr);
    ~NullAudioBackend() override;

    const std::shared_ptr<AudioCallLog>& log() const { return log_; }

    const char* name() const override { return "null"; }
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
    // Nothing is ever heard, so a looping effect plays until stopped and a one-shot ends at once.
    bool isEffectPlaying(EffectId id) const override;

    bool preloadMusic(const std::string& file) override;
    bool playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override;

private:
    AudioCall& record(AudioCall::Op op, EffectId id = kNoEffect, std::string file = {});

    struct Effect {
        bool loop = false;
        bool paused = false;
    };
    std::shared_ptr<AudioCallLog> log_;
    AudioCall unrecorded_{};  // what record() hands back when there is no log
    std::map<EffectId, Effect> effects_;
    EffectId nextId_ = 1;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
};

}  // namespace engine
