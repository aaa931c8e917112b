#pragma once

#include <cstdint>

namespace kelvara {

// The seed every run of the program starts from, so the same actions draw the same numbers.
inline constexpr std::uint64_t kStartSeed = 20261212;

// Uniform deviates in [0, 1) from SplitMix64 (Steele, Lea, Flood 2014): a 64-bit counter stepped
// by a fixed odd constant and scrambled by a bijective mix. Each draw gives 53 random bits.
// The state is the counter, so a stream for run r of a repeated experiment can be started from
// streamSeed(seed, r) and gives the same numbers on any thread.
class UniformGenerator {
public:
    explicit UniformGenerator(std::uint64_t seed = kStartSeed) : m_state(seed) {}

    [[nodiscard]] double next();
    [[nodiscard]] std::uint64_t nextBits();

    // A well-separated seed for stream `index` of an experiment seeded with `seed`.
    [[nodiscard]] static std::uint64_t streamSeed(std::uint64_t seed, std::uint64_t index);

private:
    std::uint64_t m_state;
};

}  // namespace kelvara
