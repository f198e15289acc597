#include "engine/io/internal/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr int8_t kInvalid = -1;
constexpr int8_t kSkip = -2;
constexpr int8_t kPad = -3;

constexpr std::array<int8_t, 256> makeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = kInvalid;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(alphabet[i])] = static_cast<int8_t>(i);
    for (char c : {' ', '\t', '\r', '\n', '\f', '\v'}) t[static_cast<uint8_t>(c)] = kSkip;
    t[static_cast<uint8_t>('=')] = kPad;
    return t;
}

constexpr std::array<int8_t, 256> kTable = makeTable();

}  // namespace

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    int symbols = 0;  // symbols of the current quantum, padding included
    bool padded = false;
    for (char ch : text) {
        int8_t v = kTable[static_cast<uint8_t>(ch)];
        if (v == kSkip) continue;
        if (v == kInvalid) return std::nullopt;
        if (v == kPad) {
            // Padding may only complete a quantum that already holds two or three symbols.
            if (symbols < 2) return std::nullopt;
            padded = true;
            if (++symbols == 4) symbols = 0;
            continue;
        }
        if (padded) return std::nullopt;  // data after the padding
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
            acc &= (1u << bits) - 1u;
        }
        if (++symbols == 4) symbols = 0;
    }
    if (padded && symbols != 0) return std::nullopt;   // "QQ=" : padding stopped short
    if (!padded && symbols == 1) return std::nullopt;  // a lone symbol carries no whole byte
    return out;
}

}  // namespace engine
