// kelvara-cli catchment: the elevation curve of a real catchment from a DEM, and the profile its
// bedrock ages give.
#include <nlohmann/json.hpp>

#include "app/json_line.h"
#include "catchment/bedrock_fit.h"
#include "catchment/catchment.h"
#include "cli/command.h"
#include "cli/synth_arguments.h"

namespace kelvara::cli {
namespace {

using Json = nlohmann::ordered_json;

// The catchment's cells the options ask for, or a usage fault.
std::variant<CatchmentArea, std::string> areaOf(Options& options)
{
    // Each has() counts as 0 or 1, so this is how many of the three were given.
    const int given = options.has("outline") + options.has("outlet") + options.has("outlet-lonlat");
    if (given > 1)
        return "give at most one of --outline, --outlet and --outlet-lonlat";
    // The check above leaves at most one of the three present, so the order of these tests only
    // decides which is looked at first.
    if (const auto outline = options.value("outline"))
        return OutlineFile{*outline};
    for (const char* name : {"outlet", "outlet-lonlat"}) {
        bool numberOk = true;
        // numberOk turns false when the option is present but not a list of numbers. An absent
        // option gives nothing and the loop moves on.
        const auto point = options.numberList(name, numberOk);
        if (!numberOk)
            return options.error();
        if (!point)
            continue;
        if (point->size() != 2)
            return std::string("--") + name + " needs two numbers, as X,Y";
        // The flag is true only for --outlet-lonlat, marking the point as longitude and latitude.
        return Outlet{{(*point)[0], (*point)[1]}, std::string(name) == "outlet-lonlat"};
    }
    // With none of the three options, every cell with data is used.
    return WholeRaster{};
}

// sevenLayers picks which node set is reported. The outlet key appears only when the catchment has
// an outlet.
Json curveJson(const Catchment& catchment, bool sevenLayers)
{
    const CatchmentCurve& curve = catchment.curve;
    Json json{{"cells", curve.cells},
              {"area_km2", curve.areaKm2},
              {"elev_min", curve.elevMin},
              {"elev_max", curve.elevMax},
              {"elev_mean", curve.elevMean},
              {"quantiles", curve.quantiles},
              {"elev_axis_max", curve.elevAxisMax},
              {"elev_nodes", sevenLayers ? curve.nodes7 : curve.nodes11},
              {"rows", curve.reference.hypsometry.HypsoN}};
    if (catchment.outlet)
        json["outlet"] = {catchment.outlet->x, catchment.outlet->y};
    return json;
}

Json samplesJson(const std::vector<BedrockSample>& samples)
{
    // Starts as an explicit array, so no samples give [] rather than null.
    Json json = Json::array();
    for (const BedrockSample& sample : samples)
        json.push_back({{"x", sample.x}, {"y", sample.y}, {"elevation", sample.elevation}, {"age", sample.age},
                        {"age_se", sample.ageSe}});
    return json;
}

// Every load or fit failure gets the command's prefix and the failure status, 1.
int fail(const LoadError& error, std::ostream& err)
{
    err << "kelvara-cli catchment: " << error.describe() << "\n";
    return kExitFailure;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // The general synthesis options that do not apply here are listed as unused. Positional
    // arguments are allowed for the DEM path.
    auto parsed = parseSynthArguments(args, {.ownOptions = {"outline", "outlet", "outlet-lonlat", "erosion", "fertility",
                                                            "bedrock"},
                                             .unused = {"elev", "prof", "bin-width", "nsel", "select", "error", "seed",
                                                        "svg"},
                                             .positional = true});
    if (const auto* reason = std::get_if<std::string>(&parsed))
        return usageError("catchment", *reason, err);
    auto& arguments = std::get<SynthArguments>(parsed);
    Options& options = arguments.options;
    if (options.positional().size() != 1)
        return usageError("catchment", "give exactly one DEM", err);
    auto area = areaOf(options);
    if (const auto* reason = std::get_if<std::string>(&area))
        return usageError("catchment", *reason, err);

    // DEM path, chosen area, optional erosion and fertility raster paths; the last member is left
    // default.
    CatchmentRequest request{options.positional().front(), std::get<CatchmentArea>(area), options.value("erosion"),
                             options.value("fertility"), {}};
    const auto catchment = loadCatchment(request);
    if (!catchment)
        return fail(catchment.error(), err);
    const bool sevenLayers = arguments.request.sevenLayers;
    Json json = curveJson(catchment.value(), sevenLayers);
    // Copied so that bedrock warnings can be appended without changing the loaded catchment.
    std::vector<std::string> warnings = catchment.value().warnings;
    // Starts as the requested --young/--old axis and is replaced by the fit's axis when samples
    // are given.
    AgeAxis axis = arguments.request.ages;
    if (const auto bedrock = options.value("bedrock")) {
        // Samples are placed against the loaded DEM, which catchment holds through a pointer.
        const auto samples = readBedrockSamples(*bedrock, *catchment.value().dem);
        if (!samples)
            return fail(samples.error(), err);
        // The profile is fitted at the curve's node elevations for the chosen layer count.
        const auto fit = fitBedrockProfile(samples.value().samples, nodeElevations(catchment.value().curve, sevenLayers), axis);
        axis = fit.axis;
        warnings.insert(warnings.end(), samples.value().warnings.begin(), samples.value().warnings.end());
        warnings.insert(warnings.end(), fit.notices.begin(), fit.notices.end());
        json["bedrock"] = samplesJson(samples.value().samples);
        json["prof"] = fit.prof;
        json["prof_ages"] = fit.nodeAges;
    }
    // Written after the bedrock block so the output shows the axis as widened by the fit.
    json["young"] = axis.young;
    json["old"] = axis.old;
    json["warnings"] = warnings;
    out << jsonLine(json) << "\n";
    return kExitOk;
}

// Registered during static initialisation, so the command exists before main looks it up.
const CommandRegistration registration("catchment",
    "catchment DEM [--outline FILE | --outlet X,Y | --outlet-lonlat LON,LAT] [--erosion RASTER] [--fertility RASTER]\n"
    "    [--bedrock FILE.csv] [--layers 7|11] [--young A] [--old B]\n"
    "    The elevation curve of a catchment: the DEM's cells with data (any raster GDAL reads), those inside\n"
    "    the outline's polygons, or those draining to the outlet (moved to the highest flow accumulation\n"
    "    within 3 cells), each weighted by its area times the erosion and fertility rasters. JSON: {cells,\n"
    "    area_km2, elev_min, elev_max, elev_mean (weighted), quantiles (101 weighted elevations at cumulative\n"
    "    0..100 %), elev_axis_max, elev_nodes (the model's nodes in percent of the axis, bottom to top), rows\n"
    "    (of the reference hypsometry), outlet (after the move), young, old, warnings}. --bedrock reads\n"
    "    samples (CSV with a header: x,y or lon,lat, elevation (optional), age, age_se in Ma) and fits the\n"
    "    profile to them: bedrock [{x, y, elevation, age, age_se}], prof (node ages in percent of the plot\n"
    "    width, as --prof), prof_ages (Ma); the age axis widens to hold them, with a warning.",
    run);

}  // namespace
}  // namespace kelvara::cli
