#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "catchment/catchment_curve.h"
#include "catchment/cell_mask.h"
#include "catchment/dem.h"
#include "platform/result.h"
#include "platform/run_control.h"

namespace kelvara {

// Which cells of the DEM make the catchment: all with data, those inside an outline file, or
// those draining to an outlet (in the DEM's coordinates, or longitude and latitude in WGS 84).
struct WholeRaster {};
struct OutlineFile {
    std::string path;
};
struct Outlet {
    GridPoint point;
    bool lonLat = false;
};
using CatchmentArea = std::variant<WholeRaster, OutlineFile, Outlet>;

struct CatchmentRequest {
    std::string dem;
    CatchmentArea area{};
    // Weight rasters; a cell counts by its area times both.
    std::optional<std::string> erosion{};
    std::optional<std::string> fertility{};
    // Where the reference hypsometry goes; its title is the DEM's file name when left empty.
    CurvePicture picture{};
};

// A loaded catchment: the DEM (shared, as snapshots of a document share it), its cells, the outlet
// a watershed was taken from, the elevation curve, and every warning and notice of the load.
struct Catchment {
    std::shared_ptr<const Dem> dem;
    CellMask inside;
    std::optional<GridPoint> outlet;
    CatchmentCurve curve;
    std::vector<std::string> warnings;
};

// Reads the DEM, finds the catchment's cells, resamples the weights and computes the curve.
// Meant for a worker thread: progress goes from 0 to 1 through the control, and a cancel ends
// the load with a refusal. Fails with the first input that cannot be used, saying which and why.
[[nodiscard]] Result<Catchment> loadCatchment(const CatchmentRequest& request, const RunControl& control = {});

}  // namespace kelvara
