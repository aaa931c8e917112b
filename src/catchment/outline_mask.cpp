#include "catchment/outline_mask.h"

#include <ogrsf_frmts.h>

#include "catchment/gdal_support.h"
#include "catchment/polygon_fill.h"

namespace kelvara {
namespace {

// The polygons of a geometry (a polygon, a multipolygon or a collection of them), each as its rings.
void addPolygons(const OGRGeometry& geometry, std::vector<const OGRPolygon*>& polygons)
{
    const auto type = wkbFlatten(geometry.getGeometryType());
    if (type == wkbPolygon) {
        polygons.push_back(geometry.toPolygon());
    } else if (type == wkbMultiPolygon || type == wkbGeometryCollection) {
        for (const OGRGeometry* part : *geometry.toGeometryCollection())
            addPolygons(*part, polygons);
    }
}

std::vector<Ring> ringsOf(const OGRPolygon& polygon)
{
    std::vector<Ring> rings;
    for (const OGRLinearRing* ring : polygon) {
        Ring points;
        for (const OGRPoint& point : *ring)
            points.push_back({point.getX(), point.getY()});
        rings.push_back(std::move(points));
    }
    return rings;
}

// The layer's features in the DEM's coordinate system: a transformation when the systems differ,
// none when they are the same or one of them is not named.
Result<gdal::Transformation> layerToDem(OGRLayer& layer, const RasterGrid& grid, const std::string& path,
                                        std::vector<std::string>& warnings)
{
    const OGRSpatialReference* layerCrs = layer.GetSpatialRef();
    if (layerCrs == nullptr || grid.crsWkt.empty()) {
        warnings.push_back("the outline or the DEM names no coordinate system: the outline is taken in the DEM's");
        return gdal::Transformation();
    }
    OGRSpatialReference from(*layerCrs);
    from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    const auto to = gdal::spatialReference(grid.crsWkt);
    if (!to)
        return LoadError{path, 0, "the DEM's coordinate system cannot be read"};
    if (from.IsSame(to.get()))
        return gdal::Transformation();
    auto transformation = gdal::transformation(from, *to);
    if (!transformation)
        return gdal::failure(path, "the outline's coordinate system cannot be transformed to the DEM's");
    return transformation;
}

}  // namespace

Result<OutlineMask> outlineMask(const std::string& path, const Dem& dem)
{
    auto dataset = gdal::openVector(path);
    if (!dataset)
        return dataset.error();
    const RasterGrid& grid = dem.grid;
    OutlineMask outline{CellMask(dem.elevation.size(), false), 0, {}};
    std::size_t polygonCount = 0;
    for (OGRLayer* layer : dataset.value()->GetLayers()) {
        auto transformation = layerToDem(*layer, grid, path, outline.warnings);
        if (!transformation)
            return transformation.error();
        for (const auto& feature : *layer) {
            OGRGeometry* geometry = feature->GetGeometryRef();
            if (geometry == nullptr)
                continue;
            if (transformation.value() && geometry->transform(transformation.value().get()) != OGRERR_NONE)
                return gdal::failure(path, "a feature of the outline cannot be transformed to the DEM's coordinate system");
            std::vector<const OGRPolygon*> polygons;
            addPolygons(*geometry, polygons);
            for (const OGRPolygon* polygon : polygons) {
                const auto cells = ringsInCells(ringsOf(*polygon), grid);
                if (!cells)
                    return LoadError{path, 0, "a coordinate of the outline is not a finite number"};
                fillPolygon(outline.inside, grid.columns, grid.rows, *cells);
            }
            polygonCount += polygons.size();
        }
    }
    if (polygonCount == 0)
        return LoadError{path, 0, "the outline holds no polygon"};
    outline.cells = keepCellsWithData(outline.inside, dem);
    if (outline.cells == 0)
        return LoadError{path, 0, "the outline holds no cell of the DEM with data: it lies outside the DEM or in its "
                                  "NODATA area (or in another coordinate system than it names)"};
    return outline;
}

}  // namespace kelvara
