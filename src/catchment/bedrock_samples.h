#pragma once

#include <string>
#include <vector>

#include "analysis/bedrock_likelihood.h"
#include "catchment/dem.h"
#include "platform/result.h"

namespace kelvara {

// A bedrock sample: where it was taken (the DEM's coordinates), its elevation (m) and its age
// with standard error (Ma).
struct BedrockSample {
    double x = 0;
    double y = 0;
    double elevation = 0;
    double age = 0;
    double ageSe = 0;
    // The line of the file it was read from.
    int line = 0;
};

// Reads a CSV file of bedrock samples with a header naming the columns (in any order, any case):
// x and y in the DEM's coordinate system, or lon and lat (WGS 84); age and age_se in Ma; elevation
// in m, optional, read off the DEM where the column or the cell is missing (bilinear between cell
// centres, over those with data). Fails for a file that is not UTF-8 text, a missing
// column, a row of another length, a field that is not a number, an age or error outside 0 to
// kMostAgeMa (age_se above 0), an elevation (given or off the DEM) outside 0 to 9000 m or one the
// DEM cannot give, and a file without samples. A sample off the DEM with its own elevation is kept
// with a warning naming it.
struct PlacedSamples {
    std::vector<BedrockSample> samples;
    std::vector<std::string> warnings;
};
[[nodiscard]] Result<PlacedSamples> readBedrockSamples(const std::string& path, const Dem& dem);

// The same file without a DEM: every sample needs its elevation, and x and y (or lon and lat) are
// kept as written.
[[nodiscard]] Result<std::vector<BedrockSample>> readBedrockSamples(const std::string& path);

// Whether a sample's elevation (m) lies on an elevation axis: from 0 m, where the model's curves
// start, to its maximum. Every reader and fit of bedrock samples refuses the others.
[[nodiscard]] bool onElevationAxis(double elevation, double axisMax);

// The samples as a fit takes them: elevations in percent of the elevation axis maximum (m), the
// scale of the model's nodes. Refuses, with the file and line, a sample below 0 m or above the
// maximum, where the model's curves do not reach.
[[nodiscard]] Result<std::vector<BedrockAge>> bedrockAgesOnAxis(const std::vector<BedrockSample>& samples,
                                                                double elevationAxisMax, const std::string& path);

}  // namespace kelvara
