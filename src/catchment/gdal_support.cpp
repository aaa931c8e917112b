/*
 * Wraps the GDAL module's table of plain functions in owning C++ objects and Result-returning
 * helpers for the catchment readers. openRaster and readPolygons check the path with stat before
 * they load the module. Raster and Transformation keep the table in their deleter, so each handle
 * is closed through the module that made it. gridOf turns what a raster says of itself into a
 * RasterGrid, and transformation decides whether two systems need a transformation at all.
 * readBand reads band 1 a strip at a time, growing its buffer as rows arrive, turning NODATA into
 * NaN and counting common fill values.
 */
#include "catchment/gdal_support.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "catchment/gdal_module_loader.h"

namespace kelvara::gdal {
namespace {

// Looked for only in bands that declare no NODATA; readBand keeps the last of these that it found.
constexpr std::array<double, 2> kFillValues{-32768, -9999};

// Whether GDAL may be handed the path: a file or folder it may read, or one of its virtual paths.
// A FIFO or device would block GDAL or feed it without end.
std::optional<LoadError> refusedInput(const std::string& path)
{
    // GDAL's virtual paths have no file to stat, so they go through unchecked.
    if (path.starts_with("/vsi"))
        return std::nullopt;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return LoadError{path, 0, "no such file"};
    // Folders pass, because GDAL is handed folders as well as files.
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        return LoadError{path, 0, "not a regular file (a FIFO, device or socket)"};
    return std::nullopt;
}

// The path is checked before the module is loaded, so a missing file is reported as missing even
// when the module is absent.
Result<const gdal_module::Functions*> moduleFor(const std::string& path)
{
    if (auto refused = refusedInput(path))
        return *refused;
    return gdalModule(path);
}

std::string sizeText(int columns, int rows)
{
    return std::to_string(columns) + " x " + std::to_string(rows);
}

}  // namespace

LoadError cancelled(const std::string& path)
{
    return LoadError{path, 0, "cancelled"};
}

std::string withMessage(const std::string& reason, const std::string& message)
{
    return message.empty() ? reason : reason + " (" + message + ")";
}

// The deleter keeps a pointer to the module's table, so the table must outlive the Raster.
Raster::Raster(const gdal_module::Functions& module, gdal_module::Raster* raster, gdal_module::RasterInfo info)
    : m_raster(raster, Closer{&module}), m_info(std::move(info))
{
}

std::optional<std::string> Raster::readRows(int column, int row, int columns, int rows, float* values) const
{
    std::string message;
    // The table is reached through the deleter, so no second pointer to it is stored.
    if (!m_raster.get_deleter().module->readRows(m_raster.get(), column, row, columns, rows, values, &message))
        return message;
    return std::nullopt;
}

Result<Raster> openRaster(const std::string& path)
{
    const auto module = moduleFor(path);
    if (!module)
        return module.error();
    gdal_module::Raster* raster = nullptr;
    gdal_module::RasterInfo info;
    std::string message;
    // `raster` receives a handle only on success, so a failure leaves nothing to close.
    if (!module.value()->openRaster(path.c_str(), &raster, &info, &message))
        return LoadError{path, 0, withMessage("not a raster GDAL can read", message)};
    return Raster(*module.value(), raster, std::move(info));
}

Result<std::vector<gdal_module::PolygonLayer>> readPolygons(const std::string& path)
{
    const auto module = moduleFor(path);
    if (!module)
        return module.error();
    std::vector<gdal_module::PolygonLayer> layers;
    std::string message;
    if (!module.value()->readPolygons(path.c_str(), &layers, &message))
        return LoadError{path, 0, withMessage("not a vector file GDAL can read", message)};
    return layers;
}

Result<RasterGrid> gridOf(const Raster& raster, const std::string& path)
{
    const gdal_module::RasterInfo& info = raster.info();
    RasterGrid grid;
    grid.columns = info.columns;
    grid.rows = info.rows;
    if (info.bands < 1 || grid.columns < 1 || grid.rows < 1)
        return LoadError{path, 0, "the raster has no cells"};
    if (!info.georeferenced)
        return LoadError{path, 0, "the raster is not georeferenced (no cell size or origin)"};
    grid.transform = info.transform;
    // A grid whose cellPosition gives nothing for cell (0, 0) is refused, with an error naming
    // cells without area.
    if (!grid.cellPosition({0, 0}))
        return LoadError{path, 0, "the raster's cells have no area"};
    grid.crsWkt = info.crsWkt;
    grid.geographic = info.geographic;
    grid.radiansPerUnit = info.radiansPerUnit;
    grid.metresPerUnit = info.metresPerUnit;
    // The ellipsoid is copied only for geographic grids; projected grids keep RasterGrid's
    // defaults.
    if (grid.geographic) {
        grid.semiMajorMetres = info.semiMajorMetres;
        grid.flattening = info.flattening;
    }
    // transform[2] and transform[4] are the rotation terms of the affine map, so a geographic grid
    // must have both at 0.
    if (grid.geographic && (grid.transform[2] != 0 || grid.transform[4] != 0))
        return LoadError{path, 0, "a rotated geographic grid has no cell areas Kelvara can compute"};
    return grid;
}

gdal_module::Systems compareSystems(const std::string& first, const std::string& second)
{
    // `first` only labels the load error. A module that cannot load gives Unreadable, the same
    // answer as text that cannot be parsed.
    const auto module = gdalModule(first);
    if (!module)
        return gdal_module::Systems::Unreadable;
    return module.value()->compareSystems(first.c_str(), second.c_str());
}

Transformation::Transformation(const gdal_module::Functions& module, gdal_module::Transformation* transformation)
    : m_transformation(transformation, Closer{&module})
{
}

void Transformation::transform(std::size_t count, double* xs, double* ys, int* succeeded) const
{
    m_transformation.get_deleter().module->transform(m_transformation.get(), count, xs, ys, succeeded);
}

TransformationResult transformation(const std::string& fromWkt, const std::string& toWkt)
{
    // When either side names no system, the result has neither a transformation nor an error, and
    // callers use the coordinates as they are.
    if (fromWkt.empty() || toWkt.empty())
        return {};
    const auto module = gdalModule(fromWkt);
    if (!module)
        return {std::nullopt, TransformationError{TransformationFault::NoWay, module.error().reason}};
    const auto systems = module.value()->compareSystems(fromWkt.c_str(), toWkt.c_str());
    if (systems == gdal_module::Systems::Unreadable)
        return {std::nullopt, TransformationError{TransformationFault::UnreadableSystem, ""}};
    // Identical systems also give neither, so callers tell "none needed" from a failure by the
    // error field alone.
    if (systems == gdal_module::Systems::Same)
        return {};
    gdal_module::Transformation* made = nullptr;
    std::string message;
    if (!module.value()->openTransformation(fromWkt.c_str(), toWkt.c_str(), &made, &message))
        return {std::nullopt, TransformationError{TransformationFault::NoWay, message}};
    // The new handle is wrapped at once, so it is closed when the result's Transformation is
    // destroyed.
    return {Transformation(*module.value(), made), std::nullopt};
}

std::optional<GridPoint> fromLonLat(GridPoint lonLat, const RasterGrid& grid)
{
    if (grid.crsWkt.empty())
        return std::nullopt;
    const auto toGrid = transformation("WGS84", grid.crsWkt);
    if (toGrid.error)
        return std::nullopt;
    GridPoint point = lonLat;
    // Starts at 1 so that a grid already in WGS 84, which gets no transformation, passes the check
    // below with the point unchanged.
    int succeeded = 1;
    if (toGrid.transformation)
        toGrid.transformation->transform(1, &point.x, &point.y, &succeeded);
    // Both a 0 in succeeded and a coordinate that is not finite count as failure.
    if (succeeded == 0 || !std::isfinite(point.x) || !std::isfinite(point.y))
        return std::nullopt;
    return point;
}

Window wholeGrid(const RasterGrid& grid)
{
    return Window{0, 0, grid.columns, grid.rows};
}

Result<BandValues> readBand(const Raster& raster, const std::string& path, const Window& window, const std::string& what,
                            const RunControl& control)
{
    // cellCount multiplies in size_t, so a large window cannot overflow int before it is compared
    // with kMostCells.
    const std::size_t cells = window.cellCount();
    if (cells == 0)
        return BandValues{};
    // For example, 20000 x 6000 = 120,000,000 cells is more than 100,000,000, so the window is
    // refused before anything is allocated.
    if (cells > kMostCells)
        return LoadError{path, 0, what + " has " + sizeText(window.columns, window.rows) + " = " + std::to_string(cells)
                                      + " cells, more than the " + std::to_string(kMostCells)
                                      + " Kelvara reads: crop or resample it first"};
    const gdal_module::RasterInfo& info = raster.info();
    // A block height below 1 is treated as 1.
    const int strip = std::max(1, info.blockRows);
    const auto columns = static_cast<std::size_t>(window.columns);

    BandValues result;
    result.hasNoData = info.hasNoData;
    std::vector<float>& values = result.values;
    const auto noDataFloat = static_cast<float>(info.noData);
    const bool noDataIsNan = result.hasNoData && std::isnan(info.noData);
    // Cancel is checked before each strip and progress is reported after it.
    for (int row = 0; row < window.rows; row += strip) {
        if (control.cancelled())
            return cancelled(path);
        // The last strip can be shorter. For 1000 rows and 256-row blocks the strips are 256, 256,
        // 256, then 232 rows.
        const int height = std::min(strip, window.rows - row);
        const std::size_t start = values.size();
        const std::size_t needed = start + static_cast<std::size_t>(height) * columns;
        try {
            // Doubling, but never past the window: what a file only declares is never allocated.
            if (needed > values.capacity())
                values.reserve(std::min(cells, std::max(needed, 2 * values.capacity())));
            // The size grows to exactly the rows read so far. A bad_alloc from either reserve or
            // resize becomes a load error.
            values.resize(needed);
        } catch (const std::bad_alloc&) {
            return LoadError{path, 0, "not enough memory for " + sizeText(window.columns, window.rows) + " cells"};
        }
        // data() is taken after the resize, because reserve may have moved the buffer.
        float* first = values.data() + start;
        const int fileRow = window.row + row;
        if (const auto message = raster.readRows(window.column, fileRow, window.columns, height, first))
            return LoadError{path, 0, withMessage("the raster cannot be read from row " + std::to_string(fileRow + 1), *message)};
        float* const last = values.data() + needed;
        // A NaN NODATA needs no replacement: those cells are already NaN, and == could never match
        // them.
        if (result.hasNoData && !noDataIsNan) {
            for (float* value = first; value != last; ++value)
                if (*value == noDataFloat)
                    *value = std::nanf("");
        } else if (!result.hasNoData) {
            // Without NODATA the cells are counted but left as they are. fillValue ends as the
            // last value in the list that had any matches, so -9999 wins when both appear;
            // fillCells sums both values over every strip.
            for (const double fill : kFillValues) {
                const auto count = static_cast<std::size_t>(std::count(first, last, static_cast<float>(fill)));
                if (count > 0)
                    result.fillValue = fill;
                result.fillCells += count;
            }
        }
        // The fraction of the window's rows done so far, e.g. 512 of 1000 rows gives 0.512.
        control.report(static_cast<double>(row + height) / window.rows);
    }
    return result;
}

}  // namespace kelvara::gdal
