#pragma once

#include <functional>
#include <span>

#include <optional>
#include <vector>

namespace kelvara {

// A small dense symmetric matrix, row by row: what the fits invert to turn the observed
// information into the covariance of their estimates.
struct SquareMatrix {
    int size = 0;
    std::vector<double> values;

    explicit SquareMatrix(int n) : size(n), values(static_cast<std::size_t>(n * n), 0.0) {}
    [[nodiscard]] double& at(int row, int column) { return values[static_cast<std::size_t>(row * size + column)]; }
    [[nodiscard]] double at(int row, int column) const { return values[static_cast<std::size_t>(row * size + column)]; }
};

// The Hessian of f at x by central differences with a step per coordinate: three points on the
// diagonal, four for each mixed derivative.
[[nodiscard]] SquareMatrix centralHessian(const std::function<double(std::span<const double>)>& f,
                                         std::span<const double> x, std::span<const double> steps);

// The lower triangle L with A = L Lᵀ; absent when a pivot is not positive.
[[nodiscard]] std::optional<SquareMatrix> choleskyFactor(const SquareMatrix& matrix);

// The inverse of a symmetric positive definite matrix by its Cholesky factor; absent when the
// matrix is not positive definite (a maximum on a ridge or a boundary has no finite covariance).
[[nodiscard]] std::optional<SquareMatrix> invertPositiveDefinite(const SquareMatrix& matrix);

// The solution x of A x = b for a symmetric positive definite A; absent as above.
[[nodiscard]] std::optional<std::vector<double>> solvePositiveDefinite(const SquareMatrix& matrix,
                                                                      const std::vector<double>& rhs);

}  // namespace kelvara
