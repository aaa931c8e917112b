#pragma once

#include <ostream>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "cli/synth_request.h"
#include "model/synthesis_model.h"

namespace kelvara::cli {

// The arguments of a subcommand that takes the synth options and "--name value" options of its own.
struct SynthArguments {
    SynthRequest request;
    Options own;
};

// Sorts the arguments into the subcommand's own options and the synth options and parses both.
// A synth option in `unused` is refused, as the subcommand has no use for it. Gives a one-line
// reason on failure.
[[nodiscard]] std::variant<SynthArguments, std::string> parseSynthArguments(const std::vector<std::string>& args,
                                                                           const std::set<std::string>& ownOptions,
                                                                           const std::set<std::string>& unused);

// The synthesis of the request without its random selection and error: the noise-free sample
// and its working set of --nsel ages.
[[nodiscard]] SynthesisModel noiseFreeModel(SynthRequest request);

// The option as a whole number from low to high (absent: fallback); a reason on failure.
[[nodiscard]] std::variant<int, std::string> wholeNumberOption(Options& options, const std::string& name, int low,
                                                               int high, int fallback);

// Most threads and runs a Monte Carlo subcommand accepts, and the threads it takes by default:
// as many as the machine runs at once.
inline constexpr int kMostThreads = 64;
inline constexpr int kMostRuns = 1000000;
[[nodiscard]] int availableThreads();

// Writes "kelvara-cli COMMAND: reason" to err and gives the usage exit status.
int usageError(const std::string& command, const std::string& reason, std::ostream& err);

}  // namespace kelvara::cli
