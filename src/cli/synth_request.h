#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "model/synthesize.h"

namespace kelvara::cli {

// What `kelvara-cli synth` is asked to compute, checked and ready to run.
struct SynthRequest {
    bool sevenLayers = true;
    // Node x in percent of the plot width for the nodes in use, bottom to top; absent: diagonal.
    std::optional<std::vector<double>> elev;
    std::optional<std::vector<double>> prof;
    AgeAxis ages;
    double binWidth = 10;
    int nsel = 100;
    std::optional<int> select;
    // The extra-Poissonian error as given, read by the random error as the window reads its text.
    std::optional<std::string> error;
    std::uint64_t seed = 0;
    // Where to write the four plots as SVG files, when asked.
    std::optional<std::string> svgFolder;
};

// The options that describe a synthesis, without their leading "--": layers, elev, prof, young,
// old, bin-width, nsel, select, error, seed and svg. Each takes a value.
[[nodiscard]] const std::set<std::string>& synthOptionNames();

// The request from the synth options of a parsed command line, or a one-line reason why it is
// not a valid one.
[[nodiscard]] std::variant<SynthRequest, std::string> readSynthRequest(Options& options);

// Why node values given for the curve --name are not a curve of the resolution (their number,
// a value outside 0..100, a fall from bottom to top); nothing when they are one.
[[nodiscard]] std::optional<std::string> nodeListFault(std::span<const double> values, const std::string& name,
                                                       bool sevenLayers);

}  // namespace kelvara::cli
