/*
 * Maps ages to and from the scale fits work on: for track counts the log of the age equation's
 * ratio, otherwise the plain log age; single-grain ages come from counts via ageOfCounts or from
 * e^z.
 */
#include "analysis/age_scale.h"

#include <cmath>
#include <limits>

namespace kelvara {

AgeScale::AgeScale(const PeakData& data)
{
    if (const auto* counts = std::get_if<CountData>(&data))
        m_equation = counts->equation;
}

double AgeScale::valueOf(double age) const
{
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    // The negated test also sends a NaN age to NaN.
    if (!(age > 0))
        return kNone;
    if (!m_equation)
        return std::log(age);
    const auto ratio = m_equation->ratio(age);
    return ratio && *ratio > 0 ? std::log(*ratio) : kNone;
}

std::optional<double> AgeScale::ageOf(double value) const
{
    if (!m_equation)
        return std::exp(value);
    return m_equation->age(std::exp(value));
}

std::optional<double> ageOfCounts(const CountData& data, double ns, double ni)
{
    constexpr double kNoTracks = 1e-7;
    if (!(ni > 0))
        return std::nullopt;
    // Ns below 1 becomes 1e-7, so a grain with Ns = 0 and Ni = 4 is read as ratio 2.5e-8 rather
    // than 0.
    return data.equation.age((ns < 1 ? kNoTracks : ns) / ni);
}

std::vector<double> measuredAgesOf(const PeakData& data)
{
    std::vector<double> ages;
    if (const auto* counts = std::get_if<CountData>(&data)) {
        for (const TrackCounts& grain : counts->grains)
            if (const auto age = ageOfCounts(*counts, grain.ns, grain.ni))
                ages.push_back(*age);
    } else {
        for (const double z : std::get<LogAges>(data).z)
            ages.push_back(std::exp(z));
    }
    return ages;
}

}  // namespace kelvara
