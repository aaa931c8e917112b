#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/curve_readings.h"

namespace kelvara {

// A bedrock sample as a fit takes it: its elevation in percent of the elevation axis maximum (the
// scale of the elevation curve's nodes), its age and the age's standard error in Ma.
struct BedrockAge {
    double elevation = 0;
    double age = 0;
    double se = 1;
};

// Why bedrock ages cannot enter a fit (an elevation outside 0..100 %, an error not above 0, a value
// that is not finite); nothing when they can.
[[nodiscard]] std::optional<std::string> bedrockFault(std::span<const BedrockAge> samples);

// The log-likelihood of bedrock ages under a profile: independent Gaussian errors around the
// profile read at each sample's elevation as the synthesis reads it (straight between the nodes in
// use, along the end segments beyond them; curve_readings.h),
//     ℓ = Σ_j -½ ((a_j - p(e_j)) / s_j)² - ln(s_j √(2π)).
// The readings are made once: the profile's nodes sit at fixed elevations.
class BedrockLikelihood {
public:
    BedrockLikelihood(std::vector<BedrockAge> samples, bool sevenLayers);

    [[nodiscard]] std::size_t samples() const { return m_samples.size(); }
    [[nodiscard]] const std::vector<CurveReading>& readings() const { return m_readings; }

    // For the profile's node ages in use, bottom to top.
    [[nodiscard]] double logLikelihood(std::span<const double> nodeAges) const;

private:
    std::vector<BedrockAge> m_samples;
    std::vector<CurveReading> m_readings;
    bool m_sevenLayers;
    // Σ_j -ln(s_j √(2π)), which the nodes do not change.
    double m_normalization = 0;
};

}  // namespace kelvara
