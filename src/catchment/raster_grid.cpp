/*
 * Implements RasterGrid's geometry from its six-term affine transform: cell centres, the inverse
 * mapping from points to fractional cell positions, cell areas, and neighbour spacings in metres.
 * Projected grids scale by metresPerUnit. Geographic grids convert by radiansPerUnit, use the
 * ellipsoid for areas and the sphere of kEarthRadiusMetres for spacings.
 */
#include "catchment/raster_grid.h"

#include <cmath>

#include "catchment/ellipsoid_area.h"

namespace kelvara {

GridPoint RasterGrid::cellCentre(int column, int row) const
{
    // Centres sit half a cell in: with the default transform, cell (2, 3) has its centre at (2.5,
    // −3.5).
    const double c = column + 0.5;
    const double r = row + 0.5;
    return {transform[0] + c * transform[1] + r * transform[2], transform[3] + c * transform[4] + r * transform[5]};
}

std::optional<GridPoint> RasterGrid::cellPosition(GridPoint point) const
{
    // Inverts the 2 × 2 part by Cramer's rule. A zero or non-finite determinant gives nothing.
    const double determinant = transform[1] * transform[5] - transform[2] * transform[4];
    if (determinant == 0 || !std::isfinite(determinant))
        return std::nullopt;
    const double dx = point.x - transform[0];
    const double dy = point.y - transform[3];
    // With the default transform the determinant is −1, and point (2.5, −3.5) maps back to (2.5,
    // 3.5).
    return GridPoint{(transform[5] * dx - transform[2] * dy) / determinant,
                     (transform[1] * dy - transform[4] * dx) / determinant};
}

double RasterGrid::cellArea(int row) const
{
    if (!geographic)
        return std::abs(transform[1] * transform[5] - transform[2] * transform[4]) * metresPerUnit * metresPerUnit;
    // The row's top and bottom edges as latitudes in radians, from transform[3] and transform[5].
    // The width in longitude comes from transform[1].
    const double top = (transform[3] + row * transform[5]) * radiansPerUnit;
    const double bottom = (transform[3] + (row + 1) * transform[5]) * radiansPerUnit;
    return ellipsoidQuadrangleArea(semiMajorMetres, flattening, top, bottom, transform[1] * radiansPerUnit);
}

CellSpacing RasterGrid::spacing(int row) const
{
    CellSpacing spacing;
    if (geographic) {
        // Measured at the row's centre latitude, so across shrinks with its cosine while along
        // stays constant.
        const double latitude = (transform[3] + (row + 0.5) * transform[5]) * radiansPerUnit;
        spacing.across = kEarthRadiusMetres * std::cos(latitude) * std::abs(transform[1]) * radiansPerUnit;
        spacing.along = kEarthRadiusMetres * std::abs(transform[5]) * radiansPerUnit;
    } else {
        spacing.across = std::hypot(transform[1], transform[4]) * metresPerUnit;
        spacing.along = std::hypot(transform[2], transform[5]) * metresPerUnit;
    }
    spacing.diagonal = std::hypot(spacing.across, spacing.along);
    return spacing;
}

}  // namespace kelvara
