// kelvara-cli synth: the synthetic sample of two node curves, its working set and statistics.
#include <nlohmann/json.hpp>

#include "cli/command.h"
#include "cli/synth_arguments.h"
#include "app/synthesis_pipeline.h"
#include "cli/synth_workspace.h"
#include "model/synthetic_statistics.h"

namespace kelvara::cli {
namespace {

using Json = nlohmann::ordered_json;

// Copies count entries into a JSON array starting at index 1, leaving out index 0; the array must
// hold at least count + 1 elements.
Json elements(const auto& array, int count)
{
    return Json(std::vector<double>(array.begin() + 1, array.begin() + 1 + count));
}

Json orNull(const std::optional<double>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

Json histogramJson(const Histogram& histogram)
{
    // BarBinN + 1 counts are output, capped at kMaxBars; for example, BarBinN 9 gives
    // BarCount[1..10] unless kMaxBars is below 10.
    const int counted = std::min(histogram.BarBinN + 1, kMaxBars);
    return {{"bar_bin_n", histogram.BarBinN},
        {"counts", std::vector<int>(histogram.BarCount.begin() + 1, histogram.BarCount.begin() + 1 + counted)},
        {"max_count", histogram.BarMaxCount}};
}

Json pearsonJson(const std::optional<PearsonPoint>& point)
{
    if (!point)
        return nullptr;
    return {{"beta1", point->beta1}, {"beta2", point->beta2}, {"x", point->x}, {"y", point->y}};
}

Json describe(const SynthesisModel& model, const MainPlots& plots)
{
    const SyntheticDescription description = CALCnumbersSYNT(model);
    const SyntheticStatistics& statistics = description.statistics;
    const SyntheticCaptions& captions = description.captions;
    Json result;
    // Elevations and synthetic ages are output for all kSyntheticGrains grains, while working_set
    // holds only the first Nsel entries of SelAge.
    result["grain_elev"] = elements(model.GrainElev, kSyntheticGrains);
    result["synt_age"] = elements(model.SyntAge, kSyntheticGrains);
    result["working_set"] = elements(model.SelAge, model.Nsel);
    result["stats"] = {{"n", statistics.n}, {"mean", orNull(statistics.SynMean)}, {"sd", orNull(statistics.SynSD)},
        {"se", orNull(statistics.SynSE)}, {"skew", orNull(statistics.SynSkew)}, {"kurt", orNull(statistics.SynKurt)}};
    result["captions"] = {{"lblSynN", captions.lblSynN}, {"lblSynMean", captions.lblSynMean},
        {"lblSynSD", captions.lblSynSD}, {"lblSynSkew", captions.lblSynSkew}, {"lblSynKurt", captions.lblSynKurt}};
    result["histogram"] = histogramJson(plots.histogram);
    // pearson is null when the plots hold no synthetic Pearson point.
    result["pearson"] = pearsonJson(plots.pearson.synthetic);
    return result;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Empty rules mean no own options or flags and no positional arguments, and every synth option
    // is accepted.
    const auto parsed = parseSynthArguments(args, {});
    if (const auto* reason = std::get_if<std::string>(&parsed))
        return usageError("synth", *reason, err);
    const SynthRequest& synthRequest = std::get<SynthArguments>(parsed).request;
    const Workspace workspace = workspaceFor(synthRequest);
    // The plots are drawn even when no --svg folder is given, because the JSON output reads the
    // histogram and Pearson point from them.
    const MainPlots plots = drawSnapshot(workspace);
    if (synthRequest.svgFolder) {
        const auto result = writeSynthesisPlots(plots, *synthRequest.svgFolder);
        // A failed SVG write ends the command with kExitFailure before anything is written to out.
        if (!result) {
            err << result.error().describe() << "\n";
            return kExitFailure;
        }
    }
    out << describe(workspace.model, plots).dump() << "\n";
    return kExitOk;
}

const CommandRegistration registration("synth",
    "synth [--layers 7|11] [--elev X,...] [--prof X,...] [--young A] [--old B] [--bin-width W] [--nsel N] "
    "[--select N] [--error E] [--seed S] [--svg DIR]",
    run);

}  // namespace
}  // namespace kelvara::cli
