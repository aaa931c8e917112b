/*
 * Turns the --bedrock, --dem and --elev-max options into bedrock ages placed on the model's
 * elevation axis. bedrockOptions checks which of these options go together before anything is
 * read. readBedrockInput then calls readSamples, which takes the CSV's own elevations with
 * --elev-max, or loads the whole DEM as a catchment for elevations and an axis maximum. It passes
 * the samples and that maximum to bedrockAgesOnAxis.
 */
#include "cli/fit_bedrock.h"

#include "catchment/bedrock_samples.h"
#include "catchment/catchment.h"
#include "platform/numbers.h"

namespace kelvara::cli {
namespace {

// The highest elevation axis the model draws (its 16-bit range).
constexpr double kHighestAxisMax = 32000;

// The samples, the axis maximum they are scaled by, and the per-sample warnings that only a DEM
// read produces.
struct ReadSamples {
    std::vector<BedrockSample> samples;
    double elevationAxisMax = 0;
    std::vector<std::string> warnings;
};

Result<ReadSamples> readSamples(const BedrockOptions& options)
{
    if (!options.dem) {
        auto samples = readBedrockSamples(options.csv);
        if (!samples)
            return samples.error();
        // Dereferencing elevationAxisMax is sound only because bedrockOptions refuses --bedrock
        // without both --dem and --elev-max.
        return ReadSamples{std::move(samples.value()), *options.elevationAxisMax, {}};
    }
    const auto catchment = loadCatchment(CatchmentRequest{*options.dem, WholeRaster{}, std::nullopt, std::nullopt, {}});
    if (!catchment)
        return catchment.error();
    auto samples = readBedrockSamples(options.csv, *catchment.value().dem);
    if (!samples)
        return samples.error();
    // --elev-max, when given, overrides the axis maximum that the DEM's curve reports.
    return ReadSamples{std::move(samples.value().samples),
                       options.elevationAxisMax.value_or(catchment.value().curve.elevAxisMax),
                       std::move(samples.value().warnings)};
}

}  // namespace

std::variant<std::optional<BedrockOptions>, std::string> bedrockOptions(Options& options)
{
    bool numberOk = true;
    const auto axisMax = options.number("elev-max", numberOk);
    if (!numberOk)
        return options.error();
    const auto csv = options.value("bedrock");
    if (!csv) {
        // This runs before the range check, so --elev-max without --bedrock gets this message
        // whatever its value.
        if (options.has("dem") || axisMax)
            return std::string("--dem and --elev-max place bedrock ages: give them with --bedrock");
        return std::optional<BedrockOptions>();
    }
    // --elev-max 0 or 40000 is refused here; 32000 passes.
    if (axisMax && !(*axisMax > 0 && *axisMax <= kHighestAxisMax))
        return "--elev-max must be above 0 and at most " + plainText(kHighestAxisMax) + " m";
    if (!options.has("dem") && !axisMax)
        return std::string("--bedrock needs the elevation axis maximum that the curves' nodes are percent of: "
                           "give --dem DEM or --elev-max M");
    return std::optional(BedrockOptions{*csv, options.value("dem"), axisMax});
}

Result<BedrockInput> readBedrockInput(const BedrockOptions& options)
{
    const auto read = readSamples(options);
    if (!read)
        return read.error();
    auto ages = bedrockAgesOnAxis(read.value().samples, read.value().elevationAxisMax, options.csv);
    if (!ages)
        return ages.error();
    return BedrockInput{std::move(ages.value()), read.value().elevationAxisMax, read.value().warnings};
}

}  // namespace kelvara::cli
