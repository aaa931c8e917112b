/*
 * Resamples a weight raster onto the cells of a DEM's grid. resampleWeights opens the raster and
 * reads its grid, builds the transformation from the DEM's system to the raster's (or none), and
 * finds the window of raster cells under the DEM from a lattice of points. It then reads only that
 * window and refuses any negative value. Each DEM row's cell centres are transformed together and
 * interpolated bilinearly in a grid shifted to the window, so positions line up with the values
 * read. The read reports progress 0–0.5 and the rows 0.5–1, with cancellation checked once per
 * row.
 */
#include "catchment/weight_raster.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "catchment/gdal_support.h"
#include "catchment/grid_sampling.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

// The transformation from the target's system to the source's; nothing (no transformation needed)
// when they are the same or one names none, an error when PROJ knows no way between them.
Result<std::optional<gdal::Transformation>> targetToSource(const RasterGrid& target, const RasterGrid& source,
                                                           const std::string& path)
{
    // made holds either a transformation, which may be empty when none is needed, or an error.
    auto made = gdal::transformation(target.crsWkt, source.crsWkt);
    // With no error the optional is passed on as it is, so an empty one means coordinates are used
    // untransformed.
    if (!made.error)
        return std::move(made.transformation);
    // An unreadable system gets its own message; every other fault reports PROJ's message.
    if (made.error->fault == gdal::TransformationFault::UnreadableSystem)
        return LoadError{path, 0, "the coordinate system of the raster or of the DEM cannot be read"};
    return LoadError{path, 0, gdal::withMessage("the raster's coordinate system cannot be transformed to the DEM's",
                                                made.error->message)};
}

// The source's cells under the target, with two cells of margin for the bilinear neighbours: the
// bounds of a lattice of points over the target taken into the source's cells, within the source.
// Empty when no point reaches the source.
gdal::Window coveringWindow(const RasterGrid& target, const RasterGrid& source,
                            const std::optional<gdal::Transformation>& transformation)
{
    // kSteps 32 gives 33 points on each axis, 1089 in all, including the far edges and corners.
    constexpr int kSteps = 32;
    constexpr double kMargin = 2;
    std::vector<double> xs;
    std::vector<double> ys;
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; j <= kSteps; ++j) {
            // Columns and rows run over the cell edges from 0 to the full size: with 320 columns,
            // i = 1 gives column 10 and i = 32 gives 320.
            const double column = target.columns * static_cast<double>(i) / kSteps;
            const double row = target.rows * static_cast<double>(j) / kSteps;
            // GDAL's affine geotransform: origin plus column and row terms for x (0–2) and y
            // (3–5).
            xs.push_back(target.transform[0] + column * target.transform[1] + row * target.transform[2]);
            ys.push_back(target.transform[3] + column * target.transform[4] + row * target.transform[5]);
        }
    }
    // Preset to 1, so with no transformation every point counts as transformed.
    std::vector<int> transformed(xs.size(), 1);
    if (transformation)
        transformation->transform(xs.size(), xs.data(), ys.data(), transformed.data());
    double left = HUGE_VAL;
    double right = -HUGE_VAL;
    double top = HUGE_VAL;
    double bottom = -HUGE_VAL;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const auto position = source.cellPosition({xs[i], ys[i]});
        // Points the transformation failed on, or with no finite position in the source, do not
        // widen the bounds.
        if (transformed[i] == 0 || !position || !std::isfinite(position->x) || !std::isfinite(position->y))
            continue;
        left = std::min(left, position->x);
        right = std::max(right, position->x);
        top = std::min(top, position->y);
        bottom = std::max(bottom, position->y);
    }
    // The bounds cross only when no point was kept, because left is still HUGE_VAL.
    if (left > right)
        return {};
    // Clamps into [0, size] and then truncates, so the window never extends past the source.
    const auto bound = [](double value, int size) {
        return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(size)));
    };
    // Floor and ceil widen the box to whole cells before the margin: a left of 10.4 gives 8, a
    // right of 20.3 gives 23, a width of 15.
    const int first = bound(std::floor(left) - kMargin, source.columns);
    const int highest = bound(std::floor(top) - kMargin, source.rows);
    // The width or height can be 0 when the whole box is clamped against one edge.
    return gdal::Window{first, highest, bound(std::ceil(right) + kMargin, source.columns) - first,
                        bound(std::ceil(bottom) + kMargin, source.rows) - highest};
}

// The grid of a window of a raster's cells.
RasterGrid windowGrid(const RasterGrid& grid, const gdal::Window& window)
{
    RasterGrid part = grid;
    part.columns = window.columns;
    part.rows = window.rows;
    const auto& t = grid.transform;
    // Only the origin moves to the window's top-left corner. Pixel sizes and rotation terms are
    // kept from the full grid.
    part.transform[0] = t[0] + window.column * t[1] + window.row * t[2];
    part.transform[3] = t[3] + window.column * t[4] + window.row * t[5];
    return part;
}

}  // namespace

Result<std::vector<float>> resampleWeights(const std::string& path, const RasterGrid& target, const RunControl& control)
{
    const auto raster = gdal::openRaster(path);
    if (!raster)
        return raster.error();
    const auto source = gdal::gridOf(raster.value(), path);
    if (!source)
        return source.error();
    auto transformation = targetToSource(target, source.value(), path);
    if (!transformation)
        return transformation.error();
    const auto window = coveringWindow(target, source.value(), transformation.value());
    // The read reports into the first half of the progress range.
    const auto band = gdal::readBand(raster.value(), path, window, "the part of the raster that covers the DEM",
                                     control.stage(0, 0.5));
    if (!band)
        return band.error();
    const std::vector<float>& values = band.value().values;
    // NaN values pass this check because every comparison with NaN is false.
    const auto negative = std::find_if(values.begin(), values.end(), [](float value) { return value < 0; });
    if (negative != values.end())
        return LoadError{path, 0, "negative weight " + plainText(*negative) + ": weights must be 0 or more"};

    // Every entry is overwritten in the loop below, one target row at a time.
    std::vector<float> weights(target.cellCount());
    // One row's coordinates, overwritten in place by the transformation each row.
    std::vector<double> xs(static_cast<std::size_t>(target.columns));
    std::vector<double> ys(xs.size());
    // Preset to 1 for the case without a transformation. With one, each row's call overwrites
    // every flag.
    std::vector<int> transformed(xs.size(), 1);
    const RasterGrid grid = windowGrid(source.value(), window);
    for (int row = 0; row < target.rows; ++row) {
        if (control.cancelled())
            return gdal::cancelled(path);
        for (int column = 0; column < target.columns; ++column) {
            const GridPoint centre = target.cellCentre(column, row);
            xs[static_cast<std::size_t>(column)] = centre.x;
            ys[static_cast<std::size_t>(column)] = centre.y;
        }
        if (transformation.value())
            transformation.value()->transform(xs.size(), xs.data(), ys.data(), transformed.data());
        for (int column = 0; column < target.columns; ++column) {
            const auto c = static_cast<std::size_t>(column);
            // The position is taken in the window's grid because values holds only the window.
            const auto position = grid.cellPosition({xs[c], ys[c]});
            weights[target.index(column, row)]
                = transformed[c] != 0 && position ? bilinearAt(values, grid, *position) : std::nanf("");
        }
        // With 200 rows, finishing row 99 reports 0.5 + 0.5 × 100 / 200 = 0.75.
        control.report(0.5 + 0.5 * (row + 1) / target.rows);
    }
    return weights;
}

}  // namespace kelvara
