/*
 * Checks bedrock ages and scores a profile against them as Gaussian errors: the constructor reads
 * the profile slots at each sample's elevation once and sums the fixed normalization, so
 * logLikelihood only maps node ages to slots and adds squared z terms.
 */
#include "analysis/bedrock_likelihood.h"

#include <cmath>
#include <numbers>

namespace kelvara {

std::optional<std::string> bedrockFault(std::span<const BedrockAge> samples)
{
    for (std::size_t j = 0; j < samples.size(); ++j) {
        const BedrockAge& sample = samples[j];
        // The negated range tests also refuse NaN; the first bad sample is named, counted from 1.
        if (!(sample.elevation >= 0 && sample.elevation <= 100) || !std::isfinite(sample.age)
            || !(sample.se > 0 && std::isfinite(sample.se)))
            return "bedrock sample " + std::to_string(j + 1) + " needs an elevation from 0 to 100 % of the elevation "
                   "axis, a finite age and an error above 0";
    }
    return std::nullopt;
}

BedrockLikelihood::BedrockLikelihood(std::vector<BedrockAge> samples, bool sevenLayers)
    : m_samples(std::move(samples)), m_readings(m_samples.size()), m_sevenLayers(sevenLayers)
{
    std::vector<double> elevations;
    for (const BedrockAge& sample : m_samples) {
        elevations.push_back(sample.elevation);
        m_normalization -= std::log(sample.se * std::sqrt(2 * std::numbers::pi));
    }
    readProfileAt(sevenLayers, elevations, m_readings);
}

double BedrockLikelihood::logLikelihood(std::span<const double> nodeAges) const
{
    const auto bySlot = valuesBySlot(m_sevenLayers, nodeAges);
    double sum = m_normalization;
    for (std::size_t j = 0; j < m_samples.size(); ++j) {
        // E.g. age 12, profile reading 10, se 1: z = 2, so 2 is subtracted from the sum.
        const double z = (m_samples[j].age - m_readings[j].at(bySlot)) / m_samples[j].se;
        sum -= 0.5 * z * z;
    }
    return sum;
}

}  // namespace kelvara
