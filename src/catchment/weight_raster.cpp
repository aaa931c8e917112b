#include "catchment/weight_raster.h"

#include <algorithm>
#include <cmath>

#include "catchment/gdal_support.h"
#include "catchment/grid_sampling.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

// The transformation from the target's system to the source's; null (no transformation needed)
// when they are the same or one names none, an error when PROJ knows no way between them.
Result<gdal::Transformation> targetToSource(const RasterGrid& target, const RasterGrid& source, const std::string& path)
{
    if (target.crsWkt.empty() || source.crsWkt.empty())
        return gdal::Transformation();
    const auto from = gdal::spatialReference(target.crsWkt);
    const auto to = gdal::spatialReference(source.crsWkt);
    if (!from || !to)
        return LoadError{path, 0, "the coordinate system of the raster or of the DEM cannot be read"};
    if (from->IsSame(to.get()))
        return gdal::Transformation();
    auto transformation = gdal::transformation(*from, *to);
    if (!transformation)
        return gdal::failure(path, "the raster's coordinate system cannot be transformed to the DEM's");
    return transformation;
}

}  // namespace

Result<std::vector<float>> resampleWeights(const std::string& path, const RasterGrid& target, const RunControl& control)
{
    auto dataset = gdal::openRaster(path);
    if (!dataset)
        return dataset.error();
    const auto source = gdal::gridOf(*dataset.value(), path);
    if (!source)
        return source.error();
    auto transformation = targetToSource(target, source.value(), path);
    if (!transformation)
        return transformation.error();
    const auto band = gdal::readBand(*dataset.value(), path, control.stage(0, 0.5));
    if (!band)
        return band.error();
    const std::vector<float>& values = band.value().values;
    const auto negative = std::find_if(values.begin(), values.end(), [](float value) { return value < 0; });
    if (negative != values.end())
        return LoadError{path, 0, "negative weight " + plainText(*negative) + ": weights must be 0 or more"};

    std::vector<float> weights(target.cellCount());
    std::vector<double> xs(static_cast<std::size_t>(target.columns));
    std::vector<double> ys(xs.size());
    std::vector<int> transformed(xs.size(), TRUE);
    const RasterGrid& grid = source.value();
    for (int row = 0; row < target.rows; ++row) {
        if (control.cancelled())
            return gdal::cancelled(path);
        for (int column = 0; column < target.columns; ++column) {
            const GridPoint centre = target.cellCentre(column, row);
            xs[static_cast<std::size_t>(column)] = centre.x;
            ys[static_cast<std::size_t>(column)] = centre.y;
        }
        if (transformation.value())
            transformation.value()->Transform(static_cast<int>(xs.size()), xs.data(), ys.data(), nullptr, transformed.data());
        for (int column = 0; column < target.columns; ++column) {
            const auto c = static_cast<std::size_t>(column);
            const auto position = grid.cellPosition({xs[c], ys[c]});
            weights[target.index(column, row)]
                = transformed[c] != 0 && position ? bilinearAt(values, grid, *position) : std::nanf("");
        }
        control.report(0.5 + 0.5 * (row + 1) / target.rows);
    }
    return weights;
}

}  // namespace kelvara
