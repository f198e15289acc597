/*
 * Stands in for a sound device without making a sound, keeping just enough state to answer whether
 * something is playing. Calls that would change the sound go through record(), into the shared log
 * or a scratch entry, and then update the looping effects or the music flags. Preloading and
 * playing succeed for any name, as no file is opened.
 */
#include "engine/audio/NullAudioBackend.h"

#include <utility>

namespace engine {

NullAudioBackend::NullAudioBackend(std::shared_ptr<AudioCallLog> log) : log_(std::move(log)) {}

NullAudioBackend::~NullAudioBackend() { record(AudioCall::Op::End); }

// Returns the new entry so that the caller can fill in the fields its op uses, such as params or
// volume. Use the reference at once: the next record() may move or erase the log's elements.
AudioCall& NullAudioBackend::record(AudioCall::Op op, EffectId id, std::string file) {
    AudioCall call{op, std::move(file), id, {}, 0.f};
    if (!log_) {
        // Reuses one member, so memory does not grow and callers can write to the result without
        // asking whether a log exists.
        unrecorded_ = std::move(call);
        return unrecorded_;
    }
    // At 65536 entries the oldest 16384 go together, leaving 49152, so the costly shift of the
    // vector comes once in 16384 calls rather than on each.
    if (log_->size() >= kMaxCalls) log_->erase(log_->begin(), log_->begin() + kMaxCalls / 4);
    return log_->emplace_back(std::move(call));
}

bool NullAudioBackend::preloadEffect(const std::string& file) {
    record(AudioCall::Op::PreloadEffect, kNoEffect, file);
    return true;
}

void NullAudioBackend::unloadEffect(const std::string& file) { record(AudioCall::Op::UnloadEffect, kNoEffect, file); }

EffectId NullAudioBackend::playEffect(const std::string& file, const EffectParams& params) {
    // Ids start at 1 because 0 is kNoEffect. One-shots use up an id too, though only loops are
    // kept in effects_.
    const EffectId id = nextId_++;
    record(AudioCall::Op::PlayEffect, id, file).params = params;
    if (params.loop) effects_[id] = Effect{true, false};
    return id;
}

void NullAudioBackend::setEffectPitch(EffectId id, float pitch) {
    record(AudioCall::Op::SetEffectPitch, id).params.pitch = pitch;
}

void NullAudioBackend::pauseEffect(EffectId id) {
    record(AudioCall::Op::PauseEffect, id);
    // An id that was stopped, or belongs to a one-shot, is logged but changes nothing.
    if (auto it = effects_.find(id); it != effects_.end()) it->second.paused = true;
}

void NullAudioBackend::resumeEffect(EffectId id) {
    record(AudioCall::Op::ResumeEffect, id);
    if (auto it = effects_.find(id); it != effects_.end()) it->second.paused = false;
}

void NullAudioBackend::stopEffect(EffectId id) {
    record(AudioCall::Op::StopEffect, id);
    effects_.erase(id);
}

void NullAudioBackend::pauseAllEffects() {
    record(AudioCall::Op::PauseAllEffects);
    for (auto& [id, effect] : effects_) effect.paused = true;
}

// There is one paused flag per effect, so this also resumes effects that were paused one by one.
void NullAudioBackend::resumeAllEffects() {
    record(AudioCall::Op::ResumeAllEffects);
    for (auto& [id, effect] : effects_) effect.paused = false;
}

void NullAudioBackend::stopAllEffects() {
    record(AudioCall::Op::StopAllEffects);
    // nextId_ carries on from where it was, so an old id does not come to mean a newer effect.
    effects_.clear();
}

void NullAudioBackend::setEffectsVolume(float volume) { record(AudioCall::Op::SetEffectsVolume).volume = volume; }

bool NullAudioBackend::isEffectPlaying(EffectId id) const {
    auto it = effects_.find(id);
    return it != effects_.end() && !it->second.paused;
}

bool NullAudioBackend::preloadMusic(const std::string& file) {
    record(AudioCall::Op::PreloadMusic, kNoEffect, file);
    return true;
}

bool NullAudioBackend::playMusic(const std::string& file, bool loop) {
    record(AudioCall::Op::PlayMusic, kNoEffect, file).params.loop = loop;
    // A track that does not loop has, in silence, already finished.
    musicPlaying_ = loop;
    musicPaused_ = false;
    return true;
}

void NullAudioBackend::stopMusic() {
    record(AudioCall::Op::StopMusic);
    musicPlaying_ = false;
    musicPaused_ = false;
}

void NullAudioBackend::pauseMusic() {
    record(AudioCall::Op::PauseMusic);
    // Pausing while no track plays leaves the flag clear.
    if (musicPlaying_) musicPaused_ = true;
}

// Only lifts a pause; after stopMusic() it does not start the track again.
void NullAudioBackend::resumeMusic() {
    record(AudioCall::Op::ResumeMusic);
    musicPaused_ = false;
}

void NullAudioBackend::setMusicVolume(float volume) { record(AudioCall::Op::SetMusicVolume).volume = volume; }

bool NullAudioBackend::isMusicPlaying() const { return musicPlaying_ && !musicPaused_; }

}  // namespace engine
