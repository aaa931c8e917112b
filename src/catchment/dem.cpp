#include "catchment/dem.h"

#include <algorithm>
#include <cctype>

#include "catchment/gdal_support.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

constexpr double kMetresPerFoot = 0.3048;
constexpr double kMetresPerSurveyFoot = 1200.0 / 3937.0;

// Metres per unit of the band's values: its own unit when it names one, else the horizontal
// unit of a projected grid (a DEM in feet has elevations in feet), else metres.
double elevationUnit(GDALRasterBand& band, const RasterGrid& grid)
{
    std::string unit = band.GetUnitType();
    std::transform(unit.begin(), unit.end(), unit.begin(), [](unsigned char c) { return std::tolower(c); });
    if (unit == "ft" || unit == "foot" || unit == "feet" || unit == "international foot")
        return kMetresPerFoot;
    if (unit == "us survey foot" || unit == "us-ft" || unit == "ftus")
        return kMetresPerSurveyFoot;
    if (!unit.empty() || grid.geographic)
        return 1;
    return grid.metresPerUnit;
}

std::vector<std::string> crsWarnings(GDALDataset& dataset)
{
    const OGRSpatialReference* crs = dataset.GetSpatialRef();
    if (crs == nullptr)
        return {"the DEM names no coordinate system: its coordinates are taken as metres"};
    OGRSpatialReference webMercator;
    webMercator.importFromEPSG(3857);
    if (crs->IsSame(&webMercator))
        return {"the DEM is in Web Mercator (EPSG:3857), whose cells are not of true area: the areas and "
                "weights grow towards the poles; reproject it to an equal-area or local projection"};
    return {};
}

}  // namespace

Result<Dem> readDem(const std::string& path, const RunControl& control)
{
    auto dataset = gdal::openRaster(path);
    if (!dataset)
        return dataset.error();
    auto grid = gdal::gridOf(*dataset.value(), path);
    if (!grid)
        return grid.error();
    auto band = gdal::readBand(*dataset.value(), path, control);
    if (!band)
        return band.error();

    Dem dem{path, std::move(grid.value()), std::move(band.value().values), crsWarnings(*dataset.value())};
    if (band.value().fillCells > 0)
        dem.warnings.push_back(std::to_string(band.value().fillCells) + " cells hold " + plainText(band.value().fillValue)
                               + ", a common fill value, but the file names no NODATA value: they count as elevations");
    const double unit = elevationUnit(*dataset.value()->GetRasterBand(1), dem.grid);
    if (unit != 1)
        for (float& value : dem.elevation)
            value = static_cast<float>(value * unit);
    if (std::all_of(dem.elevation.begin(), dem.elevation.end(), [](float value) { return std::isnan(value); }))
        return LoadError{path, 0, "every cell of the DEM is NODATA"};
    return dem;
}

}  // namespace kelvara
