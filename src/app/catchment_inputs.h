#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catchment/bedrock_samples.h"
#include "catchment/catchment.h"
#include "platform/result.h"
#include "platform/run_control.h"

namespace kelvara {

// What the user chose to build a catchment from, as a scenario keeps it: the DEM, which of its
// cells make the catchment, the weight rasters and the bedrock ages ("" where none was given).
struct CatchmentInputs {
    std::string dem;
    // "whole", "outline", "outlet" (in the DEM's coordinates) or "outlet-lonlat".
    std::string area = "whole";
    std::string outline;
    GridPoint outlet;
    std::string erosion;
    std::string fertility;
    std::string bedrock;

    bool operator==(const CatchmentInputs& other) const;
};

// A catchment as the document holds it: what it was made from, what was read, and the bedrock
// samples when a file of them was given.
struct LoadedCatchment {
    CatchmentInputs inputs;
    Catchment catchment;
    std::vector<BedrockSample> bedrock;
};

// The area names CatchmentInputs::area takes.
[[nodiscard]] bool isCatchmentArea(const std::string& area);

// Reads the DEM with its area and weights, then the bedrock samples against it; the first input
// that cannot be used fails the load, saying which and why. Meant for a worker thread.
[[nodiscard]] Result<LoadedCatchment> loadCatchmentInputs(const CatchmentInputs& inputs, const RunControl& control = {});

}  // namespace kelvara
