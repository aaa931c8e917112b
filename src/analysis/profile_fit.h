#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/mcmc_chains.h"
#include "analysis/posterior_draws.h"
#include "analysis/predictive_check.h"
#include "analysis/sample_peaks.h"
#include "model/envelope.h"
#include "model/synthesis_model.h"
#include "model/synthesize.h"
#include "platform/result.h"

namespace kelvara {

// What a fit of the profile to a measured sample starts from and how long it samples.
struct ProfileFitRequest {
    // The curves and the resolution as drawn; the elevation curve stays as it is.
    SynthesisModel model;
    AgeAxis axis;
    // Per node of the profile in use, bottom to top: true keeps that node's age.
    std::vector<bool> locked;
    int chains = 4;
    // Kept steps per chain after a warm-up of as many.
    int steps = 2000;
    std::uint64_t seed = kStartSeed;
    int threads = 1;
    ChainControl control;
};

// Why the elevation curve cannot be fitted to a detrital sample alone.
inline constexpr const char* kElevationNeedsBedrock
    = "a detrital sample fixes only the age at each share of the sediment, which the elevation curve and the "
      "profile make together; telling them apart needs bedrock ages (age against elevation), which the fit does not "
      "take yet";

// Draws of the predictive check, spread evenly over the kept draws.
inline constexpr int kPredictiveDraws = 200;

struct ProfileFit {
    // The axis the ages live on, widened where the measured ages needed it (see fit_axis.h).
    AgeAxis axis;
    std::vector<std::string> notices;
    // The most likely node ages (bottom to top, Ma) and σ: the better of the simplex search's
    // maximum and the best draw.
    std::vector<double> bestAges;
    double bestSigma = 0;
    double logLikelihood = 0;
    // 5 %, 50 % and 95 % of the posterior of each node's age and of σ.
    std::vector<Band> ageBands;
    Band sigmaBand;
    // Nodes (0-based, bottom to top) the sample says nothing about.
    std::vector<std::size_t> unconstrained;
    PredictiveCheck check;
    // The largest rank-normalised split-R̂ and the smallest bulk ESS over σ and the free nodes' ages.
    double rhatMax = 1;
    double essMin = 0;
    double acceptance = 0;
    PosteriorDraws draws;
};

// Fits the profile's node ages and σ to the sample: flat priors within the axis (ages that never
// fall with elevation) and 0 <= σ <= kMostFitDispersion, the maximum by the simplex search from the
// drawn profile and from one spread over the measured ages, then the chains of mcmc_chains.h
// started around it, their convergence, the predictive check. Refused where the sample cannot be
// fitted (scenario_likelihood.h), where no start gives it a chance, or when cancelled.
[[nodiscard]] Result<ProfileFit> fitProfile(const PeakData& data, const ProfileFitRequest& request);

}  // namespace kelvara
