/*
 * Reads a DEM through the GDAL helpers. The raster is opened, a geographic grid is checked against
 * the Earth's extent, band 1 is read under the run control, and then the elevations are scaled to
 * metres. Along the way it collects warnings about a missing or Web Mercator coordinate system and
 * about unmarked fill values. A DEM that is all NaN is refused last, after the scaling.
 */
#include "catchment/dem.h"

#include <algorithm>
#include <cctype>
#include <numbers>
#include <optional>

#include "catchment/gdal_support.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

constexpr double kMetresPerFoot = 0.3048;
constexpr double kMetresPerSurveyFoot = 1200.0 / 3937.0;

// Metres per unit of the band's values: its own unit when it names one, else the horizontal
// unit of a projected grid (a DEM in feet has elevations in feet), else metres.
double elevationUnit(std::string unit, const RasterGrid& grid)
{
    // Unit names are compared in lower case, so "Feet" and "US Survey Foot" also match.
    std::transform(unit.begin(), unit.end(), unit.begin(), [](unsigned char c) { return std::tolower(c); });
    if (unit == "ft" || unit == "foot" || unit == "feet" || unit == "international foot")
        return kMetresPerFoot;
    if (unit == "us survey foot" || unit == "us-ft" || unit == "ftus")
        return kMetresPerSurveyFoot;
    // Any other named unit counts as metres; a geographic grid's horizontal unit is angular, so it
    // cannot give the elevation unit.
    if (!unit.empty() || grid.geographic)
        return 1;
    return grid.metresPerUnit;
}

std::vector<std::string> crsWarnings(const RasterGrid& grid)
{
    if (grid.crsWkt.empty())
        return {"the DEM names no coordinate system: its coordinates are taken as metres"};
    // The WKT goes through gdal::compareSystems against EPSG:3857 rather than a text match; only a
    // Same result warns.
    if (gdal::compareSystems(grid.crsWkt, "EPSG:3857") == gdal_module::Systems::Same)
        return {"the DEM is in Web Mercator (EPSG:3857), whose cells are not of true area: the areas and "
                "weights grow towards the poles; reproject it to an equal-area or local projection"};
    return {};
}

// A geographic grid must lie on the Earth: latitudes within ±90°, at most 360° of longitude.
std::optional<std::string> beyondTheEarth(const RasterGrid& grid)
{
    if (!grid.geographic)
        return std::nullopt;
    const double degreesPerUnit = grid.radiansPerUnit * 180 / std::numbers::pi;
    // transform[3] is the top edge and transform[5] the signed row height, so the bottom is top +
    // rows · transform[5]. In degrees, a top of 60 with 1200 rows of −0.1 gives −60.
    const double top = grid.transform[3] * degreesPerUnit;
    const double bottom = (grid.transform[3] + grid.rows * grid.transform[5]) * degreesPerUnit;
    const double longitudes = grid.columns * std::abs(grid.transform[1]) * degreesPerUnit;
    // Rounding of the cell size in a file, not a real overshoot.
    constexpr double kSlack = 1e-6;
    // Only the larger absolute latitude is tested, so either edge overshooting refuses the DEM.
    if (std::max(std::abs(top), std::abs(bottom)) > 90 + kSlack)
        return "the geographic DEM reaches from latitude " + plainText(bottom) + "° to " + plainText(top)
            + "°, beyond the poles at ±90°";
    if (longitudes > 360 + kSlack)
        return "the geographic DEM spans " + plainText(longitudes) + "° of longitude, more than the Earth's 360°";
    return std::nullopt;
}

}  // namespace

Result<Dem> readDem(const std::string& path, const RunControl& control)
{
    const auto raster = gdal::openRaster(path);
    if (!raster)
        return raster.error();
    auto grid = gdal::gridOf(raster.value(), path);
    if (!grid)
        return grid.error();
    if (const auto fault = beyondTheEarth(grid.value()))
        return LoadError{path, 0, *fault};
    // The extent check comes before the band read, so a grid off the Earth fails before any cell
    // is read.
    auto band = gdal::readBand(raster.value(), path, gdal::wholeGrid(grid.value()), "the raster", control);
    if (!band)
        return band.error();

    auto warnings = crsWarnings(grid.value());
    Dem dem{path, std::move(grid.value()), std::move(band.value().values), std::move(warnings)};
    // fillCells counts the cells holding fillValue; those cells stay elevations, and only a
    // warning is added.
    if (band.value().fillCells > 0)
        dem.warnings.push_back(std::to_string(band.value().fillCells) + " cells hold " + plainText(band.value().fillValue)
                               + ", a common fill value, but the file names no NODATA value: they count as elevations");
    // A factor of exactly 1 skips the pass. In feet, 1000 becomes 304.8 m, and NaN stays NaN.
    const double unit = elevationUnit(raster.value().info().bandUnit, dem.grid);
    if (unit != 1)
        for (float& value : dem.elevation)
            value = static_cast<float>(value * unit);
    // Checked after scaling; with every cell NaN, no area could hold a cell.
    if (std::all_of(dem.elevation.begin(), dem.elevation.end(), [](float value) { return std::isnan(value); }))
        return LoadError{path, 0, "every cell of the DEM is NODATA"};
    return dem;
}

}  // namespace kelvara
