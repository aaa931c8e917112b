#pragma once

#include <span>
#include <vector>

namespace kelvara {

// Equally spaced points start, start + step, ...
struct UniformGrid {
    double start = 0;
    double step = 1;
    std::size_t size = 0;

    [[nodiscard]] double at(std::size_t index) const { return start + step * static_cast<double>(index); }
};

// Adds weight × the normal density N(centre, sigma²) at every grid point within 9 σ of the centre.
// The exponentials come by two products a point, walking out from the point nearest the centre.
void addGaussian(std::vector<double>& values, const UniformGrid& grid, double centre, double sigma, double weight);

// The mean of Gaussians of one width centred on the values: the values are shared linearly between
// their two nearest grid points and the bins convolved with the sampled kernel; where the grid is
// too coarse for that (fewer than 8 points a bandwidth), each Gaussian is added exactly.
[[nodiscard]] std::vector<double> fixedKernelSum(std::span<const double> centres, const UniformGrid& grid,
                                                 double bandwidth);

}  // namespace kelvara
