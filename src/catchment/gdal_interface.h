#pragma once

// The functions of the GDAL module (kelvara-gdal.so, the one part of Kelvara that links GDAL), which
// the catchment layer opens on first use: a process that reads no raster or outline never maps GDAL.
// Plain structs and standard types only; the module and the programs are built together, and the
// version refuses a module of another build.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace kelvara::gdal_module {

inline constexpr int kInterfaceVersion = 2;
// The module's one exported symbol: a function without arguments returning the table below.
inline constexpr const char* kEntryPoint = "kelvara_gdal_module";

// What a raster file says of itself and of its band 1.
struct RasterInfo {
    int columns = 0;
    int rows = 0;
    int bands = 0;
    bool georeferenced = false;
    // GDAL's affine map: x = t0 + c t1 + r t2, y = t3 + c t4 + r t5.
    std::array<double, 6> transform{};
    // The coordinate system as WKT; empty when the file names none.
    std::string crsWkt;
    bool geographic = false;
    double radiansPerUnit = 0;
    double metresPerUnit = 1;
    // The ellipsoid of a geographic system's datum: semi-major axis (m) and flattening.
    double semiMajorMetres = 0;
    double flattening = 0;
    std::string bandUnit;
    bool hasNoData = false;
    double noData = 0;
    // Rows of a block of band 1: reads go a strip of blocks at a time.
    int blockRows = 1;
};

// A polygon as its rings (the first the outer one, the others holes), points as x, y.
using Ring = std::vector<std::array<double, 2>>;
using Polygon = std::vector<Ring>;

// The polygons of one layer of a vector file, in the layer's coordinate system (empty WKT: none named).
struct PolygonLayer {
    std::string crsWkt;
    std::vector<Polygon> polygons;
};

enum class Systems { Same, Different, Unreadable };

struct Raster;          // an open raster, the module's own
struct Transformation;  // from one coordinate system to another, the module's own

// A coordinate system is given as WKT or as a name GDAL knows without files or network ("WGS84",
// "EPSG:3857"); x comes first (longitude, easting) whatever the authority's axis order. A function
// that fails returns false and puts GDAL's last message (maybe empty) into `message`.
struct Functions {
    int version;
    bool (*openRaster)(const char* path, Raster** raster, RasterInfo* info, std::string* message);
    // Rows of band 1 as float, `columns` values a row, into `values`.
    bool (*readRows)(Raster* raster, int column, int row, int columns, int rows, float* values, std::string* message);
    void (*closeRaster)(Raster* raster);
    bool (*readPolygons)(const char* path, std::vector<PolygonLayer>* layers, std::string* message);
    Systems (*compareSystems)(const char* first, const char* second);
    // Null when PROJ knows no way between the two.
    bool (*openTransformation)(const char* from, const char* to, Transformation** transformation, std::string* message);
    // Transforms the points in place; succeeded[i] becomes 0 for a point that cannot be transformed.
    void (*transform)(Transformation* transformation, std::size_t count, double* xs, double* ys, int* succeeded);
    void (*closeTransformation)(Transformation* transformation);
};

using EntryPoint = const Functions* (*)();

}  // namespace kelvara::gdal_module
