/*
 * Loads a catchment in four stages that share one run control. The DEM is read first. The area
 * variant then becomes a cell mask: an outline rasterised on the DEM, a watershed traced from an
 * outlet, or every cell with data. The erosion and fertility rasters, when given, are resampled
 * and multiplied. Last, the elevation curve is computed. Progress is split into the slices 0–0.4,
 * 0.4–0.8 and 0.8–0.95 before the final report of 1. Each stage returns its error at once.
 * Warnings are gathered from the DEM, the area and the curve, in that order.
 */
#include "catchment/catchment.h"

#include "catchment/gdal_support.h"
#include "catchment/outline_mask.h"
#include "catchment/watershed.h"
#include "catchment/weight_raster.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/utf8_text.h"

namespace kelvara {
namespace {

// The cells of the requested area and what was noticed on the way.
struct AreaCells {
    CellMask inside;
    std::optional<GridPoint> outlet;
    std::vector<std::string> warnings;
};

// Dispatches on the area variant; WholeRaster is the fallthrough. Only the outlet case fills
// outlet, and it holds the cell the watershed started from, which need not be the one asked for.
Result<AreaCells> cellsOf(const CatchmentArea& area, const Dem& dem, const RunControl& control)
{
    if (const auto* outline = std::get_if<OutlineFile>(&area)) {
        auto mask = outlineMask(outline->path, dem);
        if (!mask)
            return mask.error();
        return AreaCells{std::move(mask.value().inside), std::nullopt, std::move(mask.value().warnings)};
    }
    if (const auto* outlet = std::get_if<Outlet>(&area)) {
        GridPoint point = outlet->point;
        // A lon/lat outlet is projected into the DEM's grid coordinates first; the error names the
        // DEM's path, as the outlet has no file of its own.
        if (outlet->lonLat) {
            const auto projected = gdal::fromLonLat(point, dem.grid);
            if (!projected)
                return LoadError{dem.path, 0, "the outlet's longitude and latitude cannot be transformed to the DEM's "
                                              "coordinate system"};
            point = *projected;
        }
        auto watershed = watershedOf(dem, point, control);
        if (!watershed)
            return watershed.error();
        std::vector<std::string> warnings;
        // A zero move adds no warning; otherwise the warning gives the count of cells moved and
        // the new outlet's coordinates as plain text.
        if (watershed.value().moved > 0)
            warnings.push_back("the outlet moved " + std::to_string(watershed.value().moved)
                               + " cells to the highest flow accumulation near it, (" + plainText(watershed.value().outlet.x)
                               + ", " + plainText(watershed.value().outlet.y) + ")");
        return AreaCells{std::move(watershed.value().inside), watershed.value().outlet, std::move(warnings)};
    }
    return AreaCells{wholeRaster(dem), std::nullopt, {}};
}

// The product of the weight rasters on the DEM's grid; nothing when none is given.
Result<std::optional<std::vector<float>>> weightsOf(const CatchmentRequest& request, const RasterGrid& grid,
                                                   const RunControl& control)
{
    std::optional<std::vector<float>> product;
    // Pointers keep erosion first and fertility second, so their progress slices are always 0–0.5
    // and 0.5–1 of this stage, even when one of them is absent.
    const std::array<const std::optional<std::string>*, 2> rasters{&request.erosion, &request.fertility};
    for (std::size_t i = 0; i < rasters.size(); ++i) {
        if (!*rasters[i])
            continue;
        auto weights = resampleWeights(**rasters[i], grid, control.stage(i * 0.5, (i + 1) * 0.5));
        if (!weights)
            return weights.error();
        // The first raster present becomes the product; each later one multiplies in cell by cell,
        // so a NaN in either leaves NaN, which forEachCell later treats as a cell without a
        // weight.
        if (!product) {
            product = std::move(weights.value());
            continue;
        }
        for (std::size_t cell = 0; cell < product->size(); ++cell)
            (*product)[cell] *= weights.value()[cell];
    }
    // With neither raster given the optional stays empty, and the curve counts each cell by its
    // area alone.
    return product;
}

}  // namespace

Result<Catchment> loadCatchment(const CatchmentRequest& request, const RunControl& control)
{
    auto dem = readDem(request.dem, control.stage(0, 0.4));
    if (!dem)
        return dem.error();
    auto cells = cellsOf(request.area, dem.value(), control.stage(0.4, 0.8));
    if (!cells)
        return cells.error();
    const auto weights = weightsOf(request, dem.value().grid, control.stage(0.8, 0.95));
    if (!weights)
        return weights.error();
    // Checked once more after every stage, since the curve computation takes no control and cannot
    // be cancelled.
    if (control.cancelled())
        return gdal::cancelled(request.dem);
    CurvePicture picture = request.picture;
    if (picture.title.empty())
        picture.title = displayText(fileNameOf(request.dem));
    // A null pointer tells the curve that no weights were given.
    auto curve = catchmentCurve(dem.value(), cells.value().inside, weights.value() ? &*weights.value() : nullptr, picture);
    if (!curve)
        return curve.error();
    control.report(1);

    Catchment catchment;
    catchment.warnings = dem.value().warnings;
    catchment.warnings.insert(catchment.warnings.end(), cells.value().warnings.begin(), cells.value().warnings.end());
    catchment.warnings.insert(catchment.warnings.end(), curve.value().notices.begin(), curve.value().notices.end());
    // The DEM is moved only here, after every read of dem.value() above; from then on the
    // catchment shares it read-only.
    catchment.dem = std::make_shared<const Dem>(std::move(dem.value()));
    catchment.inside = std::move(cells.value().inside);
    catchment.outlet = cells.value().outlet;
    catchment.curve = std::move(curve.value());
    return catchment;
}

}  // namespace kelvara
