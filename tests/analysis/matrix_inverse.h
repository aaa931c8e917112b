#pragma once

#include <cmath>
#include <utility>
#include <vector>

namespace kelvara::matrix_inverse {

using Matrix = std::vector<std::vector<double>>;

// The inverse of a small square matrix by Gauss–Jordan elimination with partial pivoting, for
// turning a numerical Hessian into a covariance in the tests.
inline Matrix inverse(Matrix a)
{
    const std::size_t n = a.size();
    Matrix result(n, std::vector<double>(n, 0.0));
    for (std::size_t i = 0; i < n; ++i)
        result[i][i] = 1;
    for (std::size_t column = 0; column < n; ++column) {
        std::size_t pivot = column;
        for (std::size_t row = column + 1; row < n; ++row)
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column]))
                pivot = row;
        std::swap(a[column], a[pivot]);
        std::swap(result[column], result[pivot]);
        const double scale = a[column][column];
        for (std::size_t c = 0; c < n; ++c) {
            a[column][c] /= scale;
            result[column][c] /= scale;
        }
        for (std::size_t row = 0; row < n; ++row) {
            if (row == column)
                continue;
            const double factor = a[row][column];
            for (std::size_t c = 0; c < n; ++c) {
                a[row][c] -= factor * a[column][c];
                result[row][c] -= factor * result[column][c];
            }
        }
    }
    return result;
}

// The negative Hessian of f at x by central differences of step h: the observed information
// when f is a log-likelihood.
template <class Function>
Matrix negativeHessian(const Function& f, const std::vector<double>& x, double h)
{
    const std::size_t n = x.size();
    Matrix information(n, std::vector<double>(n, 0.0));
    for (std::size_t u = 0; u < n; ++u)
        for (std::size_t v = 0; v < n; ++v) {
            const auto shifted = [&](double du, double dv) {
                std::vector<double> point = x;
                point[u] += du;
                point[v] += dv;
                return f(point);
            };
            information[u][v] = -(shifted(h, h) - shifted(h, -h) - shifted(-h, h) + shifted(-h, -h)) / (4 * h * h);
        }
    return information;
}

}  // namespace kelvara::matrix_inverse
