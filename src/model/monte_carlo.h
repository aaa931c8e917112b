#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/random.h"

namespace kelvara {

// How a repeated random experiment runs: on how many threads, whom it tells of its progress and
// what stops it. The results never depend on the number of threads.
struct MonteCarloControl {
    // Threads to use, the calling one included; values below 1 count as 1.
    int threads = 1;
    // Called on the calling thread with the number of finished runs and their total, after each
    // run the calling thread finished and once at the end. May be empty.
    std::function<void(int done, int total)> progress;
    // When set (from any thread), no further run starts. May be null.
    const std::atomic<bool>* cancel = nullptr;
};

// One run of an experiment: run number r and its own generator. It may write only what belongs to
// run r, since runs go on at the same time on different threads.
using MonteCarloRun = std::function<void(int run, UniformGenerator& generator)>;

// Runs run(r, UniformGenerator(UniformGenerator::streamSeed(seed, r))) for r = 0..runs - 1.
// Returns false when it was cancelled before every run finished.
[[nodiscard]] bool runMonteCarlo(int runs, std::uint64_t seed, const MonteCarloControl& control,
                                 const MonteCarloRun& run);

}  // namespace kelvara
