/*
 * Dense linear algebra for small symmetric matrices: a central-difference Hessian of a scalar
 * function, a Cholesky factor, and inversion and solving built on that factor.
 * invertPositiveDefinite and solvePositiveDefinite both factor first and return nothing when
 * factoring fails. Otherwise they run forward and back substitution through the same lower
 * triangle.
 */
#include "analysis/information_matrix.h"

#include <cmath>

namespace kelvara {

SquareMatrix centralHessian(const std::function<double(std::span<const double>)>& f, std::span<const double> x,
                            std::span<const double> steps)
{
    const int n = static_cast<int>(x.size());
    std::vector<double> point(x.begin(), x.end());
    // f with coordinate u moved a steps and v moved b steps.
    const auto at = [&](std::size_t u, int a, std::size_t v, int b) {
        point[u] += a * steps[u];
        point[v] += b * steps[v];
        const double value = f(point);
        point[u] = x[u];
        point[v] = x[v];
        return value;
    };
    const double centre = f(point);
    SquareMatrix hessian(n);
    for (int i = 0; i < n; ++i) {
        const auto u = static_cast<std::size_t>(i);
        // Computes (f(x+h) − 2f(x) + f(x−h)) / h², with the centre value computed once and reused
        // on every diagonal entry.
        hessian.at(i, i) = (at(u, 1, u, 0) - 2 * centre + at(u, -1, u, 0)) / (steps[u] * steps[u]);
        for (int j = 0; j < i; ++j) {
            const auto v = static_cast<std::size_t>(j);
            // Uses the four corners at ±h_u and ±h_v. Only the lower triangle is evaluated and
            // then mirrored, so each of the n(n−1)/2 mixed derivatives costs four calls.
            const double mixed = at(u, 1, v, 1) - at(u, 1, v, -1) - at(u, -1, v, 1) + at(u, -1, v, -1);
            hessian.at(i, j) = hessian.at(j, i) = mixed / (4 * steps[u] * steps[v]);
        }
    }
    return hessian;
}
namespace {

// Solves L Lᵀ x = b in place.
void substitute(const SquareMatrix& lower, std::vector<double>& x)
{
    const int n = lower.size;
    // The forward pass solves L y = b. The back pass below then solves Lᵀ x = y, reading row `row`
    // of Lᵀ as entries (k, row) of L.
    for (int row = 0; row < n; ++row) {
        for (int k = 0; k < row; ++k)
            x[static_cast<std::size_t>(row)] -= lower.at(row, k) * x[static_cast<std::size_t>(k)];
        x[static_cast<std::size_t>(row)] /= lower.at(row, row);
    }
    for (int row = n - 1; row >= 0; --row) {
        for (int k = row + 1; k < n; ++k)
            x[static_cast<std::size_t>(row)] -= lower.at(k, row) * x[static_cast<std::size_t>(k)];
        x[static_cast<std::size_t>(row)] /= lower.at(row, row);
    }
}

}  // namespace

std::optional<SquareMatrix> choleskyFactor(const SquareMatrix& matrix)
{
    const int n = matrix.size;
    SquareMatrix lower(n);
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column <= row; ++column) {
            double sum = matrix.at(row, column);
            for (int k = 0; k < column; ++k)
                sum -= lower.at(row, k) * lower.at(column, k);
            if (row == column) {
                // The negated test also refuses a NaN pivot, since NaN fails sum > 0.
                if (!(sum > 0) || !std::isfinite(sum))
                    return std::nullopt;
                lower.at(row, row) = std::sqrt(sum);
            } else {
                lower.at(row, column) = sum / lower.at(column, column);
            }
        }
    }
    return lower;
}

std::optional<SquareMatrix> invertPositiveDefinite(const SquareMatrix& matrix)
{
    const auto lower = choleskyFactor(matrix);
    if (!lower)
        return std::nullopt;
    SquareMatrix inverse(matrix.size);
    // Column j of the inverse is the solution for the j-th unit vector, so there is one
    // substitution per column.
    for (int column = 0; column < matrix.size; ++column) {
        std::vector<double> unit(static_cast<std::size_t>(matrix.size), 0.0);
        unit[static_cast<std::size_t>(column)] = 1;
        substitute(*lower, unit);
        for (int row = 0; row < matrix.size; ++row)
            inverse.at(row, column) = unit[static_cast<std::size_t>(row)];
    }
    return inverse;
}

std::optional<std::vector<double>> solvePositiveDefinite(const SquareMatrix& matrix, const std::vector<double>& rhs)
{
    const auto lower = choleskyFactor(matrix);
    if (!lower)
        return std::nullopt;
    std::vector<double> x = rhs;
    substitute(*lower, x);
    return x;
}

}  // namespace kelvara
