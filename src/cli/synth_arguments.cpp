/*
 * Parses the command line of subcommands that take the synth options. A single Options parser
 * accepts the synth option names plus the subcommand's own, and the request is then read from it.
 * Helpers build a noise-free model, read bounded whole-number options and choose a default thread
 * count.
 */
#include "cli/synth_arguments.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "cli/command.h"
#include "cli/synth_workspace.h"

namespace kelvara::cli {

std::variant<SynthArguments, std::string> parseSynthArguments(const std::vector<std::string>& args,
                                                             const ArgumentRules& rules)
{
    std::set<std::string> valueOptions = synthOptionNames();
    valueOptions.insert(rules.ownOptions.begin(), rules.ownOptions.end());
    Options options(std::move(valueOptions), rules.ownFlags);
    if (!options.parse(args))
        return options.error();
    // A synth option the subcommand lists as unused is refused when given, before the request is
    // read.
    for (const std::string& name : rules.unused)
        if (options.has(name))
            return "--" + name + " has no meaning here";
    if (!rules.positional && !options.positional().empty())
        return "unexpected argument " + options.positional().front();
    auto request = readSynthRequest(options);
    if (auto* reason = std::get_if<std::string>(&request))
        return std::move(*reason);
    return SynthArguments{std::move(std::get<SynthRequest>(request)), std::move(options)};
}

SynthesisModel noiseFreeModel(SynthRequest request)
{
    // The request is taken by value, so clearing select and error here leaves the caller's request
    // unchanged.
    request.select.reset();
    request.error.reset();
    return workspaceFor(request).model;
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
    // For example, with low 1 and high 8, a value of 2.5 fails the floor check, 9 fails the range
    // check, and 4 is returned as 4.
    if (*number != std::floor(*number) || *number < low || *number > high)
        return "--" + name + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    return static_cast<int>(*number);
}

int availableThreads()
{
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1 and
    // caps larger counts at kMostThreads.
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
}

}  // namespace kelvara::cli
