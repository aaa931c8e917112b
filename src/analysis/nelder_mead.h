#pragma once

#include <functional>
#include <vector>

namespace kelvara {

// The Nelder–Mead simplex search for a minimum of a smooth function of a few unconstrained
// variables, for likelihoods whose derivatives are not worth writing out.
struct SimplexMinimum {
    std::vector<double> point;
    double value = 0;
};

// Starts from a simplex of the start and the start moved by `step` along each axis; stops when
// the values at the simplex's corners differ by less than the tolerance, or after the most
// evaluations. A function value that is not a number counts as +infinity.
[[nodiscard]] SimplexMinimum minimizeNelderMead(const std::function<double(const std::vector<double>&)>& function,
                                                std::vector<double> start, double step, double tolerance = 1e-10,
                                                int mostEvaluations = 5000);

}  // namespace kelvara
