// kelvara-cli tracks: a synthetic sample counted as a fission-track laboratory would count it,
// with the single-grain ages and statistics of a measured sample.
#include "app/json_line.h"
#include "cli/command.h"
#include "cli/stats_output.h"
#include "cli/synth_arguments.h"
#include "data/age_summary.h"
#include "data/data_file_writer.h"
#include "data/load_messages.h"
#include "data/measured_ages.h"
#include "data/settings_file.h"
#include "data/track_simulation.h"
#include "platform/age_limits.h"
#include "platform/numbers.h"
#include "platform/paths.h"

namespace kelvara::cli {
namespace {

// The panel's inputs by option name; all but --extra-poisson must be given.
struct TrackOption {
    // The option's name without the leading "--", as options.number and the usage text use it.
    const char* name;
    // A pointer to the TrackCountModel member the value goes into; trackCountModel writes through
    // it with `model.*option.field`.
    double TrackCountModel::*field;
    bool required;
};

// This one table drives both parsing and registration: trackCountModel reads these entries in
// order, and run adds every name to the command's own options, so a new entry is both accepted and
// read.
constexpr TrackOption kTrackOptions[] = {{"crystals", &TrackCountModel::crystals, true},
    {"uranium", &TrackCountModel::uranium, true}, {"vc-uranium", &TrackCountModel::uraniumVariation, true},
    {"squares", &TrackCountModel::squares, true}, {"vc-squares", &TrackCountModel::squaresVariation, true},
    {"one-to-one-age", &TrackCountModel::oneToOneAge, true},
    {"extra-poisson", &TrackCountModel::extraPoissonError, false}};

// The first option whose value is not a number returns options.error(). The first required option
// that is missing returns "--name must be given". After all options are read,
// checkTrackCountInputs may still refuse the whole model with its own text.
std::variant<TrackCountModel, std::string> trackCountModel(Options& options)
{
    TrackCountModel model;
    // Only given values are written into the model, so this zero is what an absent --extra-poisson
    // leaves.
    model.extraPoissonError = 0;
    for (const TrackOption& option : kTrackOptions) {
        bool numberOk = true;
        const auto number = options.number(option.name, numberOk);
        if (!numberOk)
            return options.error();
        if (!number && option.required)
            return std::string("--") + option.name + " must be given";
        if (number)
            model.*option.field = *number;
    }
    if (const auto refusal = checkTrackCountInputs(model))
        return refusal->text;
    return model;
}

std::optional<Settings> readSettings(const std::optional<std::string>& given, std::ostream& err)
{
    // Without --settings, the file cl-base.set in the program's folder is read.
    const std::string path = given.value_or(joinPath(programFolder(), "cl-base.set"));
    auto load = OpenSETTINGfile(path);
    if (!load) {
        // Two lines go to err, the load message and then the error's description; the caller exits
        // with failure and prints nothing to out.
        err << loadErrorMessage(path, kProgramTitle).text << "\n" << load.error().describe() << "\n";
        return std::nullopt;
    }
    return std::move(load.value().settings);
}

// The steps run in this order: settings, noise-free synthetic ages, the model check against those
// ages, simulated counts, statistics, the optional save, and the JSON line. Any failure writes to
// err and returns kExitFailure before anything reaches out.
int simulate(const TrackCountModel& model, const SynthRequest& request, Options& options, std::ostream& out,
             std::ostream& err)
{
    const auto settings = readSettings(options.value("settings"), err);
    if (!settings)
        return kExitFailure;
    const SynthesisModel synthesis = noiseFreeModel(request);
    // SyntAge is read from index 1, so index 0 is skipped and exactly kSyntheticGrains ages are
    // taken.
    const std::vector<double> ages(synthesis.SyntAge.begin() + 1, synthesis.SyntAge.begin() + 1 + kSyntheticGrains);
    if (const auto refusal = checkTrackCountModel(model, ages, *settings)) {
        err << refusal->text << "\n";
        return kExitFailure;
    }
    // The counts are drawn from a generator seeded with --seed, which SynthRequest defaults to 0.
    UniformGenerator generator(request.seed);
    MeasuredData sample = simulateTrackCounts(model, ages, *settings, AgeConstants{}, generator);
    const MeasuredStatistics statistics = CALCnumbersDAT(sample, *settings, AgeConstants{});
    // A sample that cannot be saved ends the run before the report, so out stays empty.
    if (const auto path = options.value("write")) {
        const auto written = writeDATAfile(*path, sample);
        if (!written) {
            err << "The simulated sample could not be saved.\n" << written.error().describe() << "\n";
            return kExitFailure;
        }
    }
    // The report is built with an empty list of notices.
    const std::vector<Message> notices;
    const AgeSummary summary = summarizeAges(sample, *settings, AgeConstants{});
    out << jsonLine(statsJson(StatsReport{sample, statistics, notices, &summary})) << "\n";
    return kExitOk;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // The command's own options are settings, write and every name from kTrackOptions. The synth
    // options listed as unused are bin-width, nsel, select, error and svg.
    std::set<std::string> own{"settings", "write"};
    for (const TrackOption& option : kTrackOptions)
        own.insert(option.name);
    auto parsed
        = parseSynthArguments(args, {.ownOptions = own, .unused = {"bin-width", "nsel", "select", "error", "svg"}});
    if (const auto* reason = std::get_if<std::string>(&parsed))
        return usageError("tracks", *reason, err);
    SynthArguments& arguments = std::get<SynthArguments>(parsed);
    const auto model = trackCountModel(arguments.options);
    if (const auto* reason = std::get_if<std::string>(&model))
        return usageError("tracks", *reason, err);
    return simulate(std::get<TrackCountModel>(model), arguments.request, arguments.options, out, err);
}

// The usage text is built from kMaxGrains and the age limits, so it follows any change to them.
const CommandRegistration registration("tracks",
    "tracks [--layers 7|11] [--elev X,...] [--prof X,...] [--young A] [--old B] --crystals N --uranium U "
    "--vc-uranium V --squares S --vc-squares V --one-to-one-age T [--extra-poisson E] [--seed S] "
    "[--settings FILE.set] [--write FILE.zir]\n"
    "    At most " + std::to_string(kMaxGrains) + " crystals; a one-to-one age from " + plainText(kLeastAgeMa) + " to "
        + plainText(kMostAgeMa) + " Ma.",
    run);

}  // namespace
}  // namespace kelvara::cli
