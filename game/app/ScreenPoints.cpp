/*
 * Holds the corners, edge middles and centre of the visible area as statics, filled by one call
 * and read by isInside and the layout helpers.
 */
#include "game/app/ScreenPoints.h"

#include "engine/core/Node.h"

using engine::Vec2;

Vec2 ScreenPoints::bl, ScreenPoints::br, ScreenPoints::bm, ScreenPoints::tl, ScreenPoints::tr, ScreenPoints::tm,
    ScreenPoints::lm, ScreenPoints::rm, ScreenPoints::center;
int ScreenPoints::width = 0;
int ScreenPoints::height = 0;

void ScreenPoints::calculateScreenPoints(Vec2 origin, engine::Size size) {
    // With origin (0, 20) and size 480 by 280, center is (240, 160) and tl is (0, 300), as y grows
    // upwards.
    const float x = origin.x, y = origin.y, w = size.width, h = size.height;
    bl = {x, y};
    br = {x + w, y};
    bm = {x + 0.5f * w, y};
    tl = {x, y + h};
    tr = {x + w, y + h};
    tm = {x + 0.5f * w, y + h};
    lm = {x, y + 0.5f * h};
    rm = {x + w, y + 0.5f * h};
    center = {x + 0.5f * w, y + 0.5f * h};
    // Drops the fraction, while the points above keep theirs.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
}

bool ScreenPoints::isInside(const engine::Node* node) {
    if (!node) return false;
    const Vec2 p = node->position();
    const engine::Size size = node->contentSize();
    // Half extents in whole points: a node 31 points wide reaches 15 points either side.
    const auto hw = static_cast<float>(static_cast<int>(size.width) / 2);
    const auto hh = static_cast<float>(static_cast<int>(size.height) / 2);
    // Touching an edge counts as inside: a node 31 wide at x = 15 reaches exactly 0.
    return p.x - hw >= bl.x && p.x + hw <= br.x && p.y - hh >= bl.y && p.y + hh <= tl.y;
}
