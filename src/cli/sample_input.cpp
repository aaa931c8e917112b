/*
 * Loads what a measured-sample subcommand needs. It reads the settings file first, then the sample
 * file, whose load may change those settings, and finally the defined single-grain ages. datedAges
 * works on the result of readSampleInput. Each failure writes its message to err and yields no
 * value, so callers only test the optional.
 */
#include "cli/sample_input.h"

#include "data/age_summary.h"
#include "data/load_messages.h"
#include "data/measured_ages.h"
#include "data/settings_file.h"
#include "platform/paths.h"

namespace kelvara::cli {

std::variant<SampleKind, std::string> sampleKindOption(Options& options, const std::string& path)
{
    // An explicit --kind takes precedence over the kind derived from the path, and whichever
    // applies is checked against the known kinds.
    std::string kind = options.value("kind").value_or(sampleKindOf(path));
    if (!isSampleKind(kind))
        return "--kind must be cl, gra, ftz or ages, not " + kind;
    return SampleKind{std::move(kind)};
}
namespace {

void reportFailure(const Message& message, const LoadError& error, std::ostream& err)
{
    err << message.text << "\n" << error.describe() << "\n";
}

}  // namespace

std::optional<SampleInput> readSampleInput(const std::string& path, const std::string& kind,
                                           const std::optional<std::string>& settingsPath, std::ostream& err)
{
    const std::string settingsFile = settingsPath.value_or(joinPath(programFolder(), "cl-base.set"));
    auto settingsLoad = OpenSETTINGfile(settingsFile);
    if (!settingsLoad) {
        reportFailure(loadErrorMessage(settingsFile, kProgramTitle), settingsLoad.error(), err);
        return std::nullopt;
    }
    // The settings notices go first, so the combined list keeps the order of the two loads.
    SampleInput input{std::move(settingsLoad.value().settings), {}, std::move(settingsLoad.value().notices)};
    auto load = readSampleFile(kind, path, input.settings, 0);
    if (!load) {
        reportFailure(sampleLoadMessage(kind, path), load.error(), err);
        return std::nullopt;
    }
    // The sample load reports a settings change rather than editing the settings, and it is
    // applied here so that input.settings reflects both files.
    load.value().settingsChange.applyTo(input.settings);
    input.notices.insert(input.notices.end(), load.value().notices.begin(), load.value().notices.end());
    input.sample = std::move(load.value().sample);
    return input;
}

std::optional<std::vector<double>> datedAges(SampleInput& input, std::ostream& err)
{
    // The returned statistics are dropped: the call is made for the per-grain ages it computes
    // into the sample, which measuredAges then reads.
    static_cast<void>(CALCnumbersDAT(input.sample, input.settings, AgeConstants{}));
    std::vector<double> ages = measuredAges(input.sample);
    if (ages.empty()) {
        err << "The sample has no single-grain ages to draw from.\n";
        return std::nullopt;
    }
    return ages;
}

}  // namespace kelvara::cli
