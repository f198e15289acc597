/*
 * Plays short effects from fully decoded OpenAL buffers and hands music to a separate streaming
 * player, both fed by the same file reader. An effect goes from file name to cached buffer, then
 * onto a slot chosen by pool_, and the id handed back finds that slot again for later control. A
 * slot number indexes pool_ and voices_ alike, so playEffect and stopSlot update both together.
 * The OpenAL context opened first has to outlive the music player, the sources and the buffers.
 */
#include "engine/audio/internal/OpenAlBackend.h"

#include <cmath>
#include <utility>

namespace engine {

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(AudioFileReader reader, size_t voices, std::string* error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (error) *error = "no audio output device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // On failure the context goes before the device, because OpenAL will not close a device that
    // still has contexts.
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "cannot create an audio context";
        return nullptr;
    }
    // From here the backend owns device and context and its destructor releases them. Plain new is
    // used because make_unique cannot reach the private constructor.
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context, std::move(reader), voices));
}

OpenAlBackend::OpenAlBackend(ALCdevice* device, ALCcontext* context, AudioFileReader reader, size_t voices)
    : device_(device), context_(context), reader_(std::move(reader)), pool_(voices), voices_(voices) {
    for (Voice& voice : voices_) alGenSources(1, &voice.source);
    // Created in the body, after the context is current, because the music player makes its own
    // source and starts its thread at once.
    music_ = std::make_unique<OpenAlMusic>();
}

OpenAlBackend::~OpenAlBackend() {
    // The music player goes first: its destructor joins the worker thread, which must not touch
    // OpenAL once the context is torn down. Sources then go before buffers, since an attached
    // buffer cannot be deleted.
    music_.reset();
    for (Voice& voice : voices_) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
    for (auto& [file, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

std::string OpenAlBackend::deviceName() const {
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

// Returns the cached buffer for a file, decoding it on first use in the caller's thread; 0, which
// OpenAL does not use as a buffer name, means failure. Failures are not cached, so a later call
// reads the file again.
ALuint OpenAlBackend::bufferFor(const std::string& file) {
    if (auto it = buffers_.find(file); it != buffers_.end()) return it->second;
    auto pcm = VorbisStream::decodeAll(reader_(file));
    if (!pcm) return 0;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes: one second of 44100 Hz stereo is 88200 samples, so 176400 bytes.
    alBufferData(buffer, pcm->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm->samples.data(),
                 static_cast<ALsizei>(pcm->samples.size() * sizeof(int16_t)), pcm->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.emplace(file, buffer);
    return buffer;
}

bool OpenAlBackend::preloadEffect(const std::string& file) { return bufferFor(file) != 0; }

void OpenAlBackend::unloadEffect(const std::string& file) {
    auto it = buffers_.find(file);
    if (it == buffers_.end()) return;
    // OpenAL refuses to delete a buffer that a source still holds.
    for (size_t slot = 0; slot < voices_.size(); ++slot) {
        // A slot stays busy after its sound ends by itself, until it is stopped or reused, so this
        // also detaches the buffer from finished voices.
        if (pool_.busy(slot) && voices_[slot].buffer == it->second) stopSlot(slot);
    }
    alDeleteBuffers(1, &it->second);
    buffers_.erase(it);
}

ALint OpenAlBackend::stateOf(size_t slot) const {
    // A failed query leaves this value alone, so such a voice counts as finished and can be
    // reused.
    ALint state = AL_STOPPED;
    alGetSourcei(voices_[slot].source, AL_SOURCE_STATE, &state);
    return state;
}

// Frees a slot in both voices_ and pool_, after which the old id no longer finds anything. The
// source is stopped first because OpenAL rejects a buffer change on a playing or paused source.
void OpenAlBackend::stopSlot(size_t slot) {
    alSourceStop(voices_[slot].source);
    alSourcei(voices_[slot].source, AL_BUFFER, 0);
    voices_[slot].buffer = 0;
    pool_.release(slot);
}

EffectId OpenAlBackend::playEffect(const std::string& file, const EffectParams& params) {
    const ALuint buffer = bufferFor(file);
    if (buffer == 0) return kNoEffect;
    auto slot = pool_.choose([this](size_t i) { return stateOf(i) == AL_STOPPED; });
    if (!slot) return kNoEffect;  // every voice holds a loop
    // The chosen slot may hold a finished sound or the oldest one-shot still playing. Either way
    // its old id is retired before the source gets a new buffer.
    if (pool_.busy(*slot)) stopSlot(*slot);
    Voice& voice = voices_[*slot];
    voice.buffer = buffer;
    // The effect's own gain is kept without the master volume, so setEffectsVolume can rescale it
    // later: 0.5 at volume 0.4 plays at 0.2, and raising the volume to 0.8 gives 0.4.
    voice.gain = params.gain;
    const ALuint src = voice.source;
    alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(src, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    alSourcef(src, AL_PITCH, params.pitch);
    alSourcef(src, AL_GAIN, params.gain * effectsVolume_);
    // Pan as a position on a unit half-circle in front of the listener keeps the loudness constant.
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    // Pan must lie in [-1, 1] or the root is taken of a negative number. A pan of 0.6 gives x =
    // 0.6 and z = -0.8, which is at distance 1.
    alSource3f(src, AL_POSITION, params.pan, 0.f, -std::sqrt(1.f - params.pan * params.pan));
    alSourcePlay(src);
    return pool_.assign(*slot, params.loop);
}

void OpenAlBackend::setEffectPitch(EffectId id, float pitch) {
    if (auto slot = pool_.find(id)) alSourcef(voices_[*slot].source, AL_PITCH, pitch);
}

void OpenAlBackend::pauseEffect(EffectId id) {
    if (auto slot = pool_.find(id); slot && stateOf(*slot) == AL_PLAYING) alSourcePause(voices_[*slot].source);
}

void OpenAlBackend::resumeEffect(EffectId id) {
    // The paused check matters: alSourcePlay on a finished source would start the sound again from
    // the beginning.
    if (auto slot = pool_.find(id); slot && stateOf(*slot) == AL_PAUSED) alSourcePlay(voices_[*slot].source);
}

void OpenAlBackend::stopEffect(EffectId id) {
    if (auto slot = pool_.find(id)) stopSlot(*slot);
}

void OpenAlBackend::pauseAllEffects() {
    for (size_t slot = 0; slot < voices_.size(); ++slot) {
        if (pool_.busy(slot) && stateOf(slot) == AL_PLAYING) alSourcePause(voices_[slot].source);
    }
}

// Wakes each paused voice, including those paused one at a time through pauseEffect.
void OpenAlBackend::resumeAllEffects() {
    for (size_t slot = 0; slot < voices_.size(); ++slot) {
        if (pool_.busy(slot) && stateOf(slot) == AL_PAUSED) alSourcePlay(voices_[slot].source);
    }
}

void OpenAlBackend::stopAllEffects() {
    for (size_t slot = 0; slot < voices_.size(); ++slot) {
        if (pool_.busy(slot)) stopSlot(slot);
    }
}

void OpenAlBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    for (size_t slot = 0; slot < voices_.size(); ++slot) {
        // Free slots are skipped because playEffect applies effectsVolume_ when it next uses them.
        if (pool_.busy(slot)) alSourcef(voices_[slot].source, AL_GAIN, voices_[slot].gain * volume);
    }
}

bool OpenAlBackend::isEffectPlaying(EffectId id) const {
    auto slot = pool_.find(id);
    return slot && stateOf(*slot) == AL_PLAYING;
}

std::shared_ptr<const AudioBytes> OpenAlBackend::musicBytes(const std::string& file) {
    if (auto it = musicFiles_.find(file); it != musicFiles_.end()) return it->second;
    auto bytes = reader_(file);
    // The stream opened here only proves that the bytes decode and is dropped at once; OpenAlMusic
    // opens its own over the same shared bytes.
    if (!bytes || !VorbisStream::open(bytes)) return nullptr;
    // Music is kept compressed; only the playing stretch is ever decoded.
    musicFiles_.emplace(file, bytes);
    return bytes;
}

bool OpenAlBackend::preloadMusic(const std::string& file) { return musicBytes(file) != nullptr; }

bool OpenAlBackend::playMusic(const std::string& file, bool loop) {
    auto bytes = musicBytes(file);
    if (!bytes) {
        // A file that cannot be used silences the current track too, matching what
        // OpenAlMusic::play does when it fails.
        music_->stop();
        return false;
    }
    return music_->play(std::move(bytes), loop);
}

void OpenAlBackend::stopMusic() { music_->stop(); }
void OpenAlBackend::pauseMusic() { music_->pause(); }
void OpenAlBackend::resumeMusic() { music_->resume(); }
void OpenAlBackend::setMusicVolume(float volume) { music_->setVolume(volume); }
bool OpenAlBackend::isMusicPlaying() const { return music_->isPlaying(); }

}  // namespace engine
