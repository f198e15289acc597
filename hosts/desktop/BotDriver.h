#pragma once
// The drivers a run can be left to, from the same reading a player has of the vehicle (no look at the
// road ahead). Three kinds measure how the game plays:
//   autopilot  a perfect player (AutopilotBrain, acting on the frame it sees): the upper bound;
//   plain      the right pedal held the whole run, the least a player does;
//   human      the autopilot's rules without its look-ahead in the air, acting on what it saw 150-250 ms
//              ago, its thumbs landing a little late and resting on a pedal for a while. Seeded: the same
//              seed and the same run give the same pedals.
// Pure and deterministic, so the host and the benchmarks share it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/desktop/AutopilotBrain.h"

namespace host {

enum class BotKind { Autopilot, Plain, HumanLike };

struct BotChoice {
    BotKind kind = BotKind::Autopilot;
    uint32_t seed = 1;  // the human-like driver's; the others ignore it
};

class BotDriver {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // What the human-like driver sees is this old; a fresh delay within the range is drawn now and then.
    static constexpr double kMinReactionSeconds = 0.15;
    static constexpr double kMaxReactionSeconds = 0.25;
    static constexpr double kReactionRedrawSeconds = 0.5;
    // Once it has decided on another pedal, the thumb lands up to this much later...
    static constexpr double kMaxPedalLagSeconds = 0.08;
    // ...and stays there at least this long.
    static constexpr double kMinHoldSeconds = 0.1;

    explicit BotDriver(BotChoice choice = {});

    // Once a frame (of kFrameSeconds), with what the frame shows: the pedal to hold during it.
    AutopilotPedal drive(const AutopilotReading& reading);
    // Forgets the run: the next drive() is the first of a new one (same seed, same driving).
    void reset();

    BotChoice choice() const { return choice_; }
    static const char* name(BotKind kind);
    static std::optional<BotKind> kindNamed(std::string_view name);

private:
    // A small generator of our own: the same numbers on every library and platform.
    double uniform();  // [0, 1)
    int framesOf(double seconds) const;

    BotChoice choice_;
    uint64_t rng_ = 0;
    long frame_ = 0;
    std::vector<AutopilotReading> seen_;  // ring of the latest readings, one a frame
    int reactionFrames_ = 0;
    long nextReactionRedraw_ = 0;
    AutopilotPedal held_ = AutopilotPedal::None;
    long heldSince_ = 0;
    std::optional<long> switchAt_;
};

}  // namespace host
