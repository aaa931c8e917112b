#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/bedrock_likelihood.h"
#include "analysis/mcmc_chains.h"
#include "analysis/posterior_draws.h"
#include "analysis/predictive_check.h"
#include "analysis/profile_parameters.h"
#include "analysis/sample_peaks.h"
#include "model/envelope.h"
#include "model/synthesis_model.h"
#include "model/synthesize.h"
#include "platform/result.h"

namespace kelvara {

// What a fit of the curves to a measured sample starts from and how long it samples.
struct ProfileFitRequest {
    // The curves and the resolution as drawn.
    SynthesisModel model;
    AgeAxis axis;
    // The curves that move (the elevation curve only with bedrock ages), and per node in use of
    // each, bottom to top, true to keep that node where it is drawn.
    FitCurves free = FitCurves::Profile;
    std::vector<bool> locked;
    std::vector<bool> elevationLocked;
    // Bedrock ages at their elevations: their likelihood joins the sample's.
    std::vector<BedrockAge> bedrock;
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
      "profile make together; telling them apart needs bedrock ages (age against elevation)";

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
    // The log-likelihood there: the sample's plus the bedrock ages' (bedrockLogLikelihood).
    double logLikelihood = 0;
    // 5 %, 50 % and 95 % of the posterior of each node's age and of σ.
    std::vector<Band> ageBands;
    Band sigmaBand;
    // The elevation curve's nodes (percent of the elevation axis maximum, bottom to top) at the
    // most likely point and their 5 %, 50 % and 95 %: the drawn ones when the fit held the curve.
    std::vector<double> bestElevation;
    std::vector<Band> elevationBands;
    std::size_t bedrockSamples = 0;
    double bedrockLogLikelihood = 0;
    // Nodes (0-based, bottom to top) the sample says nothing about.
    std::vector<std::size_t> unconstrained;
    PredictiveCheck check;
    // The largest rank-normalised split-R̂ and the smallest bulk ESS over σ and the free nodes.
    double rhatMax = 1;
    double essMin = 0;
    double acceptance = 0;
    PosteriorDraws draws;

    // Whether the fit moved the elevation curve (with bedrock ages) rather than keep it as drawn.
    [[nodiscard]] bool movedElevation() const { return draws.elevationNodes > 0; }
};

// Why `chains` chains of `steps` steps on the sample's grains are a longer run than count_limits.h
// allows (steps × chains above kMostFitChainSteps, or × grains above kMostFitWork); nothing when
// they are not.
[[nodiscard]] std::optional<std::string> fitSizeFault(int steps, int chains, const PeakData& data);

// Fits the free curves' nodes and σ to the sample (and to the bedrock ages when given): flat priors
// within the limits (profile_parameters.h) and 0 <= σ <= kMostFitDispersion, the maximum by the
// simplex search from the drawn curves and from a profile spread over the measured ages, then the
// chains of mcmc_chains.h started around it, their convergence, the predictive check. Refused
// where the sample cannot be fitted (scenario_likelihood.h), where the elevation curve is to move
// without bedrock ages or the bedrock ages are unusable, where no start gives the data a chance,
// where the run is longer than the limits allow (fitSizeFault), or when cancelled.
[[nodiscard]] Result<ProfileFit> fitProfile(const PeakData& data, const ProfileFitRequest& request);

}  // namespace kelvara
