/*
 * Turns the user's catchment choices into a load. The area name picks the kind of area, empty
 * raster paths become absent, the catchment is read, and then bedrock samples are read against its
 * DEM. Any failure returns that step's error, with nothing loaded.
 */
#include "app/catchment_inputs.h"

namespace kelvara {
namespace {

// An unrecognised area name falls back to the whole raster.
CatchmentArea areaOf(const CatchmentInputs& inputs)
{
    if (inputs.area == "outline")
        return OutlineFile{inputs.outline};
    if (inputs.area == "outlet" || inputs.area == "outlet-lonlat")
        return Outlet{inputs.outlet, inputs.area == "outlet-lonlat"};
    return WholeRaster{};
}

std::optional<std::string> optionalPath(const std::string& path)
{
    return path.empty() ? std::nullopt : std::optional<std::string>(path);
}

}  // namespace

bool CatchmentInputs::operator==(const CatchmentInputs& other) const
{
    // The outlet point is compared by its coordinates, one by one.
    return dem == other.dem && area == other.area && outline == other.outline && outlet.x == other.outlet.x
        && outlet.y == other.outlet.y && erosion == other.erosion && fertility == other.fertility
        && bedrock == other.bedrock;
}

bool isCatchmentArea(const std::string& area)
{
    return area == "whole" || area == "outline" || area == "outlet" || area == "outlet-lonlat";
}

Result<LoadedCatchment> loadCatchmentInputs(const CatchmentInputs& inputs, const RunControl& control)
{
    const CatchmentRequest request{inputs.dem, areaOf(inputs), optionalPath(inputs.erosion),
                                   optionalPath(inputs.fertility), {}};
    auto catchment = loadCatchment(request, control);
    if (!catchment)
        return catchment.error();
    LoadedCatchment loaded{inputs, std::move(catchment.value()), {}};
    if (!inputs.bedrock.empty()) {
        // The samples are read against the DEM just loaded, so they can only be read after the
        // catchment load succeeds.
        auto samples = readBedrockSamples(inputs.bedrock, *loaded.catchment.dem);
        if (!samples)
            return samples.error();
        loaded.bedrock = std::move(samples.value().samples);
        // Warnings from the bedrock file are appended after the catchment's own, so both sets are
        // kept.
        loaded.catchment.warnings.insert(loaded.catchment.warnings.end(), samples.value().warnings.begin(),
                                         samples.value().warnings.end());
    }
    return loaded;
}

}  // namespace kelvara
