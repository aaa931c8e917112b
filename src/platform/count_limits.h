#pragma once

namespace kelvara {

// The largest counts a run may be asked for. The command line, the window's dialogs and boxes,
// the replay driver and scenarios all check against these, so that the largest run allowed ends
// within about a minute and under 1 GB on a two-core machine.

// Monte Carlo runs of an envelope, and of each sample size of the power curve.
inline constexpr int kMostMonteCarloRuns = 100000;

// Grains per sample of the power curve, the sizes one curve takes, and runs × the sum of the
// sizes (the grains drawn for each of the two samples).
inline constexpr int kMostPowerGrains = 1000;
inline constexpr int kMostPowerSizes = 100;
inline constexpr long long kMostPowerDraws = 200000000;

// Steps per chain and chains of a fit (two are the fewest R-hat can compare), steps × chains (each
// step costs about 2 µs whatever the sample) and steps × chains × grains (and 20 ns more per grain).
// The warm-up takes as many steps again.
inline constexpr int kFewestFitSteps = 100;
inline constexpr int kMostFitSteps = 1000000;
inline constexpr int kFewestFitChains = 2;
inline constexpr int kMostFitChains = 64;
inline constexpr long long kMostFitChainSteps = 10000000;
inline constexpr long long kMostFitWork = 1000000000;
// Draws a fit keeps over all its chains: a longer run keeps every k-th step of each chain.
inline constexpr long long kMostKeptFitDraws = 500000;

// Threads of a run: more than cores only cost memory.
inline constexpr int kMostThreads = 64;

// Points of a density estimate.
inline constexpr int kMostDensityPoints = 100000;

}  // namespace kelvara
