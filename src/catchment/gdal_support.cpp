#include "catchment/gdal_support.h"

#include <cpl_conv.h>
#include <cpl_error.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <new>

namespace kelvara::gdal {
namespace {

constexpr GIntBig kBlockCacheBytes = 8 * 1024 * 1024;
// Larger grids are refused rather than risking the memory of the machine (6.4 GB as float).
constexpr std::size_t kMostCells = 1600000000;
constexpr std::array<double, 2> kFillValues{-32768, -9999};

Result<GDALDatasetUniquePtr> open(const std::string& path, unsigned int kind, const std::string& what)
{
    ensureRegistered();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return LoadError{path, 0, "no such file"};
    CPLErrorReset();
    GDALDatasetUniquePtr dataset(GDALDataset::Open(path.c_str(), kind | GDAL_OF_READONLY));
    if (!dataset)
        return failure(path, "not " + what + " GDAL can read");
    return dataset;
}

}  // namespace

void ensureRegistered()
{
    static std::once_flag once;
    std::call_once(once, [] {
        GDALAllRegister();
        GDALSetCacheMax64(kBlockCacheBytes);
        CPLSetErrorHandler(CPLQuietErrorHandler);
    });
}

LoadError failure(const std::string& path, const std::string& reason)
{
    const std::string message = CPLGetLastErrorMsg();
    return LoadError{path, 0, message.empty() ? reason : reason + " (" + message + ")"};
}

LoadError cancelled(const std::string& path)
{
    return LoadError{path, 0, "cancelled"};
}

Result<GDALDatasetUniquePtr> openRaster(const std::string& path)
{
    return open(path, GDAL_OF_RASTER, "a raster");
}

Result<GDALDatasetUniquePtr> openVector(const std::string& path)
{
    return open(path, GDAL_OF_VECTOR, "a vector file");
}

Result<RasterGrid> gridOf(GDALDataset& dataset, const std::string& path)
{
    RasterGrid grid;
    grid.columns = dataset.GetRasterXSize();
    grid.rows = dataset.GetRasterYSize();
    if (dataset.GetRasterCount() < 1 || grid.columns < 1 || grid.rows < 1)
        return LoadError{path, 0, "the raster has no cells"};
    if (grid.cellCount() > kMostCells)
        return LoadError{path, 0, "the raster has more than " + std::to_string(kMostCells) + " cells"};
    if (dataset.GetGeoTransform(grid.transform.data()) != CE_None)
        return LoadError{path, 0, "the raster is not georeferenced (no cell size or origin)"};
    if (!grid.cellPosition({0, 0}))
        return LoadError{path, 0, "the raster's cells have no area"};
    if (const OGRSpatialReference* crs = dataset.GetSpatialRef()) {
        char* wkt = nullptr;
        crs->exportToWkt(&wkt);
        grid.crsWkt = wkt != nullptr ? wkt : "";
        CPLFree(wkt);
        grid.geographic = crs->IsGeographic();
        if (grid.geographic) {
            grid.radiansPerUnit = crs->GetAngularUnits();
            grid.semiMajorMetres = crs->GetSemiMajor();
            grid.flattening = crs->GetInvFlattening() > 0 ? 1 / crs->GetInvFlattening() : 0;
        } else
            grid.metresPerUnit = crs->GetLinearUnits();
    }
    if (grid.geographic && (grid.transform[2] != 0 || grid.transform[4] != 0))
        return LoadError{path, 0, "a rotated geographic grid has no cell areas Kelvara can compute"};
    return grid;
}

std::unique_ptr<OGRSpatialReference> spatialReference(const std::string& wkt)
{
    auto reference = std::make_unique<OGRSpatialReference>();
    if (reference->importFromWkt(wkt.c_str()) != OGRERR_NONE)
        return nullptr;
    reference->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return reference;
}

std::unique_ptr<OGRSpatialReference> lonLatReference()
{
    auto reference = std::make_unique<OGRSpatialReference>();
    reference->SetWellKnownGeogCS("WGS84");
    reference->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return reference;
}

void TransformationDeleter::operator()(OGRCoordinateTransformation* transformation) const
{
    OGRCoordinateTransformation::DestroyCT(transformation);
}

Transformation transformation(const OGRSpatialReference& from, const OGRSpatialReference& to)
{
    CPLErrorReset();
    return Transformation(OGRCreateCoordinateTransformation(&from, &to));
}

std::optional<GridPoint> fromLonLat(GridPoint lonLat, const RasterGrid& grid)
{
    const auto target = spatialReference(grid.crsWkt);
    if (grid.crsWkt.empty() || !target)
        return std::nullopt;
    const auto toGrid = transformation(*lonLatReference(), *target);
    GridPoint point = lonLat;
    if (!toGrid || !toGrid->Transform(1, &point.x, &point.y) || !std::isfinite(point.x) || !std::isfinite(point.y))
        return std::nullopt;
    return point;
}

Result<BandValues> readBand(GDALDataset& dataset, const std::string& path, const RunControl& control)
{
    GDALRasterBand* band = dataset.GetRasterBand(1);
    const int columns = band->GetXSize();
    const int rows = band->GetYSize();
    int blockColumns = 0;
    int blockRows = 0;
    band->GetBlockSize(&blockColumns, &blockRows);
    const int strip = std::max(1, blockRows);

    BandValues result;
    int hasNoData = 0;
    const double noData = band->GetNoDataValue(&hasNoData);
    result.hasNoData = hasNoData != 0;
    std::vector<float>& values = result.values;
    try {
        values.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    } catch (const std::bad_alloc&) {
        return LoadError{path, 0, "not enough memory for " + std::to_string(columns) + " x " + std::to_string(rows) + " cells"};
    }
    const auto noDataFloat = static_cast<float>(noData);
    const bool noDataIsNan = result.hasNoData && std::isnan(noData);
    for (int row = 0; row < rows; row += strip) {
        if (control.cancelled())
            return cancelled(path);
        const int height = std::min(strip, rows - row);
        float* first = values.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
        CPLErrorReset();
        if (band->RasterIO(GF_Read, 0, row, columns, height, first, columns, height, GDT_Float32, 0, 0) != CE_None)
            return failure(path, "the raster cannot be read from row " + std::to_string(row + 1));
        float* const last = first + static_cast<std::size_t>(height) * static_cast<std::size_t>(columns);
        if (result.hasNoData && !noDataIsNan) {
            for (float* value = first; value != last; ++value)
                if (*value == noDataFloat)
                    *value = std::nanf("");
        } else if (!result.hasNoData) {
            for (const double fill : kFillValues) {
                const auto count = static_cast<std::size_t>(std::count(first, last, static_cast<float>(fill)));
                if (count > 0)
                    result.fillValue = fill;
                result.fillCells += count;
            }
        }
        control.report(static_cast<double>(row + height) / rows);
    }
    return result;
}

}  // namespace kelvara::gdal
