// The GDAL module: opens rasters and vector files and transforms points for the catchment layer,
// which loads it on first use (catchment/gdal_support.cpp). Everything that needs GDAL's headers
// or library is here; what the values mean stays with the catchment layer.
#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <memory>
#include <mutex>

#include "catchment/gdal_interface.h"

namespace kelvara::gdal_module {

// The module's own handle behind the interface's opaque Raster. It owns the dataset, so deleting
// it in closeRaster closes the file.
struct Raster {
    GDALDatasetUniquePtr dataset;
};

// Owns the OGR transformation; deleting it in closeTransformation releases it.
struct Transformation {
    std::unique_ptr<OGRCoordinateTransformation> transformation;
};

namespace {

// 8 MiB, set as GDAL's whole block cache in ensureRegistered.
constexpr GIntBig kBlockCacheBytes = 8 * 1024 * 1024;

// Registers the drivers once, keeps GDAL's block cache small (the readers read each block once)
// and makes GDAL keep its messages for the errors instead of printing them.
void ensureRegistered()
{
    // call_once makes the first caller from any thread do the setup while others wait for it;
    // later calls only check the flag.
    static std::once_flag once;
    std::call_once(once, [] {
        GDALAllRegister();
        GDALSetCacheMax64(kBlockCacheBytes);
        // The quiet handler prints nothing but still records errors, so CPLGetLastErrorMsg can
        // return them in failed.
        CPLSetErrorHandler(CPLQuietErrorHandler);
    });
}

// Copies GDAL's last recorded error into the message and returns false, so a failing function can
// end with `return failed(message);`. Callers call CPLErrorReset first so that a message left by
// an earlier call is not reported.
bool failed(std::string* message)
{
    *message = CPLGetLastErrorMsg();
    return false;
}

// exportToWkt allocates with GDAL's allocator. The text is copied into a std::string and freed
// with CPLFree, and a null result gives an empty string.
std::string wktOf(const OGRSpatialReference& reference)
{
    char* wkt = nullptr;
    reference.exportToWkt(&wkt);
    std::string text = wkt != nullptr ? wkt : "";
    CPLFree(wkt);
    return text;
}

// Parses WKT or a name within GDAL's limits for user input. It forces x-first axis order
// (longitude, easting), so points keep the order the interface promises whatever the authority
// declares. Returns null when the text cannot be parsed.
std::unique_ptr<OGRSpatialReference> referenceOf(const char* system)
{
    auto reference = std::make_unique<OGRSpatialReference>();
    if (reference->SetFromUserInput(system, OGRSpatialReference::SET_FROM_USER_INPUT_LIMITATIONS_get()) != OGRERR_NONE)
        return nullptr;
    reference->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return reference;
}

// Fills info from the dataset and, only on success, gives the caller a new Raster that it must
// pass to closeRaster. Fields that are not set keep RasterInfo's defaults, e.g. metresPerUnit
// stays 1 when the file names no coordinate system.
bool openRaster(const char* path, Raster** raster, RasterInfo* info, std::string* message)
{
    ensureRegistered();
    CPLErrorReset();
    GDALDatasetUniquePtr dataset(GDALDataset::Open(path, GDAL_OF_RASTER | GDAL_OF_READONLY));
    if (!dataset)
        return failed(message);
    info->columns = dataset->GetRasterXSize();
    info->rows = dataset->GetRasterYSize();
    info->bands = dataset->GetRasterCount();
    info->georeferenced = dataset->GetGeoTransform(info->transform.data()) == CE_None;
    if (const OGRSpatialReference* crs = dataset->GetSpatialRef()) {
        info->crsWkt = wktOf(*crs);
        info->geographic = crs->IsGeographic();
        if (info->geographic) {
            info->radiansPerUnit = crs->GetAngularUnits();
            info->semiMajorMetres = crs->GetSemiMajor();
            // GDAL gives the inverse flattening, which is 0 for a sphere, so flattening becomes 0
            // instead of dividing by zero. For example, an inverse flattening of 300 gives 1/300 ≈
            // 0.00333.
            info->flattening = crs->GetInvFlattening() > 0 ? 1 / crs->GetInvFlattening() : 0;
        } else {
            // The linear unit in metres, e.g. 0.3048 for a system in feet.
            info->metresPerUnit = crs->GetLinearUnits();
        }
    }
    // Only band 1 is described. A raster without bands keeps the defaults, and gridOf refuses it.
    if (info->bands > 0) {
        GDALRasterBand* band = dataset->GetRasterBand(1);
        info->bandUnit = band->GetUnitType();
        int hasNoData = 0;
        info->noData = band->GetNoDataValue(&hasNoData);
        info->hasNoData = hasNoData != 0;
        int blockColumns = 0;
        // Only the block height is kept, because readBand reads strips of that many rows.
        band->GetBlockSize(&blockColumns, &info->blockRows);
    }
    *raster = new Raster{std::move(dataset)};
    return true;
}

// Reads a window of band 1 into values, with GDAL converting to float. Spacings of 0 mean rows
// packed tightly, `columns` floats each, so values must hold columns × rows floats.
bool readRows(Raster* raster, int column, int row, int columns, int rows, float* values, std::string* message)
{
    CPLErrorReset();
    GDALRasterBand* band = raster->dataset->GetRasterBand(1);
    if (band->RasterIO(GF_Read, column, row, columns, rows, values, columns, rows, GDT_Float32, 0, 0) != CE_None)
        return failed(message);
    return true;
}

void closeRaster(Raster* raster)
{
    delete raster;
}

// The polygons of a geometry (a polygon, a multipolygon or a collection of them), each as its rings.
void addPolygons(const OGRGeometry& geometry, std::vector<Polygon>& polygons)
{
    // wkbFlatten drops the Z and M flags, so 3D polygons are read too, keeping only x and y.
    const auto type = wkbFlatten(geometry.getGeometryType());
    if (type == wkbPolygon) {
        Polygon rings;
        for (const OGRLinearRing* ring : *geometry.toPolygon()) {
            Ring points;
            for (const OGRPoint& point : *ring)
                points.push_back({point.getX(), point.getY()});
            rings.push_back(std::move(points));
        }
        polygons.push_back(std::move(rings));
    } else if (type == wkbMultiPolygon || type == wkbGeometryCollection) {
        for (const OGRGeometry* part : *geometry.toGeometryCollection())
            addPolygons(*part, polygons);
    }
}

// Appends one PolygonLayer for each layer, even a layer without polygons. Features without a
// geometry are skipped.
bool readPolygons(const char* path, std::vector<PolygonLayer>* layers, std::string* message)
{
    ensureRegistered();
    CPLErrorReset();
    GDALDatasetUniquePtr dataset(GDALDataset::Open(path, GDAL_OF_VECTOR | GDAL_OF_READONLY));
    if (!dataset)
        return failed(message);
    for (OGRLayer* layer : dataset->GetLayers()) {
        PolygonLayer polygons;
        if (const OGRSpatialReference* crs = layer->GetSpatialRef())
            polygons.crsWkt = wktOf(*crs);
        for (const auto& feature : *layer)
            if (const OGRGeometry* geometry = feature->GetGeometryRef())
                addPolygons(*geometry, polygons.polygons);
        layers->push_back(std::move(polygons));
    }
    return true;
}

// Unreadable when either text cannot be parsed; otherwise IsSame decides.
Systems compareSystems(const char* first, const char* second)
{
    ensureRegistered();
    const auto one = referenceOf(first);
    const auto other = referenceOf(second);
    if (!one || !other)
        return Systems::Unreadable;
    return one->IsSame(other.get()) ? Systems::Same : Systems::Different;
}

// Fails when either system cannot be parsed or no transformation can be created. On success the
// caller owns the new handle until it calls closeTransformation.
bool openTransformation(const char* from, const char* to, Transformation** transformation, std::string* message)
{
    ensureRegistered();
    const auto source = referenceOf(from);
    const auto target = referenceOf(to);
    CPLErrorReset();
    if (!source || !target)
        return failed(message);
    std::unique_ptr<OGRCoordinateTransformation> made(OGRCreateCoordinateTransformation(source.get(), target.get()));
    if (!made)
        return failed(message);
    *transformation = new Transformation{std::move(made)};
    return true;
}

void transform(Transformation* transformation, std::size_t count, double* xs, double* ys, int* succeeded)
{
    // False when any point fails; which ones is in `succeeded`.
    transformation->transformation->Transform(count, xs, ys, nullptr, succeeded);
}

void closeTransformation(Transformation* transformation)
{
    delete transformation;
}

// The initialisers are positional, so their order must match the members of Functions, with
// version first so the loader can check it before using any pointer.
constexpr Functions kFunctions{kInterfaceVersion, openRaster,       readRows,  closeRaster,        readPolygons,
                               compareSystems,    openTransformation, transform, closeTransformation};

}  // namespace
}  // namespace kelvara::gdal_module

// extern "C" and default visibility keep this name unmangled and exported, so dlsym finds it by
// kEntryPoint. It returns the address of a static table that stays valid while the module is
// loaded.
extern "C" __attribute__((visibility("default"))) const kelvara::gdal_module::Functions* kelvara_gdal_module()
{
    return &kelvara::gdal_module::kFunctions;
}
