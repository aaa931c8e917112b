#pragma once

// What the layer's readers share of GDAL. Included only by the layer's sources, so that no header
// the app sees needs GDAL.
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catchment/raster_grid.h"
#include "platform/result.h"
#include "platform/run_control.h"

namespace kelvara::gdal {

// Registers the drivers once, keeps GDAL's block cache small (the readers read each block once)
// and makes GDAL keep its messages for the errors instead of printing them.
void ensureRegistered();

// "reason" with GDAL's last message after it, when it has one.
[[nodiscard]] LoadError failure(const std::string& path, const std::string& reason);
[[nodiscard]] LoadError cancelled(const std::string& path);

[[nodiscard]] Result<GDALDatasetUniquePtr> openRaster(const std::string& path);
[[nodiscard]] Result<GDALDatasetUniquePtr> openVector(const std::string& path);

// The grid of a raster: size, affine map, coordinate system and its units.
[[nodiscard]] Result<RasterGrid> gridOf(GDALDataset& dataset, const std::string& path);

// A spatial reference with longitude (or easting) first, whatever the authority's axis order.
[[nodiscard]] std::unique_ptr<OGRSpatialReference> spatialReference(const std::string& wkt);
[[nodiscard]] std::unique_ptr<OGRSpatialReference> lonLatReference();

struct TransformationDeleter {
    void operator()(OGRCoordinateTransformation* transformation) const;
};
using Transformation = std::unique_ptr<OGRCoordinateTransformation, TransformationDeleter>;

// From one system to another; null when PROJ knows no way between them.
[[nodiscard]] Transformation transformation(const OGRSpatialReference& from, const OGRSpatialReference& to);

// A longitude/latitude (WGS 84) point in the grid's coordinate system; nothing when the grid
// names no system or PROJ cannot transform it.
[[nodiscard]] std::optional<GridPoint> fromLonLat(GridPoint lonLat, const RasterGrid& grid);

// The values of band 1, row by row from the top, as float with NaN for the band's NODATA value;
// read a strip of blocks at a time, so progress and cancel are seen between strips.
struct BandValues {
    std::vector<float> values;
    bool hasNoData = false;
    // Cells holding a common fill value (-32768, -9999) in a band without NODATA, and which.
    std::size_t fillCells = 0;
    double fillValue = 0;
};
[[nodiscard]] Result<BandValues> readBand(GDALDataset& dataset, const std::string& path, const RunControl& control);

}  // namespace kelvara::gdal
