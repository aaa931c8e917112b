#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "catchment/cell_mask.h"
#include "catchment/dem.h"
#include "elevation/elevation_file.h"
#include "model/layout.h"
#include "platform/result.h"

namespace kelvara {

// Percentiles of the cumulative elevation curve: 0, 1, ..., 100 %.
inline constexpr int kCurvePercentiles = 101;

// Where the reference hypsometry is placed and what it raises (as an elevation file's load).
struct CurvePicture {
    double HypsoElevMax = 0;
    double width = layout::pictElev.width;
    double height = layout::pictElev.height;
    std::string title;
};

// The elevations of a catchment, each cell counted by its weight (its area, times erosion and
// fertility when given); cells below 0 m count at 0 m.
struct CatchmentCurve {
    std::size_t cells = 0;
    double areaKm2 = 0;
    double elevMin = 0;
    double elevMax = 0;
    // Weighted.
    double elevMean = 0;
    // Weighted elevation at cumulative 0, 1, ..., 100 % of the weight.
    std::array<double, kCurvePercentiles> quantiles{};
    // The weighted hypsometry as an elevation file gives it (at most kMaxHypsoRows rows, placed on
    // the picture), and the plain area hypsometry when the weights are not the areas alone.
    ElevationFile reference;
    std::optional<ElevationFile> areaOnly;
    int elevAxisMax = 0;
    // The model's elevation nodes in percent of the axis, bottom to top, for 7 and 11 layers.
    std::vector<double> nodes7;
    std::vector<double> nodes11;
    std::vector<std::string> notices;
};

// The curve of the mask's cells with data; weights (one per cell, NaN leaves the cell out) multiply
// the cell areas when given. The percentiles are read off a histogram of 65536 fine bins between
// the lowest and highest elevation, linear within a bin and exact at 0 and 100 %, so no copy of the
// elevations is sorted. Fails when no cell counts, the weights add up to 0, or the axis maximum
// leaves its range.
[[nodiscard]] Result<CatchmentCurve> catchmentCurve(const Dem& dem, const CellMask& mask, const std::vector<float>* weights,
                                                    const CurvePicture& picture = {});

// The elevations (m) of the nodes of a resolution on the curve, bottom to top.
[[nodiscard]] std::vector<double> nodeElevations(const CatchmentCurve& curve, bool sevenLayers);

}  // namespace kelvara
