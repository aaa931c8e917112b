/*
 * Computes each grain's track densities and age from its counts, writing them back into the
 * sample, then passes the sample and the same AgeEquation to STATnumbersDAT. The statistics
 * therefore see the values written here.
 */
#include "data/measured_ages.h"

#include "data/grain_records.h"

namespace kelvara {

MeasuredStatistics CALCnumbersDAT(MeasuredData& sample, const Settings& settings, const AgeConstants& constants)
{
    const AgeEquation equation(sample, settings, constants);
    // Only kinds below kCompositeSample are recomputed. A composite sample and an age table (kind
    // 8) keep the densities and ages they were imported with.
    if (sample.SampleKind < kCompositeSample) {
        for (int grain = 1; grain <= sample.Ngrain; ++grain) {
            // The replacement is stored in the sample, so every later reader of DATns, including
            // the statistics, sees it instead of 0.
            if (sample.DATns[grain] == 0)
                sample.DATns[grain] = kZeroTrackNs;
            const double ns = sample.DATns[grain];
            const double ni = sample.DATni[grain];
            // The counted area in µm² times 0.001 gives densities in 10^5 tracks per cm².
            const double area = sample.DATsq[grain] * sample.DATsqArea * 0.001;
            sample.DATrhoS[grain] = area > 0 ? std::optional<double>(ns / area) : std::nullopt;
            sample.DATrhoI[grain] = area > 0 ? std::optional<double>(ni / area) : std::nullopt;
            // A grain with Ni = 0 gets no age, which is what later keeps it out of the mean ratio
            // and the moments.
            sample.DATage[grain] = ni > 0 ? equation.age(ns / ni) : std::nullopt;
        }
    }
    return STATnumbersDAT(sample, equation);
}

}  // namespace kelvara
