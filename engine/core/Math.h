/*
 * Provides plain value arithmetic for geometry and colour. Values are compared exactly, field by
 * field, with no tolerance for rounding. AffineTransform carries points between spaces: transforms
 * are chained with operator*, used through apply() and reversed with inverted(). No type here
 * allocates or shares state.
 */
#pragma once
// Small value types shared by the whole engine: points, sizes, rectangles, colours and 2D affine
// transforms. Coordinates are points, origin bottom-left, y up.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when o lies counterclockwise from this vector with y up, negative when clockwise,
    // zero when parallel: (1, 0) cross (0, 1) is 1.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    Vec2 normalized() const {
        float l = length();
        // A zero vector has no direction, and dividing by its length would give NaN, so it comes
        // back as (0, 0).
        return l > 0.f ? Vec2{x / l, y / l} : Vec2{};
    }
    // t is not clamped, so values outside 0..1 extrapolate: from (0, 0) to (10, 0), t = 1.5 gives
    // (15, 0). At t = 1 rounding may leave the result a little off b.
    static Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width * 0.5f; }
    constexpr float midY() const { return origin.y + size.height * 0.5f; }
    // All four edges are inclusive, so a point on an edge shared by two rectangles is in both. A
    // negative width or height contains nothing.
    constexpr bool contains(Vec2 p) const { return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY(); }
    constexpr bool intersects(const Rect& o) const {
        // Looks for a gap on either axis and negates the result. The comparisons are strict, so
        // touching counts: x ranges 0..10 and 10..20 intersect if the y ranges do.
        return !(o.minX() > maxX() || o.maxX() < minX() || o.minY() > maxY() || o.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr bool operator==(const Color4F&) const = default;
    static Color4F from(Color4B c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }
    Color4B toBytes() const {
        // Clamping comes before the cast because a value above 255 would wrap in uint8_t. Rounding
        // goes to the nearest byte: 0.5 becomes 127.5 and then 128, and 1.2 becomes 255.
        auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
        return {q(r), q(g), q(b), q(a)};
    }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
    // The braced lists below rely on this field order. The defaults form the identity.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }
    static constexpr AffineTransform scale(float sx, float sy) { return {sx, 0.f, 0.f, sy, 0.f, 0.f}; }
    // Rotation in degrees, clockwise positive (the engine's node convention).
    static AffineTransform rotationClockwise(float degrees) {
        // Negated because the matrix below turns counterclockwise when y is up. For 90 degrees, sn
        // is -1 and (1, 0) maps to (0, -1), from right to down.
        float r = -degrees * 0.017453292519943295f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0.f, 0.f};
    }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies only the linear part (directions and sizes, no translation).
    constexpr Vec2 applyLinear(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // (this * o)(p) == this(o(p)): o first, then this.
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        // The order matters: translation(5, 0) * scale(2, 2) takes (1, 0) to (7, 0), while the
        // reverse product takes it to (12, 0).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    AffineTransform inverted() const {
        float det = a * d - b * c;
        // A scale of 0 on one axis flattens the plane and cannot be undone. Callers then get the
        // identity, which is finite but not an inverse; only an exact zero is caught.
        if (det == 0.f) return identity();
        float inv = 1.f / det;
        // The last two entries undo the translation in the inverted scale: for scale 2 and tx 6,
        // det is 4 and the new tx is -12 / 4 = -3, so 8 maps back to 1.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
};

}  // namespace engine
