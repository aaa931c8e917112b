#pragma once

#include <complex>
#include <span>
#include <vector>

namespace kelvara {

// The discrete Fourier transform in place, X_k = Σ_j x_j e^(∓2πijk/n) (minus sign forward); n must be
// a power of two. The inverse is not scaled by 1/n.
void fourierTransform(std::vector<std::complex<double>>& values, bool inverse = false);

// The type-II cosine transform with the weights of the diffusion estimator:
// a_k = w_k Σ_j x_j cos(π k (2j + 1) / (2n)), w_0 = 1 and w_k = 2 for k > 0; n a power of two.
[[nodiscard]] std::vector<double> cosineTransform(std::span<const double> values);

}  // namespace kelvara
