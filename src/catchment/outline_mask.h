#pragma once

#include <string>
#include <vector>

#include "catchment/cell_mask.h"
#include "catchment/dem.h"
#include "platform/result.h"

namespace kelvara {

struct OutlineMask {
    CellMask inside;
    std::size_t cells = 0;
    std::vector<std::string> warnings;
};

// The cells with data whose centres lie inside the polygons of an outline file (shapefile,
// GeoJSON, GeoPackage...; all features of all layers united), reprojected to the DEM's coordinate
// system when it differs. Fails for a file that is not a vector file, one without polygons, a
// coordinate system that cannot be transformed, and an outline that holds no cell of the DEM.
[[nodiscard]] Result<OutlineMask> outlineMask(const std::string& path, const Dem& dem);

}  // namespace kelvara
