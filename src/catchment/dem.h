#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "catchment/raster_grid.h"
#include "platform/result.h"
#include "platform/run_control.h"

namespace kelvara {

// A digital elevation model as read: elevations in metres, row by row from the top, NaN where
// the file has no data; what the reader noticed (fill values without a NODATA tag, a coordinate
// system whose cell areas are not true) as warnings to show.
struct Dem {
    std::string path;
    RasterGrid grid;
    std::vector<float> elevation;
    std::vector<std::string> warnings;

    [[nodiscard]] bool hasData(std::size_t cell) const { return !std::isnan(elevation[cell]); }
};

// Reads band 1 of any raster GDAL reads. Elevations in feet (the band's unit, or else the linear
// unit of a projected coordinate system) become metres. Fails for a missing or unreadable file,
// a FIFO or device, one that is not a raster, a raster without georeferencing, one of more than
// gdal::kMostCells cells, a geographic one beyond the poles or wider than the Earth, one without a
// cell of data, and when cancelled.
[[nodiscard]] Result<Dem> readDem(const std::string& path, const RunControl& control = {});

}  // namespace kelvara
