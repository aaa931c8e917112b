#pragma once

namespace kelvara {

// The area (m²) of the quadrangle of an ellipsoid of revolution between two latitudes (radians,
// in either order) over a span of longitude (radians): exact, through the authalic latitude β,
// whose sine is q(φ) / q(90°) with q(φ) = (1 − e²) (sin φ / (1 − e² sin² φ) + artanh(e sin φ) / e).
// The ellipsoid by its semi-major axis (m) and flattening; 0 is a sphere.
[[nodiscard]] double ellipsoidQuadrangleArea(double semiMajor, double flattening, double latitude1, double latitude2,
                                             double longitudes);

}  // namespace kelvara
