#pragma once

#include <cmath>
#include <functional>

namespace kelvara::golden_section {

// The maximum of a unimodal function on [low, high] by golden-section search: the tests' own
// one-dimensional maximiser, for coordinate searches that share nothing with the fits.
inline double goldenMaximum(const std::function<double(double)>& f, double low, double high)
{
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double a = high - ratio * (high - low);
    double b = low + ratio * (high - low);
    double fa = f(a);
    double fb = f(b);
    for (int step = 0; step < 80; ++step) {
        if (fa < fb) {
            low = a;
            a = b;
            fa = fb;
            b = low + ratio * (high - low);
            fb = f(b);
        } else {
            high = b;
            b = a;
            fb = fa;
            a = high - ratio * (high - low);
            fa = f(a);
        }
    }
    return (low + high) / 2;
}

}  // namespace kelvara::golden_section
