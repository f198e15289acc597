#pragma once
// The two pedals of the desktop: a held touch on the right or the left half of the frame. Several inputs
// can hold the same pedal (a key, a trigger, a button); the touch goes down with the first and up with the
// last, so letting go of one while another still holds does not lift it.

#include <cstdint>

namespace host {

enum class Pedal { Right, Left };
enum class PedalSource : uint8_t { ArrowKey = 1, LetterKey = 2, Trigger = 4, Button = 8 };

class PedalTouches {
public:
    static constexpr int kRightTouchId = 10;
    static constexpr int kLeftTouchId = 11;

    enum class Change { None, Down, Up };
    Change set(Pedal pedal, PedalSource source, bool held);
    // Lets go of everything (focus lost: key-ups may never arrive). Reports which pedals went up.
    struct Released {
        bool right = false, left = false;
    };
    Released releaseAll();

    bool isHeld(Pedal pedal) const { return sources_[index(pedal)] != 0; }
    static int touchId(Pedal pedal) { return pedal == Pedal::Right ? kRightTouchId : kLeftTouchId; }
    // Where the touch lands: the middle of that half of the frame, in frame pixels.
    static void position(Pedal pedal, int frameWidth, int frameHeight, float& x, float& y);

private:
    static int index(Pedal pedal) { return pedal == Pedal::Right ? 0 : 1; }
    uint8_t sources_[2] = {0, 0};
};

}  // namespace host
