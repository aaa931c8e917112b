/*
 * Hands numbered runs to threads that take the next number from a shared atomic counter. Each
 * run's generator is seeded from its own number, so its result does not depend on the thread that
 * takes it. The calling thread works too and alone reports progress, and the helpers are joined
 * when their vector leaves scope, before completion is judged.
 */
#include "model/monte_carlo.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/count_limits.h"

namespace kelvara {
namespace {

bool cancelled(const MonteCarloControl& control)
{
    return control.cancel != nullptr && control.cancel->load(std::memory_order_relaxed);
}

}  // namespace

bool runMonteCarlo(int runs, std::uint64_t seed, const MonteCarloControl& control, const MonteCarloRun& run)
{
    runs = std::max(runs, 0);
    std::atomic<int> nextRun{0};
    std::atomic<int> finished{0};
    const auto work = [&](bool reporting) {
        // Cancellation is seen only between runs, so a run already claimed still finishes.
        while (!cancelled(control)) {
            const int r = nextRun.fetch_add(1);
            if (r >= runs)
                return;
            UniformGenerator generator(UniformGenerator::streamSeed(seed, static_cast<std::uint64_t>(r)));
            run(r, generator);
            const int done = finished.fetch_add(1) + 1;
            if (reporting && control.progress)
                control.progress(done, runs);
        }
    };

    // With 8 threads asked for and 3 runs, 3 threads start. With 0 runs, 1 thread starts, finds
    // nothing to do and reports complete.
    const int threads = std::clamp(control.threads, 1, std::min(kMostThreads, std::max(runs, 1)));
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(static_cast<std::size_t>(threads - 1));
        for (int helper = 1; helper < threads; ++helper)
            helpers.emplace_back(work, false);
        work(true);
    }
    const bool complete = finished.load() == runs;
    if (complete && control.progress)
        control.progress(runs, runs);
    return complete;
}

}  // namespace kelvara
