#include "analysis/information_matrix.h"

#include <cmath>

namespace kelvara {
namespace {

// Solves L Lᵀ x = b in place.
void substitute(const SquareMatrix& lower, std::vector<double>& x)
{
    const int n = lower.size;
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
