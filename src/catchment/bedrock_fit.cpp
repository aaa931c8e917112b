/*
 * Fits ages at a profile's node elevations to bedrock samples. fitBedrockProfile merges the node
 * elevations into distinct levels. problemOf then builds weighted rows in the unknowns, which are
 * the lowest age and the rise to each next level, plus one curvature row per inner level.
 * nonDecreasingAges solves that problem once for each subset of rises left free and keeps the
 * lowest-residual solution with no negative rise. The rises are summed back into ages, handed to
 * the nodes and placed as percentages on an age axis widened to hold them.
 */
#include "catchment/bedrock_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "analysis/fit_axis.h"

namespace kelvara {
namespace {

// Rows of a least-squares problem in the unknowns: the lowest age, then the rise to each next
// distinct elevation.
struct LeastSquares {
    std::vector<std::vector<double>> rows;
    std::vector<double> targets;
};

// The weights of the distinct node ages in the profile's value at an elevation.
std::vector<double> readingAt(std::span<const double> levels, double elevation)
{
    std::vector<double> weights(levels.size(), 0);
    if (levels.size() == 1) {
        weights[0] = 1;
        return weights;
    }
    // The search runs over the inner levels only, so high lies from 1 to the last index, and an
    // elevation beyond either end extrapolates along the end segment (share below 0 or above 1).
    // With levels {0, 50, 100}, elevation 20 gives high 1, share 0.2 and weights {0.8, 0.2, 0};
    // elevation 75 gives high 2 and share 0.5.
    const auto upper = std::upper_bound(levels.begin() + 1, levels.end() - 1, elevation);
    const auto high = static_cast<std::size_t>(upper - levels.begin());
    const double share = (elevation - levels[high - 1]) / (levels[high] - levels[high - 1]);
    weights[high - 1] = 1 - share;
    weights[high] = share;
    return weights;
}

// A row in ages turned into a row in the unknowns: age k is the sum of the unknowns 0..k.
std::vector<double> inRises(const std::vector<double>& ageRow)
{
    std::vector<double> row(ageRow.size(), 0);
    double sum = 0;
    for (std::size_t k = ageRow.size(); k-- > 0;)
        row[k] = sum += ageRow[k];
    return row;
}

LeastSquares problemOf(std::span<const BedrockSample> samples, std::span<const double> levels)
{
    LeastSquares problem;
    double totalWeight = 0;
    for (const BedrockSample& sample : samples) {
        // Scaling a row and its target by the square root of the weight makes the row's squared
        // residual count 1/se²; ageSe must be above 0, as the sample readers require.
        const double weight = 1 / (sample.ageSe * sample.ageSe);
        totalWeight += weight;
        auto row = inRises(readingAt(levels, sample.elevation));
        for (double& value : row)
            value *= std::sqrt(weight);
        problem.rows.push_back(std::move(row));
        problem.targets.push_back(std::sqrt(weight) * sample.age);
    }
    // (slope above - slope below) x relief, for every inner level.
    const double relief = levels.back() - levels.front();
    for (std::size_t k = 1; k + 1 < levels.size(); ++k) {
        std::vector<double> row(levels.size(), 0);
        // A rise over its segment height is that segment's slope, and multiplying by the relief
        // turns the change of slope into an age. The square root of penalty × total weight keeps
        // the penalty a fixed share of the samples' weight. Levels are distinct, so no segment
        // height is 0.
        const double scale = std::sqrt(kCurvaturePenalty * totalWeight) * relief;
        row[k + 1] = scale / (levels[k + 1] - levels[k]);
        row[k] = -scale / (levels[k] - levels[k - 1]);
        problem.rows.push_back(std::move(row));
        problem.targets.push_back(0);
    }
    return problem;
}

// The least-squares solution in the unknowns the mask frees (the others 0); nothing when they are
// not all determined.
std::optional<std::vector<double>> solveFree(const LeastSquares& problem, unsigned mask, std::size_t unknowns)
{
    std::vector<std::size_t> free;
    for (std::size_t k = 0; k < unknowns; ++k)
        if ((mask >> k) & 1U)
            free.push_back(k);
    const std::size_t n = free.size();
    // Normal equations [N | r], solved by elimination with partial pivoting.
    std::vector<std::vector<double>> normal(n, std::vector<double>(n + 1, 0));
    for (std::size_t i = 0; i < problem.rows.size(); ++i)
        for (std::size_t a = 0; a < n; ++a) {
            const double left = problem.rows[i][free[a]];
            for (std::size_t b = 0; b < n; ++b)
                normal[a][b] += left * problem.rows[i][free[b]];
            normal[a][n] += left * problem.targets[i];
        }
    // The pivot test is relative to the largest diagonal, so the tolerance follows the scale of
    // the weights, and a freed unknown that no row reaches is rejected.
    double largest = 0;
    for (std::size_t a = 0; a < n; ++a)
        largest = std::max(largest, std::abs(normal[a][a]));
    for (std::size_t column = 0; column < n; ++column) {
        std::size_t pivot = column;
        for (std::size_t row = column + 1; row < n; ++row)
            if (std::abs(normal[row][column]) > std::abs(normal[pivot][column]))
                pivot = row;
        if (std::abs(normal[pivot][column]) <= 1e-12 * largest)
            return std::nullopt;
        std::swap(normal[pivot], normal[column]);
        // Gauss–Jordan elimination clears every other row, leaving the matrix diagonal, so each
        // unknown is read off as its right-hand side over its diagonal.
        for (std::size_t row = 0; row < n; ++row) {
            if (row == column)
                continue;
            const double factor = normal[row][column] / normal[column][column];
            for (std::size_t k = column; k <= n; ++k)
                normal[row][k] -= factor * normal[column][k];
        }
    }
    std::vector<double> solution(unknowns, 0);
    for (std::size_t a = 0; a < n; ++a)
        solution[free[a]] = normal[a][n] / normal[a][a];
    return solution;
}

double residual(const LeastSquares& problem, const std::vector<double>& solution)
{
    double sum = 0;
    for (std::size_t i = 0; i < problem.rows.size(); ++i) {
        double value = -problem.targets[i];
        for (std::size_t k = 0; k < solution.size(); ++k)
            value += problem.rows[i][k] * solution[k];
        sum += value * value;
    }
    return sum;
}

// The ages at the levels: the best solution whose unknowns are all 0 or more.
std::vector<double> nonDecreasingAges(const LeastSquares& problem, std::size_t levels)
{
    std::vector<double> best(levels, 0);
    double bestResidual = std::numeric_limits<double>::infinity();
    // Each subset of rises held at 0 is tried, 2^levels solves in all. Mask 0 frees nothing and
    // returns all zeros, so a feasible best always exists; with no samples every row is zero and
    // only that mask solves, giving ages of 0.
    for (unsigned mask = 0; mask < (1U << levels); ++mask) {
        const auto solution = solveFree(problem, mask, levels);
        if (!solution || std::any_of(solution->begin(), solution->end(), [](double v) { return v < -1e-12; }))
            continue;
        const double value = residual(problem, *solution);
        if (value < bestResidual) {
            bestResidual = value;
            best = *solution;
        }
    }
    double age = 0;
    // Rises inside the -1e-12 tolerance are clamped to 0 before the running sum, so no age falls
    // with elevation and the lowest age is not below 0.
    for (double& rise : best)
        rise = age += std::max(0.0, rise);
    return best;
}

}  // namespace

BedrockFit fitBedrockProfile(std::span<const BedrockSample> samples, std::span<const double> nodeElevations,
                             const AgeAxis& axis)
{
    std::vector<double> levels(nodeElevations.begin(), nodeElevations.end());
    // unique removes only adjacent repeats, so this relies on the node elevations coming bottom to
    // top.
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    const auto levelAges = nonDecreasingAges(problemOf(samples, levels), levels.size());

    BedrockFit fit;
    for (const double elevation : nodeElevations)
        fit.nodeAges.push_back(levelAges[static_cast<std::size_t>(std::find(levels.begin(), levels.end(), elevation) - levels.begin())]);
    std::vector<double> ages = fit.nodeAges;
    for (const BedrockSample& sample : samples)
        ages.push_back(sample.age);
    auto covering = axisCovering(axis, ages);
    fit.axis = covering.axis;
    if (covering.notice)
        fit.notices.push_back(*covering.notice);
    for (const double age : fit.nodeAges)
        fit.prof.push_back((age - fit.axis.young) / (fit.axis.old - fit.axis.young) * 100);
    return fit;
}

}  // namespace kelvara
