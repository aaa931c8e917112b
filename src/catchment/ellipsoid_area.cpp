/*
 * Computes a quadrangle's area as a²/2 · |Δλ| · |q(φ2) − q(φ1)|, with e² = f(2 − f) derived from
 * the flattening.
 */
#include "catchment/ellipsoid_area.h"

#include <cmath>

namespace kelvara {
namespace {

// q(φ) above, with its limit 2 sin φ on a sphere.
double authalicQ(double eccentricitySquared, double latitude)
{
    const double s = std::sin(latitude);
    // The general q divides by e, so e² ≤ 0 takes the sphere's limit 2 sin φ instead.
    if (eccentricitySquared <= 0)
        return 2 * s;
    const double e = std::sqrt(eccentricitySquared);
    return (1 - eccentricitySquared) * (s / (1 - eccentricitySquared * s * s) + std::atanh(e * s) / e);
}

}  // namespace

double ellipsoidQuadrangleArea(double semiMajor, double flattening, double latitude1, double latitude2, double longitudes)
{
    const double eccentricitySquared = flattening * (2 - flattening);
    return semiMajor * semiMajor / 2 * std::abs(longitudes)
        * std::abs(authalicQ(eccentricitySquared, latitude2) - authalicQ(eccentricitySquared, latitude1));
}

}  // namespace kelvara
