/*
 * Steps a counter by a fixed constant and scrambles it with mix, giving uniform bits, doubles and
 * per-stream seeds.
 */
#include "platform/random.h"

namespace kelvara {
namespace {

constexpr std::uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ULL;

std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

std::uint64_t UniformGenerator::nextBits()
{
    m_state += kGoldenGamma;
    return mix(m_state);
}

double UniformGenerator::next()
{
    // The top 53 bits times 2^-53 give a multiple of 2^-53 below 1.
    return static_cast<double>(nextBits() >> 11) * 0x1.0p-53;
}

std::uint64_t UniformGenerator::streamSeed(std::uint64_t seed, std::uint64_t index)
{
    return mix(seed ^ mix(index + kGoldenGamma));
}

}  // namespace kelvara
