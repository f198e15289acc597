#pragma once
// Engine-internal, no guarantee: only the engine's own sources and its tests include this, and it may
// change or go at any time. Game and host code use the room's public headers.
#ifndef RF_ENGINE_INTERNALS
#error "engine-internal header: include the room's public headers instead"
#endif
// A fixed number of voices (sound sources) shared by all effects. Choosing a voice for a new effect:
// a free one, else one whose sound has finished, else the oldest one that does not loop. Loops are never
// stolen, so an engine hum survives a burst of coin sounds.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class VoicePool {
public:
    explicit VoicePool(size_t voices);

    size_t size() const { return slots_.size(); }

    // finished(slot) reports whether the sound in that busy slot has ended by itself.
    std::optional<size_t> choose(const std::function<bool(size_t)>& finished) const;
    // Marks the slot busy with a fresh id and returns it.
    EffectId assign(size_t slot, bool loop);
    void release(size_t slot);

    std::optional<size_t> find(EffectId id) const;
    EffectId idAt(size_t slot) const { return slots_[slot].id; }
    bool busy(size_t slot) const { return slots_[slot].id != kNoEffect; }

private:
    struct Slot {
        EffectId id = kNoEffect;
        bool loop = false;
        uint64_t started = 0;
    };
    std::vector<Slot> slots_;
    uint64_t clock_ = 0;
    EffectId nextId_ = 1;
};

}  // namespace engine
