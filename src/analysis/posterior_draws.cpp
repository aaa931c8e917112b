/*
 * Writes a fit's kept draws as CSV text. posteriorDrawsCsv builds the header from the node counts
 * and then writes one row per draw, in the chain-major order of PosteriorDraws.
 * writePosteriorDrawsCsv passes that text to writeTextFile.
 */
#include "analysis/posterior_draws.h"

#include <iomanip>
#include <sstream>

#include "platform/text_output.h"

namespace kelvara {

std::string posteriorDrawsCsv(const PosteriorDraws& draws)
{
    std::ostringstream csv;
    // Seventeen significant digits are enough to read every double back exactly.
    csv << std::setprecision(17) << "chain,step";
    for (std::size_t node = 1; node <= draws.nodes; ++node)
        csv << ",age_" << node;
    for (std::size_t node = 1; node <= draws.elevationNodes; ++node)
        csv << ",elev_" << node;
    csv << ",dispersion,log_likelihood\n";
    for (std::size_t draw = 0; draw < draws.count(); ++draw) {
        const auto steps = static_cast<std::size_t>(draws.steps);
        // With 100 kept steps per chain and thin 5, draw 203 is written as chain 3, step (3 + 1) ×
        // 5 = 20.
        csv << draw / steps + 1 << ',' << (draw % steps + 1) * static_cast<std::size_t>(draws.thin);
        // The elevation span is empty when elevationNodes is 0, so each row has as many columns as
        // the header.
        for (const auto values : {draws.ages(draw), draws.elevation(draw)})
            for (const double value : values)
                csv << ',' << value;
        csv << ',' << draws.sigma[draw] << ',' << draws.logLikelihood[draw] << '\n';
    }
    return csv.str();
}

std::optional<LoadError> writePosteriorDrawsCsv(const std::string& path, const PosteriorDraws& draws)
{
    return writeTextFile(path, posteriorDrawsCsv(draws));
}

}  // namespace kelvara
