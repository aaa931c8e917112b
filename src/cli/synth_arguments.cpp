#include "cli/synth_arguments.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "cli/command.h"
#include "cli/synth_model.h"

namespace kelvara::cli {

std::variant<SynthArguments, std::string> parseSynthArguments(const std::vector<std::string>& args,
                                                             const std::set<std::string>& ownOptions,
                                                             const std::set<std::string>& unused)
{
    std::vector<std::string> ownArguments;
    std::vector<std::string> synthArguments;
    for (std::size_t index = 0; index < args.size(); ++index) {
        const std::string& arg = args[index];
        const std::string name = arg.starts_with("--") ? arg.substr(2) : "";
        if (unused.contains(name))
            return "--" + name + " has no meaning here";
        // Every option of either kind takes a value; each parser checks that it has one.
        std::vector<std::string>& target = ownOptions.contains(name) ? ownArguments : synthArguments;
        target.push_back(arg);
        if (!name.empty() && index + 1 < args.size())
            target.push_back(args[++index]);
    }
    Options own(ownOptions, {});
    if (!own.parse(ownArguments))
        return own.error();
    auto request = parseSynthRequest(synthArguments);
    if (auto* reason = std::get_if<std::string>(&request))
        return std::move(*reason);
    return SynthArguments{std::move(std::get<SynthRequest>(request)), std::move(own)};
}

SynthesisModel noiseFreeModel(SynthRequest request)
{
    request.select.reset();
    request.error.reset();
    return synthesizeRequest(request);
}

std::variant<int, std::string> wholeNumberOption(Options& options, const std::string& name, int low, int high,
                                                 int fallback)
{
    bool numberOk = true;
    const auto number = options.number(name, numberOk);
    if (!numberOk)
        return options.error();
    if (!number)
        return fallback;
    if (*number != std::floor(*number) || *number < low || *number > high)
        return "--" + name + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    return static_cast<int>(*number);
}

int availableThreads()
{
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
}

int usageError(const std::string& command, const std::string& reason, std::ostream& err)
{
    err << "kelvara-cli " << command << ": " << reason << "\n";
    return kExitUsage;
}

}  // namespace kelvara::cli
