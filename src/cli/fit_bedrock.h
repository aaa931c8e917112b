#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/bedrock_likelihood.h"
#include "cli/options.h"
#include "platform/result.h"

namespace kelvara::cli {

// Where `kelvara-cli fit` finds bedrock ages and the elevation axis they are put on.
struct BedrockOptions {
    std::string csv;
    std::optional<std::string> dem;
    // The elevation axis maximum (m) that the model's nodes are percent of.
    std::optional<double> elevationAxisMax;
};

// --bedrock, --dem and --elev-max: nothing without any of them; a usage fault for --dem or
// --elev-max without --bedrock, an axis maximum that is not a number above 0 and at most 32000 m,
// and --bedrock with neither --dem nor --elev-max.
[[nodiscard]] std::variant<std::optional<BedrockOptions>, std::string> bedrockOptions(Options& options);

// Bedrock ages on the elevation scale of the model's nodes.
struct BedrockInput {
    std::vector<BedrockAge> ages;
    // The elevation axis maximum E (m): the samples' elevations are percent of it.
    double elevationAxisMax = 0;
    // Samples off the DEM that kept their own elevation, by name.
    std::vector<std::string> warnings;
};

// Reads the samples: through the DEM when given (its coordinates, the elevations the file leaves
// out, and E as `kelvara-cli catchment DEM` reports elev_axis_max), else with the file's own
// elevations; --elev-max, when given, is E. Refuses a sample below 0 m or above E, where the
// model's curves do not reach.
[[nodiscard]] Result<BedrockInput> readBedrockInput(const BedrockOptions& options);

}  // namespace kelvara::cli
