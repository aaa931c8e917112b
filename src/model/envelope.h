#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "model/degradation.h"
#include "model/monte_carlo.h"
#include "model/synthesis_model.h"

namespace kelvara {

// The 5 %, 50 % and 95 % quantiles of one quantity over the runs of an envelope.
// Quantile p of K values sorted as x(0) <= ... <= x(K - 1): with h = (K - 1) p, the value
// x(floor h) + (h - floor h) (x(floor h + 1) - x(floor h)), linear between neighbouring order
// statistics (Hyndman and Fan's definition 7), so the median of an even count is the mean of the
// middle two.
struct Band {
    double lo = 0;
    double median = 0;
    double hi = 0;

    bool operator==(const Band&) const = default;
};

// The band of the values; nothing for no values.
[[nodiscard]] std::optional<Band> bandOf(std::vector<double> values);

// Skewness and excess kurtosis of one run: a point of the Pearson cloud.
struct RunMoments {
    double skewness = 0;
    double kurtosis = 0;
};

// Counts the drawn bars of the histogram of the working set SelAge(1..Nsel) into counts, which
// holds one entry per drawn bar. Called from several threads at once.
using BarCounter = std::function<void(const SynthesisModel& degraded, std::vector<int>& counts)>;

struct EnvelopeRequest {
    // Noise-free synthesis with its working-set size, as the window holds it.
    SynthesisModel model;
    Degradation degradation;
    int runs = 1000;
    std::uint64_t seed = 0;
    int drawnBars = 0;
    BarCounter countBars;
};

struct Envelope {
    int runs = 0;
    // One band per drawn bar of the histogram; none without runs.
    std::vector<Band> bars;
    // Bands of the mean, skewness and kurtosis over the runs that define them.
    std::optional<Band> mean;
    std::optional<Band> skewness;
    std::optional<Band> kurtosis;
    // The runs in order, those whose skewness and kurtosis are defined.
    std::vector<RunMoments> cloud;
};

// Repeats the degradation `runs` times from the same model, run r with its own generator started
// from UniformGenerator::streamSeed(seed, r), and gathers the bands of every bar count and of the
// moments. The same request gives the same envelope on any number of threads. Nothing when
// cancelled.
[[nodiscard]] std::optional<Envelope> computeEnvelope(const EnvelopeRequest& request,
                                                      const MonteCarloControl& control = {});

}  // namespace kelvara
