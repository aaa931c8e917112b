#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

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

// The request from the command line, or a one-line reason why it is not a valid one.
[[nodiscard]] std::variant<SynthRequest, std::string> parseSynthRequest(const std::vector<std::string>& args);

}  // namespace kelvara::cli
