#pragma once
// Box2D 2.4.1 as Debian ships it keeps its assertions: geometry or mass that it cannot take aborts the
// process. Scene files come from outside, so the loader asks these checks first and skips (or tames)
// what would abort, instead of trusting the file.

#include <box2d/box2d.h>

#include <vector>

namespace box2d_checks {

// Whether Box2D can build a polygon from these 3 to 8 points: finite, not collapsing to a sliver once
// points closer than its weld distance merge.
bool polygonIsUsable(const std::vector<b2Vec2>& points);

// The points with each one that lies within Box2D's linear slop of the previous kept one removed (and,
// for a closed loop, a last point repeating the first): chains assert on such neighbours.
std::vector<b2Vec2> withoutCloseNeighbours(const std::vector<b2Vec2>& points, bool closed);

// Whether adding a fixture of this shape and density keeps the dynamic body's rotational inertia
// positive, as Box2D asserts when it recomputes the body's mass.
bool fixtureKeepsMassValid(const b2Body& body, const b2Shape& shape, float density);

// Whether Box2D accepts this mass data for the body (it asserts on a non-positive central inertia).
bool massDataIsUsable(const b2Body& body, const b2MassData& massData);

}  // namespace box2d_checks
