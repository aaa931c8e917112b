/*
 * Finds a minimum of a function by the Nelder–Mead simplex method. It starts from n + 1 corners.
 * Each pass sorts the corners by value and reflects the worst one through the centroid of the
 * other n. Depending on how the reflected value ranks, the pass then expands, accepts, contracts
 * inward or shrinks every corner toward the best. along gives each trial point on the line from
 * the worst corner through the centroid. The evaluation limit is checked only between passes, so a
 * shrinking pass can overrun it by up to n + 1 calls.
 */
#include "analysis/nelder_mead.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvara {
namespace {

// The usual coefficients: reflection, expansion, contraction, shrink.
constexpr double kReflect = 1;
constexpr double kExpand = 2;
constexpr double kContract = 0.5;
constexpr double kShrink = 0.5;

// Each corner keeps its value, so sorting never evaluates the function again.
struct Corner {
    std::vector<double> point;
    double value;
};

// centroid + factor × (centroid - worst).
std::vector<double> along(const std::vector<double>& centroid, const std::vector<double>& worst, double factor)
{
    std::vector<double> point(centroid.size());
    for (std::size_t d = 0; d < point.size(); ++d)
        point[d] = centroid[d] + factor * (centroid[d] - worst[d]);
    return point;
}

}  // namespace

SimplexMinimum minimizeNelderMead(const std::function<double(const std::vector<double>&)>& function,
                                  std::vector<double> start, double step, double tolerance, int mostEvaluations)
{
    int evaluations = 0;
    const auto value = [&](const std::vector<double>& point) {
        ++evaluations;
        const double v = function(point);
        // Any comparison with NaN is false, so a NaN corner would never sort as worst; reading it
        // as +infinity makes it the first to be replaced.
        return std::isnan(v) ? std::numeric_limits<double>::infinity() : v;
    };
    const std::size_t n = start.size();
    std::vector<Corner> simplex;
    simplex.push_back({start, value(start)});
    for (std::size_t d = 0; d < n; ++d) {
        std::vector<double> point = start;
        point[d] += step;
        simplex.push_back({point, value(point)});
    }
    const auto byValue = [](const Corner& a, const Corner& b) { return a.value < b.value; };
    while (evaluations < mostEvaluations) {
        std::sort(simplex.begin(), simplex.end(), byValue);
        // The test is on the spread of the values, not on the size of the simplex, so a simplex on
        // a flat stretch stops even when it is wide.
        if (std::fabs(simplex.back().value - simplex.front().value) < tolerance)
            break;
        std::vector<double> centroid(n, 0.0);
        // After the sort the worst corner sits at index n, so the centroid is taken over the n
        // best corners only.
        for (std::size_t c = 0; c < n; ++c)
            for (std::size_t d = 0; d < n; ++d)
                centroid[d] += simplex[c].point[d] / static_cast<double>(n);
        // This is a reference into the vector, so each assignment below replaces the last corner
        // in place.
        Corner& worst = simplex.back();
        Corner reflected{along(centroid, worst.point, kReflect), 0};
        reflected.value = value(reflected.point);
        // When the reflection beats the best corner, the pass tries twice as far out and keeps
        // whichever of the two points is lower.
        if (reflected.value < simplex.front().value) {
            Corner expanded{along(centroid, worst.point, kExpand), 0};
            expanded.value = value(expanded.point);
            worst = expanded.value < reflected.value ? expanded : reflected;
        } else if (reflected.value < simplex[n - 1].value) {
            worst = reflected;
        } else {
            // A factor of -0.5 gives the point midway between the centroid and the worst corner:
            // with centroid 0 and worst 2 it is 1.
            Corner contracted{along(centroid, worst.point, -kContract), 0};
            contracted.value = value(contracted.point);
            if (contracted.value < worst.value) {
                worst = contracted;
            } else {
                // Every corner except the best moves halfway toward the best one. With the best at
                // 0 and a corner at 4, that corner moves to 2 and is evaluated again.
                for (std::size_t c = 1; c <= n; ++c) {
                    for (std::size_t d = 0; d < n; ++d)
                        simplex[c].point[d] = simplex[0].point[d] + kShrink * (simplex[c].point[d] - simplex[0].point[d]);
                    simplex[c].value = value(simplex[c].point);
                }
            }
        }
    }
    // The last pass may have reordered the values, so the simplex is sorted again before the best
    // corner is returned.
    std::sort(simplex.begin(), simplex.end(), byValue);
    return {simplex.front().point, simplex.front().value};
}

}  // namespace kelvara
