#pragma once
// An image the scene editor placed, optionally on a body. The loader keeps these records for callers
// that want them; nothing here draws them.

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class b2dJsonImage {
public:
    b2dJsonImage() = default;
    b2dJsonImage(const b2dJsonImage&) = default;
    b2dJsonImage& operator=(const b2dJsonImage&) = default;
    virtual ~b2dJsonImage() = default;

    // Hooks for a renderer that wants to bring the image to the screen; the record itself does nothing.
    virtual bool load() { return true; }
    virtual void render() {}

    std::string name;
    std::string file;
    b2Body* body = nullptr;
    b2Vec2 center{0.f, 0.f};
    float angle = 0.f;
    float scale = 1.f;
    bool flip = false;
    float opacity = 1.f;
    int filter = 1;
    float renderOrder = 0.f;
    std::array<int, 4> colorTint{255, 255, 255, 255};
    std::array<b2Vec2, 4> corners{};
    int numPoints = 0;
    std::vector<float> points;    // 2 * numPoints vertex coordinates
    std::vector<float> uvCoords;  // 2 * numPoints texture coordinates
    int numIndices = 0;
    std::vector<uint16_t> indices;
};
