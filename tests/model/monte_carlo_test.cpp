/*
 * Tests runMonteCarlo, which calls a run body once per run index, giving each run a generator
 * seeded with streamSeed(seed, run). The runs are spread over the configured threads, progress is
 * reported on the calling thread, and the runs stop when a cancel flag is set. It returns true
 * when all runs finished and false when they were cancelled. firstDraws records each run's first
 * number so that seeds and thread counts can be compared.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "model/monte_carlo.h"

namespace kelvara {
namespace {

// Each run records the first number of its generator.
std::vector<double> firstDraws(int runs, std::uint64_t seed, int threads)
{
    // A run that never executed keeps −1 and shows up as a mismatch.
    std::vector<double> draws(static_cast<std::size_t>(runs), -1);
    MonteCarloControl control;
    control.threads = threads;
    const bool complete = runMonteCarlo(runs, seed, control, [&](int run, UniformGenerator& generator) {
        // Each run writes only its own slot, so threads never touch the same element.
        draws[static_cast<std::size_t>(run)] = generator.next();
    });
    EXPECT_TRUE(complete);
    return draws;
}

TEST(MonteCarlo, RunRDrawsFromItsOwnStream)
{
    const std::vector<double> draws = firstDraws(50, 99, 1);
    for (int run = 0; run < 50; ++run) {
        UniformGenerator expected(UniformGenerator::streamSeed(99, static_cast<std::uint64_t>(run)));
        EXPECT_EQ(draws[static_cast<std::size_t>(run)], expected.next()) << "run " << run;
    }
}

TEST(MonteCarlo, ThreadCountDoesNotChangeTheResults)
{
    const std::vector<double> single = firstDraws(400, 7, 1);
    // Zero threads and counts above one must give the same draws as one thread.
    for (const int threads : {0, 2, 3, 8})
        EXPECT_EQ(firstDraws(400, 7, threads), single) << threads << " threads";
}

TEST(MonteCarlo, ProgressComesOnTheCallingThreadAndEndsAtTheTotal)
{
    const auto caller = std::this_thread::get_id();
    std::vector<int> reported;
    MonteCarloControl control;
    control.threads = 2;
    // Because progress is reported on the calling thread, the vector needs no lock. The reported
    // counts must never decrease and must end at the total.
    control.progress = [&](int done, int total) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_EQ(total, 300);
        reported.push_back(done);
    };
    ASSERT_TRUE(runMonteCarlo(300, 1, control, [](int, UniformGenerator&) {}));
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), 300);
    for (std::size_t index = 1; index < reported.size(); ++index)
        EXPECT_LE(reported[index - 1], reported[index]);
}

TEST(MonteCarlo, CancelStopsBetweenRuns)
{
    std::atomic<bool> cancel{false};
    std::atomic<int> started{0};
    MonteCarloControl control;
    control.cancel = &cancel;
    control.progress = [&](int done, int) {
        if (done == 10)
            cancel = true;
    };
    // Exactly 10 bodies may start: the flag set at the report of 10 done must be seen before the
    // 11th run begins.
    EXPECT_FALSE(runMonteCarlo(1000, 1, control, [&](int, UniformGenerator&) { ++started; }));
    EXPECT_EQ(started.load(), 10);
}

TEST(MonteCarlo, CancelledBeforeTheStartRunsNothing)
{
    std::atomic<bool> cancel{true};
    std::atomic<int> started{0};
    MonteCarloControl control;
    control.threads = 2;
    control.cancel = &cancel;
    EXPECT_FALSE(runMonteCarlo(100, 1, control, [&](int, UniformGenerator&) { ++started; }));
    EXPECT_EQ(started.load(), 0);
}

TEST(MonteCarlo, NoRunsIsComplete)
{
    // With zero runs the body is never called, and the result still counts as complete.
    EXPECT_TRUE(runMonteCarlo(0, 1, {}, [](int, UniformGenerator&) { FAIL() << "no run expected"; }));
}

}  // namespace
}  // namespace kelvara
