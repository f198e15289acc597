#pragma once
// Where the physics world meets the drawing: bodies move in metres and radians (counter-clockwise), nodes
// in points and degrees (clockwise), so a sprite on a body takes its position x 32 and minus its angle x
// the degrees per radian.

namespace world_units {

inline constexpr float kPointsPerMetre = 32.f;
inline constexpr float kDegreesPerRadian = 57.29578f;

}  // namespace world_units
