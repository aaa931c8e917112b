// kelvara-cli synth: the synthetic sample of two node curves, its working set and statistics.
#include <nlohmann/json.hpp>

#include "cli/command.h"
#include "cli/synth_request.h"
#include "model/nodes.h"
#include "model/random_noise.h"
#include "model/synthetic_statistics.h"
#include "model/working_set.h"

namespace kelvara::cli {
namespace {

using Json = nlohmann::ordered_json;

SynthesisModel synthesize(const SynthRequest& request)
{
    SynthesisModel model;
    setDefaultModel(model);
    model.sevenLayers = request.sevenLayers;
    if (request.elev)
        placeNodesInUse(model.ElevNode, *request.elev, request.sevenLayers, layout::pictElev.width);
    if (request.prof)
        placeNodesInUse(model.ProfNode, *request.prof, request.sevenLayers, layout::pictProf.width);
    SYNTHETIZE(model, request.ages);
    // --nsel stands for a measured grain count: only computed synthetic ages enter the set.
    model.Nsel = workingSetSizeFor(request.nsel, true);

    // Each operation replaces the working set, as the buttons of the window do.
    UniformGenerator generator(request.seed);
    if (request.select) {
        model.Nsel = *request.select;
        NOISE(model, generator);
    }
    if (request.error)
        addRandomError(model, *request.error, generator);
    return model;
}

Json elements(const auto& array, int count)
{
    return Json(std::vector<double>(array.begin() + 1, array.begin() + 1 + count));
}

Json orNull(const std::optional<double>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

Json describe(const SynthesisModel& model)
{
    const SyntheticDescription description = CALCnumbersSYNT(model);
    const SyntheticStatistics& statistics = description.statistics;
    const SyntheticCaptions& captions = description.captions;
    Json result;
    result["grain_elev"] = elements(model.GrainElev, kSyntheticGrains);
    result["synt_age"] = elements(model.SyntAge, kSyntheticGrains);
    result["working_set"] = elements(model.SelAge, model.Nsel);
    result["stats"] = {{"n", statistics.n}, {"mean", orNull(statistics.SynMean)}, {"sd", orNull(statistics.SynSD)},
        {"se", orNull(statistics.SynSE)}, {"skew", orNull(statistics.SynSkew)}, {"kurt", orNull(statistics.SynKurt)}};
    result["captions"] = {{"lblSynN", captions.lblSynN}, {"lblSynMean", captions.lblSynMean},
        {"lblSynSD", captions.lblSynSD}, {"lblSynSkew", captions.lblSynSkew}, {"lblSynKurt", captions.lblSynKurt}};
    return result;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const auto request = parseSynthRequest(args);
    if (const auto* reason = std::get_if<std::string>(&request)) {
        err << "kelvara-cli synth: " << *reason << "\n";
        return kExitUsage;
    }
    out << describe(synthesize(std::get<SynthRequest>(request))).dump() << "\n";
    return kExitOk;
}

const CommandRegistration registration("synth",
    "synth [--layers 7|11] [--elev X,...] [--prof X,...] [--young A] [--old B] [--bin-width W] [--nsel N] "
    "[--select N] [--error E] [--seed S]",
    run);

}  // namespace
}  // namespace kelvara::cli
