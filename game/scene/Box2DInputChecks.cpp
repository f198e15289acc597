/*
 * Works out beforehand whether Box2D would accept a polygon, a chain's points, a new fixture or a
 * body's mass data. The checks alter nothing they are given: they answer yes or no, or return a
 * thinned copy of the points, and the caller decides whether to skip the item or change it.
 */
#include "game/scene/Box2DInputChecks.h"

#include <algorithm>
#include <cmath>

namespace box2d_checks {

namespace {
constexpr float kWeldDistance = 0.5f * b2_linearSlop;
// Box2D's polygon area and inertia sums overflow float far below FLT_MAX; no scene reaches this far.
constexpr float kMaxPolygonCoordinate = 1e15f;

// Twice the signed area of the triangle o, a, b, positive when b lies to the left of the line from
// o to a. For (0,0), (2,0), (0,1) it is 2 x 1 - 0 x 0 = 2.
double cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}
}  // namespace

bool polygonIsUsable(const std::vector<b2Vec2>& points) {
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices) return false;
    std::vector<b2Vec2> kept;
    for (const b2Vec2& p : points) {
        if (!p.IsValid() || std::fabs(p.x) > kMaxPolygonCoordinate || std::fabs(p.y) > kMaxPolygonCoordinate) {
            return false;
        }
        // Follows the welding in b2PolygonShape::Set, which merges a point with any earlier one
        // this near. Four points of which two coincide therefore count as three.
        bool close = std::any_of(kept.begin(), kept.end(), [&](const b2Vec2& k) {
            return b2DistanceSquared(p, k) < kWeldDistance * kWeldDistance;
        });
        if (!close) kept.push_back(p);
    }
    if (kept.size() < 3) return false;

    // Convex hull (monotone chain, in double) to measure what Box2D will be left with.
    std::sort(kept.begin(), kept.end(), [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<b2Vec2> hull(kept.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], kept[i]) <= 0) --k;
        hull[k++] = kept[i];
    }
    // The upper chain runs back from the second last point. `lower` stops the popping from eating
    // into the finished lower chain, and the pass ends on the starting point again, which the
    // resize below drops.
    for (size_t i = kept.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], kept[i]) <= 0) --k;
        hull[k++] = kept[i];
    }
    hull.resize(k - 1);
    if (hull.size() < 3) return false;

    double area = 0, extent = 0;
    for (size_t i = 0; i < hull.size(); ++i) {
        const b2Vec2& a = hull[i];
        const b2Vec2& b = hull[(i + 1) % hull.size()];
        // A fan of triangles from hull[0]: a unit square adds 0, 0.5, 0.5 and 0, giving 1.
        area += cross(hull[0], a, b) * 0.5;
        if (b2DistanceSquared(a, b) < kWeldDistance * kWeldDistance) return false;
        extent = std::max({extent, std::fabs(double(a.x) - hull[0].x), std::fabs(double(a.y) - hull[0].y)});
    }
    // Box2D works in float: keep clear of areas its rounding could take to zero.
    const double margin = std::max(1e-5, 1e-5 * extent * extent);
    // At an extent of 100 the margin is 1e-5 x 10000 = 0.1; at an extent of 1 or less it stays
    // 1e-5.
    return std::isfinite(area) && area > margin;
}

std::vector<b2Vec2> withoutCloseNeighbours(const std::vector<b2Vec2>& points, bool closed) {
    std::vector<b2Vec2> kept;
    kept.reserve(points.size());
    for (const b2Vec2& p : points) {
        // Measured from the last kept point, not the last one seen, so a run of tiny steps is
        // thinned instead of lost: with a slop of 0.005, steps of 0.003 keep 0, drop 0.003 and
        // keep 0.006. The negated comparison treats a NaN distance as close.
        if (!kept.empty() && !(b2DistanceSquared(kept.back(), p) > b2_linearSlop * b2_linearSlop)) continue;
        kept.push_back(p);
    }
    while (closed && kept.size() > 1 &&
           !(b2DistanceSquared(kept.back(), kept.front()) > b2_linearSlop * b2_linearSlop)) {
        kept.pop_back();
    }
    return kept;
}

bool fixtureKeepsMassValid(const b2Body& body, const b2Shape& shape, float density) {
    if (body.GetType() != b2_dynamicBody || !(density > 0.f)) return true;
    // The same sums, in the same order, as Box2D's recomputation: the new fixture heads the list.
    float mass = 0.f, inertia = 0.f;
    b2Vec2 center(0.f, 0.f);
    auto add = [&](const b2MassData& md) {
        mass += md.mass;
        center += md.mass * md.center;
        inertia += md.I;
    };
    b2MassData added;
    shape.ComputeMass(&added, density);
    add(added);
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetDensity() == 0.f) continue;
        b2MassData md;
        f->GetMassData(&md);
        add(md);
    }
    if (mass > 0.f) center *= 1.f / mass;
    if (inertia > 0.f && !body.IsFixedRotation()) {
        // Moves the inertia from the body's origin to its centre of mass. Mass 2 centred at (3,0)
        // with inertia 20 leaves 20 - 2 x 9 = 2, which passes; inertia 18 would leave 0 and fail.
        inertia -= mass * b2Dot(center, center);
        return inertia > 0.f;
    }
    return true;
}

bool massDataIsUsable(const b2Body& body, const b2MassData& massData) {
    if (body.GetType() != b2_dynamicBody) return true;
    // Box2D takes a mass of zero or less as 1, so the centre's share must be worked out with 1
    // too: mass 0, centre (2,0) and I = 3 give 3 - 4 = -1, which is refused.
    float mass = massData.mass <= 0.f ? 1.f : massData.mass;
    if (massData.I > 0.f && !body.IsFixedRotation()) {
        return massData.I - mass * b2Dot(massData.center, massData.center) > 0.f;
    }
    return true;
}

}  // namespace box2d_checks
