// kelvara-cli stats: a measured sample's single-grain ages and statistics, as the window shows them.
#include <algorithm>
#include <cctype>

#include "cli/command.h"
#include "cli/options.h"
#include "cli/stats_output.h"
#include "data/binomfit_file.h"
#include "data/data_file.h"
#include "data/grain_age_file.h"
#include "data/load_messages.h"
#include "data/measured_ages.h"
#include "data/settings_file.h"
#include "platform/paths.h"

namespace kelvara::cli {
namespace {

// The kind of a sample file from its extension: .gra, .ftz, anything else a CL data file.
std::string kindOf(const std::string& path)
{
    const std::string name = fileNameOf(path);
    const std::size_t dot = name.find_last_of('.');
    std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "gra" || extension == "ftz" ? extension : "cl";
}

int reportFailure(const Message& message, const LoadError& error, std::ostream& err)
{
    err << message.text << "\n" << error.describe() << "\n";
    return kExitFailure;
}

Result<SampleLoad> loadSample(const std::string& kind, const std::string& path, const Settings& settings)
{
    if (kind == "gra")
        return OpenGrainAgeFile(path, 0);
    if (kind == "ftz")
        return OpenBinomfitFile(path);
    return OpenDATAfile(path, settings);
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options options({"kind", "settings"}, {"table"});
    if (!options.parse(args) || options.positional().size() != 1) {
        err << "kelvara-cli stats: "
            << (options.error().empty() ? "give exactly one sample file" : options.error()) << "\n";
        return kExitUsage;
    }
    const std::string path = options.positional().front();
    const std::string kind = options.value("kind").value_or(kindOf(path));
    if (kind != "cl" && kind != "gra" && kind != "ftz") {
        err << "kelvara-cli stats: --kind must be cl, gra or ftz, not " << kind << "\n";
        return kExitUsage;
    }

    const std::string settingsPath = options.value("settings").value_or(joinPath(programFolder(), "cl-base.set"));
    auto settingsLoad = OpenSETTINGfile(settingsPath);
    if (!settingsLoad)
        return reportFailure(loadErrorMessage(settingsPath, kProgramTitle), settingsLoad.error(), err);
    Settings& settings = settingsLoad.value().settings;
    std::vector<Message> notices = settingsLoad.value().notices;

    auto load = loadSample(kind, path, settings);
    if (!load)
        return reportFailure(loadErrorMessage(path, kind == "cl" ? kCordleafTitle : kProgramTitle), load.error(), err);
    load.value().settingsChange.applyTo(settings);
    notices.insert(notices.end(), load.value().notices.begin(), load.value().notices.end());
    MeasuredData& sample = load.value().sample;
    const MeasuredStatistics statistics = CALCnumbersDAT(sample, settings, AgeConstants{});

    const StatsReport report{sample, statistics, notices};
    if (options.has("table"))
        printStatsTable(report, out);
    else
        out << statsJson(report).dump() << "\n";
    return kExitOk;
}

const CommandRegistration registration("stats", "stats FILE [--kind cl|gra|ftz] [--settings FILE.set] [--table]", run);

}  // namespace
}  // namespace kelvara::cli
