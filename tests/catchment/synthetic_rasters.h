#pragma once

// Rasters and outlines the catchment tests (and the benchmark and demo files) make for themselves:
// a float32 grid from a function of the cell centre, written through GDAL.
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../process_scratch.h"

namespace kelvara::catchment_testing {

// A folder of this process, removed with everything in it when the process ends.
inline const std::filesystem::path& scratchFolder()
{
    return test_support::processScratch();
}

// The size, place, coordinate system and file format of a raster a test writes.
struct TestRaster {
    int columns = 100;
    int rows = 100;
    // GDAL's affine map: x = t0 + c t1 + r t2, y = t3 + c t4 + r t5.
    std::array<double, 6> transform{0, 10, 0, 1000, 0, -10};
    // EPSG code of the coordinate system; 0 writes none, or the WKT when one is given.
    int epsg = 32633;
    std::string wkt{};
    std::optional<double> noData;
    std::string driver = "GTiff";
    std::vector<std::string> creationOptions{};
    std::string unit{};
    // Only this block of cells (column, row, columns, rows) is written: with the creation options
    // TILED=YES and SPARSE_OK=TRUE, a small file that declares a large raster.
    std::optional<std::array<int, 4>> written{};
};

// The value at a cell centre (x, y in the raster's coordinates); NaN writes the NODATA value.
using CellFunction = std::function<double(double x, double y)>;

inline std::string writeRaster(const std::filesystem::path& path, const TestRaster& raster, const CellFunction& value)
{
    GDALAllRegister();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(raster.driver.c_str());
    if (driver == nullptr)
        throw std::runtime_error("no GDAL driver " + raster.driver);
    std::vector<const char*> options;
    for (const std::string& option : raster.creationOptions)
        options.push_back(option.c_str());
    options.push_back(nullptr);
    const bool direct = raster.driver == "GTiff";
    // Drivers that cannot create (the ESRI ASCII grid) copy from a grid made in memory.
    GDALDriver* maker = direct ? driver : GetGDALDriverManager()->GetDriverByName("MEM");
    GDALDatasetUniquePtr dataset(maker->Create(direct ? path.c_str() : "", raster.columns, raster.rows, 1, GDT_Float32,
                                               direct ? const_cast<char**>(options.data()) : nullptr));
    if (!dataset)
        throw std::runtime_error("cannot create " + path.string());
    auto transform = raster.transform;
    dataset->SetGeoTransform(transform.data());
    if (!raster.wkt.empty()) {
        dataset->SetProjection(raster.wkt.c_str());
    } else if (raster.epsg != 0) {
        OGRSpatialReference crs;
        crs.importFromEPSG(raster.epsg);
        dataset->SetSpatialRef(&crs);
    }
    GDALRasterBand* band = dataset->GetRasterBand(1);
    if (raster.noData)
        band->SetNoDataValue(*raster.noData);
    if (!raster.unit.empty())
        band->SetUnitType(raster.unit.c_str());
    const auto [firstColumn, firstRow, columns, rows] = raster.written.value_or(std::array{0, 0, raster.columns, raster.rows});
    std::vector<float> row(static_cast<std::size_t>(columns));
    for (int r = firstRow; r < firstRow + rows; ++r) {
        for (int c = firstColumn; c < firstColumn + columns; ++c) {
            const double x = transform[0] + (c + 0.5) * transform[1] + (r + 0.5) * transform[2];
            const double y = transform[3] + (c + 0.5) * transform[4] + (r + 0.5) * transform[5];
            const double v = value(x, y);
            row[static_cast<std::size_t>(c - firstColumn)]
                = static_cast<float>(std::isnan(v) && raster.noData ? *raster.noData : v);
        }
        if (band->RasterIO(GF_Write, firstColumn, r, columns, 1, row.data(), columns, 1, GDT_Float32, 0, 0) != CE_None)
            throw std::runtime_error("cannot write " + path.string());
    }
    if (!direct) {
        GDALDatasetUniquePtr copy(driver->CreateCopy(path.c_str(), dataset.get(), FALSE,
                                                     const_cast<char**>(options.data()), nullptr, nullptr));
        if (!copy)
            throw std::runtime_error("cannot copy to " + path.string());
    }
    return path.string();
}

// A 30000 x 30000 GeoTIFF of 2 m cells that takes a few kilobytes: one block written, the rest sparse.
inline TestRaster sparseRaster()
{
    TestRaster sparse;
    sparse.columns = 30000;
    sparse.rows = 30000;
    sparse.transform = {500000, 2, 0, 5000000, 0, -2};
    sparse.creationOptions = {"TILED=YES", "SPARSE_OK=TRUE"};
    sparse.written = std::array{0, 0, 10, 10};
    return sparse;
}

// A local engineering system: no transformation reaches it from the Earth's systems.
inline const std::string kSiteGridWkt = R"(LOCAL_CS["site grid",UNIT["metre",1]])";

inline std::string writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// A GeoJSON file of one polygon feature per ring list (the first ring outer, the others holes),
// in the coordinates given; the EPSG code names them (0: GeoJSON's default, longitude/latitude).
inline std::string writePolygons(const std::filesystem::path& path,
                                 const std::vector<std::vector<std::vector<std::array<double, 2>>>>& polygons,
                                 int epsg)
{
    std::string text = "{\"type\":\"FeatureCollection\",";
    if (epsg != 0)
        text += "\"crs\":{\"type\":\"name\",\"properties\":{\"name\":\"urn:ogc:def:crs:EPSG::" + std::to_string(epsg)
            + "\"}},";
    text += "\"features\":[";
    for (std::size_t p = 0; p < polygons.size(); ++p) {
        text += std::string(p > 0 ? "," : "") + "{\"type\":\"Feature\",\"properties\":{},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[";
        for (std::size_t r = 0; r < polygons[p].size(); ++r) {
            text += std::string(r > 0 ? "," : "") + "[";
            const auto& ring = polygons[p][r];
            for (std::size_t i = 0; i <= ring.size(); ++i) {
                const auto& point = ring[i % ring.size()];
                text += std::string(i > 0 ? "," : "") + "[" + std::to_string(point[0]) + "," + std::to_string(point[1]) + "]";
            }
            text += "]";
        }
        text += "]}}";
    }
    return writeText(path, text + "]}");
}

}  // namespace kelvara::catchment_testing
