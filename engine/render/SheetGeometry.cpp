/*
 * Turns the brace-and-comma text of sheet entries into points, sizes and rectangles. One scanner
 * treats braces, commas and whitespace alike as separators, and the typed readers then check only
 * how many numbers came out, so "{{2,3},{10,20}}" and "2 3 10 20" give the same rectangle.
 */
#include "engine/render/internal/SheetGeometry.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace engine::sheet {

// Text with nothing but separators gives an empty list; nullopt is kept for a bad character or
// number.
std::optional<std::vector<float>> numbers(std::string_view text) {
    std::vector<float> out;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
            continue;
        }
        size_t start = i;
        while (i < text.size()) {
            char d = text[i];
            if ((d >= '0' && d <= '9') || d == '.' || d == '-' || d == '+' || d == 'e' || d == 'E') {
                ++i;
            } else {
                break;
            }
        }
        if (i == start) return std::nullopt;
        std::string token(text.substr(start, i - start));
        char* end = nullptr;
        double v = std::strtod(token.c_str(), &end);
        // strtod must use up the whole token, so "1-2" is refused rather than read as 1.
        if (end != token.c_str() + token.size() || !std::isfinite(v) || std::fabs(v) > 1e9) return std::nullopt;
        out.push_back(float(v));
    }
    return out;
}

std::optional<Vec2> point(std::string_view text) {
    auto n = numbers(text);
    if (!n || n->size() != 2) return std::nullopt;
    return Vec2{(*n)[0], (*n)[1]};
}

std::optional<Size> size(std::string_view text) {
    auto n = numbers(text);
    if (!n || n->size() != 2) return std::nullopt;
    return Size{(*n)[0], (*n)[1]};
}

std::optional<Rect> rect(std::string_view text) {
    auto n = numbers(text);
    if (!n) return std::nullopt;
    if (n->size() == 4) return Rect{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
    // Two numbers are a size at origin zero.
    if (n->size() == 2) return Rect{0.f, 0.f, (*n)[0], (*n)[1]};
    return std::nullopt;
}

}  // namespace engine::sheet
