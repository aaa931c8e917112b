#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "analysis/mixture_climb.h"

namespace kelvara {

// Every grain's density f_i(b) on one fixed grid of its location b (a log ratio or a log age),
// b_g = origin + g × step, so that a likelihood that averages f_i over a distribution of b costs a
// sum of products. Row i holds f_i(b_g) / f_i,max; logScale is Σ_i ln f_i,max, what the rows lack.
struct GrainGrid {
    double origin = 0;
    double step = 0;
    std::size_t points = 0;
    std::size_t grains = 0;
    std::vector<double> rows;
    double logScale = 0;

    [[nodiscard]] std::span<const double> row(std::size_t grain) const { return {rows.data() + grain * points, points}; }
};

// The grid spans each grain's estimate ± kGridReach of its standard error and steps by a sixth of
// the grains' median error, or a third of the smallest if that is less, so that every grain's
// density changes little from point to point. At most kMostGridPoints points (the step grows
// instead).
inline constexpr double kGridReach = 6;
inline constexpr double kStepsPerMedianError = 6;
inline constexpr double kStepsPerSmallestError = 3;
inline constexpr std::size_t kMostGridPoints = 4000;

// estimates and errors: each grain's own estimate of b and its standard error, in the family's order.
[[nodiscard]] GrainGrid makeGrainGrid(const ComponentFamily& family, std::span<const double> estimates,
                                      std::span<const double> errors);

}  // namespace kelvara
