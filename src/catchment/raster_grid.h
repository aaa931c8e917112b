#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace kelvara {

// A point in a grid's coordinate system, or a fractional cell position (column, row).
struct GridPoint {
    double x = 0;
    double y = 0;
};

// Distances in metres between the centres of neighbouring cells.
struct CellSpacing {
    double across = 0;    // to the cell left or right
    double along = 0;     // to the cell above or below
    double diagonal = 0;
};

// Mean radius of the sphere on which distances between geographic cells are measured (the authalic
// radius of GRS 80).
inline constexpr double kEarthRadiusMetres = 6371007.181;

// Where the cells of a raster lie: cell (column, row) covers [column, column + 1) x [row, row + 1)
// of the affine map x = t0 + c t1 + r t2, y = t3 + c t4 + r t5; rows run from the top.
struct RasterGrid {
    int columns = 0;
    int rows = 0;
    std::array<double, 6> transform{0, 1, 0, 0, 0, -1};
    // The coordinate system as WKT; empty when the file names none.
    std::string crsWkt;
    bool geographic = false;
    // Metres per coordinate unit of a projected grid, radians per unit of a geographic one.
    double metresPerUnit = 1;
    double radiansPerUnit = 0;
    // The ellipsoid of a geographic grid's datum: semi-major axis (m) and flattening (0: a sphere);
    // WGS 84 unless the coordinate system names another.
    double semiMajorMetres = 6378137;
    double flattening = 1 / 298.257223563;

    [[nodiscard]] std::size_t cellCount() const
    {
        return static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    }
    // Inline: the flood and the flow directions ask for it eight times a cell.
    [[nodiscard]] std::size_t index(int column, int row) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
    }
    [[nodiscard]] GridPoint cellCentre(int column, int row) const;
    // The fractional cell position of a point; nothing when the affine map cannot be inverted.
    [[nodiscard]] std::optional<GridPoint> cellPosition(GridPoint point) const;
    // The area of a cell of the row in m²: for a geographic grid the exact area on its ellipsoid
    // (ellipsoid_area.h), so it shrinks towards the poles.
    [[nodiscard]] double cellArea(int row) const;
    [[nodiscard]] CellSpacing spacing(int row) const;
};

}  // namespace kelvara
