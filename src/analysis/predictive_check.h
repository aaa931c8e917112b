#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "analysis/age_scale.h"
#include "analysis/sample_peaks.h"

namespace kelvara {

// The share of replicates at least this far from the model below which a fit is not consistent
// with its sample.
inline constexpr double kConsistentP = 0.05;

// One posterior draw as the check needs it: the model's synthetic ages and σ.
struct ModelDraw {
    std::vector<double> ages;
    double sigma = 0;
};

// A posterior-predictive check of a fitted scenario. For each draw a replicate sample is made
// through the same measurement as the data: each grain takes a model age t_k drawn uniformly from
// the draw's ages and a location b(t_k) + σ z on the age scale; a counted grain keeps its
// Ns + Ni and draws Ns ~ Binomial(Ns + Ni, θ), θ = e^b / (1 + e^b) (Ns = 0 read as 1e-7, as the
// files store it), an age with its error draws its log age with the standard deviation
// √(se_i² + σ²). The K–S distance of the replicate's single-grain ages from the draw's model ages
// is set against that of the measured ages (grains without an age, Ni = 0, left out of both); p
// is the share of draws whose replicate lies at least as far.
struct PredictiveCheck {
    double p = 1;
    int replicates = 0;
    [[nodiscard]] bool consistent() const { return p >= kConsistentP; }
};

// Replicate r draws from UniformGenerator(streamSeed(seed, r)).
[[nodiscard]] PredictiveCheck predictiveCheck(const PeakData& data, const AgeScale& scale,
                                              std::span<const ModelDraw> draws, std::uint64_t seed);

}  // namespace kelvara
