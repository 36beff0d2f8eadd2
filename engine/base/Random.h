// The 48-bit linear congruential generator of the C library (drand48 family),
// reproduced exactly so that a seed gives the same sequence everywhere, and
// injectable: the game draws from Random::shared(), tests reseed it.
#pragma once

#include <cstdint>

namespace eng {

class Random48 {
public:
    explicit Random48(long seed = 0) { srand48(seed); }
    // As srand48: the high 32 bits of the state are the seed, the low 16 are 0x330E.
    void srand48(long seed);
    // Non-negative 31-bit integer, as lrand48.
    long lrand48();
    // Signed 32-bit integer, as mrand48.
    long mrand48();
    // Uniform double in [0, 1), as drand48.
    double drand48();
    std::uint64_t state() const { return m_state; }
    void setState(std::uint64_t s) { m_state = s & kMask; }

    static Random48& shared();

private:
    void step() { m_state = (kA * m_state + kC) & kMask; }
    static constexpr std::uint64_t kA = 0x5DEECE66DULL;
    static constexpr std::uint64_t kC = 0xB;
    static constexpr std::uint64_t kMask = (1ULL << 48) - 1;
    std::uint64_t m_state = 0;
};

} // namespace eng
