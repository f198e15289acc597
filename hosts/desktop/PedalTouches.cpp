/*
 * Merges several input sources into one touch per pedal. Each pedal keeps a byte of source bits,
 * and set reports Down or Up only when that byte leaves or returns to zero, so a second source
 * pressed or let go meanwhile reports None.
 */
#include "hosts/desktop/PedalTouches.h"

namespace host {

PedalTouches::Change PedalTouches::set(Pedal pedal, PedalSource source, bool held) {
    uint8_t& s = sources_[index(pedal)];
    const bool before = s != 0;
    if (held) s = uint8_t(s | uint8_t(source));
    else s = uint8_t(s & ~uint8_t(source));
    const bool after = s != 0;
    if (before == after) return Change::None;
    return after ? Change::Down : Change::Up;
}

PedalTouches::Released PedalTouches::releaseAll() {
    // Read before the reset, so the caller learns which pedals were held.
    Released r{sources_[0] != 0, sources_[1] != 0};
    sources_[0] = sources_[1] = 0;
    return r;
}

void PedalTouches::position(Pedal pedal, int frameWidth, int frameHeight, float& x, float& y) {
    x = float(frameWidth) * (pedal == Pedal::Right ? 0.75f : 0.25f);
    y = float(frameHeight) * 0.5f;
}

}  // namespace host
