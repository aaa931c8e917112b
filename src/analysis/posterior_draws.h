#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/result.h"

namespace kelvara {

// The kept draws of a fit's chains as the user reads them: the profile's node ages in use
// (bottom to top, locked ones included), the elevation curve's nodes in use when the fit moved
// it, σ and the log-likelihood of each.
struct PosteriorDraws {
    int chains = 0;
    int steps = 0;
    std::size_t nodes = 0;
    // Chain c, step s, node n at ((c × steps) + s) × nodes + n.
    std::vector<double> nodeAges;
    // Chain c, step s at c × steps + s, as logLikelihood.
    std::vector<double> sigma;
    std::vector<double> logLikelihood;
    // The elevation curve's nodes (percent of the elevation axis maximum) as nodeAges holds the
    // ages; none (0 nodes) when the fit held the curve as drawn.
    std::size_t elevationNodes = 0;
    std::vector<double> elevationPercents;
    // Steps of the chains per kept draw: a long run keeps only every thin-th step.
    int thin = 1;

    [[nodiscard]] std::size_t count() const { return sigma.size(); }
    [[nodiscard]] std::span<const double> ages(std::size_t draw) const { return {nodeAges.data() + draw * nodes, nodes}; }
    [[nodiscard]] std::span<const double> elevation(std::size_t draw) const
    {
        return {elevationPercents.data() + draw * elevationNodes, elevationNodes};
    }
};

// The draws as CSV: a header "chain,step,age_1,...,age_N,[elev_1,...,elev_M,]dispersion,log_likelihood"
// and one row per draw, chains and steps counted from 1 (the steps of a thinned run those kept), numbers with 17 significant digits.
[[nodiscard]] std::string posteriorDrawsCsv(const PosteriorDraws& draws);

// Writes posteriorDrawsCsv to a file (as writeTextFile does: an earlier file stays on failure).
[[nodiscard]] std::optional<LoadError> writePosteriorDrawsCsv(const std::string& path, const PosteriorDraws& draws);

}  // namespace kelvara
