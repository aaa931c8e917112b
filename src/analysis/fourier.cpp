/*
 * Provides an in-place iterative radix-2 Fourier transform: a bit-reversal permutation, then
 * butterfly passes of doubling length. The cosine transform is built on one such transform of
 * reordered real values, followed by a phase shift. Both use the plain complex product below.
 */
#include "analysis/fourier.h"

#include <cassert>
#include <numbers>
#include <utility>

namespace kelvara {
namespace {

// The plain product: the library's operator checks for infinities and NaNs and is several times slower.
std::complex<double> product(std::complex<double> a, std::complex<double> b)
{
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

}  // namespace

void fourierTransform(std::vector<std::complex<double>>& values, bool inverse)
{
    const std::size_t n = values.size();
    // Checks the power-of-two length; the check disappears when NDEBUG is defined.
    assert((n & (n - 1)) == 0);
    // reversed is index with its bits mirrored, counted by adding 1 from the top bit: for n = 8,
    // index 1 pairs with 4 and 3 with 6. Swapping only when index < reversed swaps each pair once.
    for (std::size_t index = 1, reversed = 0; index < n; ++index) {
        std::size_t bit = n >> 1;
        for (; reversed & bit; bit >>= 1)
            reversed ^= bit;
        reversed ^= bit;
        if (index < reversed)
            std::swap(values[index], values[reversed]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = (inverse ? 2 : -2) * std::numbers::pi / static_cast<double>(length);
        // The twiddle advances by e^(∓2πi / length) per offset instead of calling polar for each.
        const std::complex<double> step = std::polar(1.0, angle);
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> twiddle = 1;
            for (std::size_t offset = 0; offset < length / 2; ++offset) {
                const std::complex<double> even = values[start + offset];
                const std::complex<double> odd = product(values[start + offset + length / 2], twiddle);
                // Butterfly: the sum and difference of the even half and the twiddled odd half.
                values[start + offset] = even + odd;
                values[start + offset + length / 2] = even - odd;
                twiddle = product(twiddle, step);
            }
        }
    }
}

// By one transform of the same length: even-indexed values in order, then odd-indexed ones reversed.
std::vector<double> cosineTransform(std::span<const double> values)
{
    const std::size_t n = values.size();
    if (n == 1)
        return {values[0]};
    std::vector<std::complex<double>> reordered(n);
    for (std::size_t index = 0; index < n / 2; ++index) {
        // For n = 4 the order becomes x₀, x₂, x₃, x₁.
        reordered[index] = values[2 * index];
        reordered[n - 1 - index] = values[2 * index + 1];
    }
    fourierTransform(reordered);
    std::vector<double> result(n);
    const std::complex<double> step = std::polar(1.0, -std::numbers::pi / (2.0 * static_cast<double>(n)));
    std::complex<double> shift = 1;
    for (std::size_t k = 0; k < n; ++k) {
        // The real part after multiplying by e^(−iπk / (2n)) is the cosine sum, then weighted 1 at
        // k = 0 and 2 elsewhere.
        result[k] = (k == 0 ? 1.0 : 2.0) * product(reordered[k], shift).real();
        shift = product(shift, step);
    }
    return result;
}

}  // namespace kelvara
