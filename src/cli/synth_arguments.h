#pragma once

#include <set>
#include <string>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "cli/synth_request.h"
#include "model/synthesis_model.h"
#include "platform/count_limits.h"

namespace kelvara::cli {

// The command line of a subcommand that takes the synth options: the request they describe and
// every option and positional argument, the subcommand's own ones included.
struct SynthArguments {
    SynthRequest request;
    Options options;
};

// What a subcommand takes besides the synth options.
struct ArgumentRules {
    // Its own options, each taking a value (names without the leading "--").
    std::set<std::string> ownOptions{};
    // Its own options without a value (switches).
    std::set<std::string> ownFlags{};
    // Synth options it has no use for: refused with a reason.
    std::set<std::string> unused{};
    // Whether it takes positional arguments (files); else one is refused.
    bool positional = false;
};

// Parses the arguments in one pass with one parser and reads the synth request from them; a
// one-line reason on failure.
[[nodiscard]] std::variant<SynthArguments, std::string> parseSynthArguments(const std::vector<std::string>& args,
                                                                           const ArgumentRules& rules);

// The synthesis of the request without its random selection and error: the noise-free sample
// and its working set of --nsel ages.
[[nodiscard]] SynthesisModel noiseFreeModel(SynthRequest request);

// The option as a whole number from low to high (absent: fallback); a reason on failure.
[[nodiscard]] std::variant<int, std::string> wholeNumberOption(Options& options, const std::string& name, int low,
                                                               int high, int fallback);

// The threads a Monte Carlo subcommand takes by default: as many as the machine runs at once.
[[nodiscard]] int availableThreads();

}  // namespace kelvara::cli
