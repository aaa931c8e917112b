#pragma once

#include <optional>
#include <vector>

#include "analysis/sample_peaks.h"

namespace kelvara {

// The scale on which a sample's grains and a model's ages meet: for track counts the log ratio
// β = ln(Ns/Ni) a grain of that age has on average by the sample's age equation, for ages with
// errors the log age.
class AgeScale {
public:
    explicit AgeScale(const PeakData& data);

    // NaN where the age has no value on the scale (an age of 0 or less).
    [[nodiscard]] double valueOf(double age) const;
    // The age of a value on the scale; absent where there is none.
    [[nodiscard]] std::optional<double> ageOf(double value) const;

private:
    std::optional<AgeEquation> m_equation;
};

// The single-grain age of counts, Ns = 0 read as the 1e-7 the files store; absent without an
// induced track or a calibration.
[[nodiscard]] std::optional<double> ageOfCounts(const CountData& data, double ns, double ni);

// The sample's single-grain ages that are defined, in grain order.
[[nodiscard]] std::vector<double> measuredAgesOf(const PeakData& data);

}  // namespace kelvara
