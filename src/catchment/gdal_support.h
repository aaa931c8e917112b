#pragma once

// What the layer's readers share of GDAL, which they reach through the GDAL module opened on first
// use (catchment/gdal_interface.h): no header here shows GDAL, and a process maps it only once a
// raster, an outline or a transformation is asked for.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catchment/gdal_interface.h"
#include "catchment/raster_grid.h"
#include "platform/result.h"
#include "platform/run_control.h"

namespace kelvara::gdal {

// The most cells read of one raster: 400 MB as float, more than any catchment needs.
inline constexpr std::size_t kMostCells = 100000000;

[[nodiscard]] LoadError cancelled(const std::string& path);

// An open raster file and what it says of itself.
class Raster {
public:
    Raster(const gdal_module::Functions& module, gdal_module::Raster* raster, gdal_module::RasterInfo info);
    [[nodiscard]] const gdal_module::RasterInfo& info() const { return m_info; }
    // Rows of band 1 as float; GDAL's message (maybe empty) when they cannot be read.
    [[nodiscard]] std::optional<std::string> readRows(int column, int row, int columns, int rows, float* values) const;

private:
    struct Closer {
        const gdal_module::Functions* module;
        void operator()(gdal_module::Raster* raster) const { module->closeRaster(raster); }
    };
    std::unique_ptr<gdal_module::Raster, Closer> m_raster;
    gdal_module::RasterInfo m_info;
};

// Fails for a missing file, a FIFO, device or socket (which GDAL would block on or read
// forever), a file GDAL cannot read as a raster, and when the module cannot be loaded. Folders and
// GDAL's virtual paths (/vsizip/...) go to GDAL.
[[nodiscard]] Result<Raster> openRaster(const std::string& path);

// The polygons of every layer of a vector file (shapefile, GeoJSON, GeoPackage...), each layer in
// its own coordinate system; fails as openRaster does.
[[nodiscard]] Result<std::vector<gdal_module::PolygonLayer>> readPolygons(const std::string& path);

// The grid of a raster: size, affine map, coordinate system and its units.
[[nodiscard]] Result<RasterGrid> gridOf(const Raster& raster, const std::string& path);

// Whether two coordinate systems (WKT or a name such as "EPSG:3857") are the same; Unreadable also
// when the module cannot be loaded.
[[nodiscard]] gdal_module::Systems compareSystems(const std::string& first, const std::string& second);

// Points from one coordinate system to another.
class Transformation {
public:
    Transformation(const gdal_module::Functions& module, gdal_module::Transformation* transformation);
    // In place; succeeded[i] becomes 0 for a point that cannot be transformed.
    void transform(std::size_t count, double* xs, double* ys, int* succeeded) const;

private:
    struct Closer {
        const gdal_module::Functions* module;
        void operator()(gdal_module::Transformation* transformation) const { module->closeTransformation(transformation); }
    };
    std::unique_ptr<gdal_module::Transformation, Closer> m_transformation;
};

// What takes points of `from` into `to`: nothing when both name the same system or either names
// none; an error (the reason, with GDAL's message) when a system cannot be read or PROJ knows no
// way between them.
enum class TransformationFault { UnreadableSystem, NoWay };
struct TransformationError {
    TransformationFault fault;
    std::string message;
};
struct TransformationResult {
    std::optional<Transformation> transformation;
    std::optional<TransformationError> error;
};
[[nodiscard]] TransformationResult transformation(const std::string& fromWkt, const std::string& toWkt);
// "reason (GDAL's message)", or the reason alone when GDAL gave none.
[[nodiscard]] std::string withMessage(const std::string& reason, const std::string& message);

// A longitude/latitude (WGS 84) point in the grid's coordinate system; nothing when the grid
// names no system or PROJ cannot transform it.
[[nodiscard]] std::optional<GridPoint> fromLonLat(GridPoint lonLat, const RasterGrid& grid);

// A block of cells of a raster: columns column..column + columns - 1, rows likewise.
struct Window {
    int column = 0;
    int row = 0;
    int columns = 0;
    int rows = 0;

    [[nodiscard]] std::size_t cellCount() const
    {
        return static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    }
};
[[nodiscard]] Window wholeGrid(const RasterGrid& grid);

// The values of band 1 in a window, row by row from the top, as float with NaN for the band's
// NODATA value. A window of more than kMostCells is refused before anything is allocated ("what"
// names it in the message); the rest is read a strip of blocks at a time, the values growing as
// they come, so that a file that declares more than it holds fails at the row where it ends, and
// progress and cancel are seen between strips.
struct BandValues {
    std::vector<float> values;
    bool hasNoData = false;
    // Cells holding a common fill value (-32768, -9999) in a band without NODATA, and which.
    std::size_t fillCells = 0;
    double fillValue = 0;
};
[[nodiscard]] Result<BandValues> readBand(const Raster& raster, const std::string& path, const Window& window,
                                          const std::string& what, const RunControl& control);

}  // namespace kelvara::gdal
