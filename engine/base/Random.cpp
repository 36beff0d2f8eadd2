/*
 * Derives numbers from the 48-bit state; each draw of whatever kind steps it once, so mixed draws
 * share one sequence.
 */
#include "engine/base/Random.h"

namespace eng {

void Random48::srand48(long seed)
{
    // The inner cast keeps a negative seed from sign-extending above its 32 bits.
    m_state = ((static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) << 16) | 0x330EULL) & kMask;
}

long Random48::lrand48()
{
    step();
    return static_cast<long>(m_state >> 17);
}

long Random48::mrand48()
{
    step();
    return static_cast<long>(static_cast<std::int32_t>(static_cast<std::uint32_t>(m_state >> 16)));
}

double Random48::drand48()
{
    step();
    return static_cast<double>(m_state) / static_cast<double>(1ULL << 48);
}

Random48& Random48::shared()
{
    static Random48 r(0);
    return r;
}

} // namespace eng
