// kelvara-cli stats: a measured sample's single-grain ages and statistics, as the window shows them.
#include "app/json_line.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/sample_input.h"
#include "cli/stats_output.h"
#include "data/measured_ages.h"

namespace kelvara::cli {
namespace {

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options options({"kind", "settings"}, {"table"});
    if (!options.parse(args))
        return usageError("stats", options.error(), err);
    if (options.positional().size() != 1)
        return usageError("stats", "give exactly one sample file", err);
    const std::string path = options.positional().front();
    const auto kind = sampleKindOption(options, path);
    if (const auto* reason = std::get_if<std::string>(&kind))
        return usageError("stats", *reason, err);

    auto input = readSampleInput(path, std::get<SampleKind>(kind).name, options.value("settings"), err);
    // Statistics of a sample without a single-grain age would all be undefined: refused, as the
    // commands that draw from the ages refuse it.
    if (!input || !datedAges(*input, err))
        return kExitFailure;
    MeasuredData& sample = input->sample;
    const MeasuredStatistics statistics = CALCnumbersDAT(sample, input->settings, AgeConstants{});
    const AgeSummary ages = summarizeAges(sample, input->settings, AgeConstants{});

    const StatsReport report{sample, statistics, input->notices, &ages};
    if (options.has("table"))
        printStatsTable(report, out);
    else
        out << jsonLine(statsJson(report)) << "\n";
    return kExitOk;
}

const CommandRegistration registration("stats", "stats FILE [--kind cl|gra|ftz|ages] [--settings FILE.set] [--table]", run);

}  // namespace
}  // namespace kelvara::cli
