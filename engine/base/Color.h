// Colours with byte and float channels.
#pragma once

#include <cstdint>

namespace eng {

// Holds plain colour values, as bytes without or with alpha and as floats, that start out opaque
// white and compare channel by channel. A three-byte colour widens to four once given an alpha;
// nothing here converts between bytes and floats.
struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
    // Only declared here, because the struct is still incomplete inside its own body; the inline
    // definitions below let many source files include them without duplicate symbols.
    static const Color3B White, Black, Red, Green, Blue, Yellow, Orange, Gray;
};
inline constexpr Color3B Color3B::White{255, 255, 255};
inline constexpr Color3B Color3B::Black{0, 0, 0};
inline constexpr Color3B Color3B::Red{255, 0, 0};
inline constexpr Color3B Color3B::Green{0, 255, 0};
inline constexpr Color3B Color3B::Blue{0, 0, 255};
inline constexpr Color3B Color3B::Yellow{255, 255, 0};
inline constexpr Color3B Color3B::Orange{255, 127, 0};
inline constexpr Color3B Color3B::Gray{166, 166, 166};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Keeps the colour and adds the alpha: Orange with 128 gives 255, 127, 0, 128.
    constexpr Color4B(Color3B c, std::uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Compares exactly, with no tolerance; a NaN channel makes a colour unequal even to itself.
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

} // namespace eng
