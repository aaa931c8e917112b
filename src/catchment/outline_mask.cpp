/*
 * Turns the polygons of a vector file into a mask of DEM cells. outlineMask reads every layer and
 * has layerInDem bring its polygons into the DEM's coordinate system. It then converts each
 * polygon's rings to cell positions clipped to the grid and fills them into one shared mask, so
 * all features unite. Cells without data are then dropped, and an empty result fails. Warnings
 * gathered on the way are returned with the mask.
 */
#include "catchment/outline_mask.h"

#include <algorithm>

#include "catchment/gdal_support.h"
#include "catchment/polygon_fill.h"

namespace kelvara {
namespace {

// A polygon's rings as points of the grid's coordinate system, for the clipping to the grid.
std::vector<Ring> ringsOf(const gdal_module::Polygon& polygon)
{
    std::vector<Ring> rings;
    for (const gdal_module::Ring& ring : polygon) {
        Ring points;
        for (const auto& point : ring)
            points.push_back({point[0], point[1]});
        rings.push_back(std::move(points));
    }
    return rings;
}

// The layer's polygons in the DEM's coordinate system: transformed when the systems differ, taken as
// they are when they are the same or either names none.
Result<std::vector<gdal_module::Polygon>> layerInDem(gdal_module::PolygonLayer layer, const RasterGrid& grid,
                                                     const std::string& path, std::vector<std::string>& warnings)
{
    // A missing coordinate system on either side is a warning, not a failure; the coordinates pass
    // through unchanged.
    if (layer.crsWkt.empty() || grid.crsWkt.empty()) {
        warnings.push_back("the outline or the DEM names no coordinate system: the outline is taken in the DEM's");
        return std::move(layer.polygons);
    }
    const auto toDem = gdal::transformation(layer.crsWkt, grid.crsWkt);
    // An unreadable system gets its own message, before the general one that carries the library's
    // text.
    if (toDem.error && toDem.error->fault == gdal::TransformationFault::UnreadableSystem)
        return LoadError{path, 0, "the DEM's coordinate system cannot be read"};
    if (toDem.error)
        return LoadError{path, 0, gdal::withMessage("the outline's coordinate system cannot be transformed to the DEM's",
                                                    toDem.error->message)};
    // With no error and no transformation, the polygons need no change.
    if (!toDem.transformation)
        return std::move(layer.polygons);
    for (gdal_module::Polygon& polygon : layer.polygons) {
        for (gdal_module::Ring& ring : polygon) {
            // Split into separate x and y arrays because the transform takes them that way and
            // writes its results back in place.
            std::vector<double> xs;
            std::vector<double> ys;
            for (const auto& point : ring) {
                xs.push_back(point[0]);
                ys.push_back(point[1]);
            }
            // The success flags start at 1. A single 0 after the call fails the whole outline
            // rather than dropping that point.
            std::vector<int> transformed(ring.size(), 1);
            toDem.transformation->transform(ring.size(), xs.data(), ys.data(), transformed.data());
            if (std::find(transformed.begin(), transformed.end(), 0) != transformed.end())
                return LoadError{path, 0, "a feature of the outline cannot be transformed to the DEM's coordinate system"};
            for (std::size_t i = 0; i < ring.size(); ++i)
                ring[i] = {xs[i], ys[i]};
        }
    }
    return std::move(layer.polygons);
}

}  // namespace

Result<OutlineMask> outlineMask(const std::string& path, const Dem& dem)
{
    auto layers = gdal::readPolygons(path);
    if (!layers)
        return layers.error();
    const RasterGrid& grid = dem.grid;
    // The mask has one flag per DEM cell, all false, and the count of cells starts at 0.
    OutlineMask outline{CellMask(dem.elevation.size(), false), 0, {}};
    std::size_t polygonCount = 0;
    for (gdal_module::PolygonLayer& layer : layers.value()) {
        // Each layer is moved in, so its polygons are consumed. Warnings from every layer collect
        // in the one list.
        const auto polygons = layerInDem(std::move(layer), grid, path, outline.warnings);
        if (!polygons)
            return polygons.error();
        for (const gdal_module::Polygon& polygon : polygons.value()) {
            const auto cells = ringsInCells(ringsOf(polygon), grid);
            if (!cells)
                return LoadError{path, 0, "a coordinate of the outline is not a finite number"};
            // Every polygon fills the same mask, so overlapping features simply set the same cells
            // again.
            fillPolygon(outline.inside, grid.columns, grid.rows, *cells);
        }
        // Counted after the transformation. A file whose layers hold no polygons fails below, even
        // though reading it succeeded.
        polygonCount += polygons.value().size();
    }
    if (polygonCount == 0)
        return LoadError{path, 0, "the outline holds no polygon"};
    // Cells outside the DEM's data are cleared, and the count returned becomes the outline's cell
    // count.
    outline.cells = keepCellsWithData(outline.inside, dem);
    if (outline.cells == 0)
        return LoadError{path, 0, "the outline holds no cell of the DEM with data: it lies outside the DEM or in its "
                                  "NODATA area (or in another coordinate system than it names)"};
    return outline;
}

}  // namespace kelvara
