/*
 * Derives the summary statistics of a measured sample and the captions of their labels.
 * STATnumbersDAT takes one of two paths. An age table averages its imported ages and takes its
 * dispersion from a central age of ages with errors. A counted sample takes the age of the mean
 * Ns/Ni ratio, the central-age dispersion of its counts and a chi-square test. Both paths call
 * computeMoments, which reads the MeasMean and nAged already stored, so the mean must be set
 * before it. captionsOf runs last and formats whichever values ended up present.
 */
#include "data/measured_statistics.h"

#include <cmath>

#include "data/grain_age_errors.h"
#include "data/khi_prob.h"
#include "data/log_age_central.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

// The iteration runs this fixed number of passes, with no test for convergence.
constexpr int kDispersionPasses = 20;
constexpr double kStartDispersion = 0.6;
// A spread below this fraction of the mean age is rounding of equal ages, not a spread.
constexpr double kRoundingSpread = 1e-10;

// NaN and infinities become absent, so a division by zero never reaches a caption or a plot.
std::optional<double> finite(double value)
{
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::string caption(const std::optional<double>& value)
{
    return value ? formatMask(*value, "0.0#") : std::string();
}

// The mean Ns/Ni over the grains that have an age; absent when none has.
std::optional<double> meanRatio(const MeasuredData& sample, int& aged)
{
    double sum = 0;
    aged = 0;
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        // Grains without an age are skipped. CALCnumbersDAT gives no age to a grain with Ni = 0,
        // so the division below does not meet Ni = 0 for such grains.
        if (!sample.DATage[grain])
            continue;
        // This is a mean of the ratios, not a ratio of the sums. Grains 10/20 and 30/20 give (0.5
        // + 1.5) / 2 = 1.0.
        sum += sample.DATns[grain] / sample.DATni[grain];
        ++aged;
    }
    return aged > 0 ? finite(sum / aged) : std::nullopt;
}

// The mean of the imported ages of an age table; absent without ages.
std::optional<double> meanAge(const MeasuredData& sample, int& aged)
{
    double sum = 0;
    aged = 0;
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        if (const auto& age = sample.DATage[grain]) {
            sum += *age;
            ++aged;
        }
    }
    return aged > 0 ? finite(sum / aged) : std::nullopt;
}

// Spread, standard error, skewness and kurtosis of the ages about the mean age.
void computeMoments(const MeasuredData& sample, MeasuredStatistics& statistics)
{
    const double n = statistics.nAged;
    // At least four aged grains are needed, because the kurtosis below divides by n − 3.
    if (!statistics.MeasMean || n <= 3)
        return;
    const double mean = *statistics.MeasMean;
    double sum2 = 0;
    for (int grain = 1; grain <= sample.Ngrain; ++grain)
        if (const auto& age = sample.DATage[grain])
            sum2 += (*age - mean) * (*age - mean);
    // Sample standard deviation with n − 1. Ages 1, 2, 3 and 4 about a mean of 2.5 give sqrt(5 /
    // 3) ≈ 1.29.
    double s = std::sqrt(sum2 / (n - 1));
    // Equal ages leave only rounding noise in sum2. For a mean of 100 Ma, any spread up to 1e-8 Ma
    // counts as 0.
    if (s <= kRoundingSpread * std::fabs(mean))
        s = 0;
    statistics.MeasSD = finite(s);
    statistics.MeasSE = finite(s / std::sqrt(n));
    // With no spread the z-scores would divide by 0, so skewness and kurtosis stay absent while
    // MeasSD and MeasSE read 0.
    if (!(s > 0) || !statistics.MeasSD)
        return;
    double sum3 = 0;
    double sum4 = 0;
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        if (const auto& age = sample.DATage[grain]) {
            const double z = (*age - mean) / s;
            sum3 += z * z * z;
            sum4 += z * z * z * z;
        }
    }
    // These are the usual bias-corrected sample skewness and excess kurtosis, built from z-scores
    // that use s.
    statistics.MeasSkew = finite(n * sum3 / ((n - 1) * (n - 2)));
    statistics.MeasKurt
        = finite(n * (n + 1) / ((n - 1) * (n - 2) * (n - 3)) * sum4 - 3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3)));
}

MeasuredCaptions captionsOf(const MeasuredData& sample, const MeasuredStatistics& statistics)
{
    MeasuredCaptions captions;
    // The grain count is shown even when nothing was computed, for example for a composite sample.
    captions.lblDATn = sample.Ngrain > 0 ? std::to_string(sample.Ngrain) : std::string();
    if (!statistics.computed)
        return captions;
    captions.lblDATmean = caption(statistics.MeasMean);
    captions.lblDATsd = caption(statistics.MeasSE);
    captions.lblDATskew = caption(statistics.MeasSkew);
    captions.lblDATkurt = caption(statistics.MeasKurt);
    captions.lblDATdisp = caption(statistics.MeasDisp);
    // An age table has no counts for the test: blank rather than failed.
    const bool counted = sample.SampleKind != kAgeTableSample;
    // The probability is truncated, not rounded: 57.9 % shows as "57".
    captions.lblDATkhi = statistics.MeasKhiP ? std::to_string(static_cast<int>(*statistics.MeasKhiP))
        : counted                            ? "---"
                                             : "";
    return captions;
}

}  // namespace

// Unlike the mean, this loop takes every grain 1..Ngrain, aged or not, and it does not look at
// SampleKind.
std::optional<double> centralAgeDispersion(const MeasuredData& sample)
{
    double sumNs = 0;
    double sumM = 0;
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        sumNs += sample.DATns[grain];
        sumM += sample.DATns[grain] + sample.DATni[grain];
    }
    double sigma = kStartDispersion;
    // The start value of eta is the pooled fraction ΣNs / Σ(Ns + Ni).
    double eta = sumNs / sumM;
    for (int pass = 0; pass < kDispersionPasses; ++pass) {
        double s1 = 0;
        double s2 = 0;
        double s3 = 0;
        for (int grain = 1; grain <= sample.Ngrain; ++grain) {
            const double m = sample.DATns[grain] + sample.DATni[grain];
            const double y = sample.DATns[grain] / m;
            // Each grain's weight falls as σ and its total count m grow. With σ = 0 the weight
            // reduces to m / (η(1 − η)), the binomial weight.
            const double w = m / (eta * (1 - eta) + sigma * sigma * (1 - eta) * (1 - eta) * eta * eta * (m - 1));
            s1 += w;
            s2 += w * w * (y - eta) * (y - eta);
            s3 += w * y;
        }
        // σ is rescaled by the root of the weighted squared scatter over the weight sum. Eta then
        // becomes the weighted mean fraction used by the next pass.
        sigma *= std::sqrt(s2 / s1);
        eta = s3 / s1;
    }
    return finite(sigma);
}

MeasuredStatistics STATnumbersDAT(const MeasuredData& sample, const AgeEquation& equation)
{
    MeasuredStatistics statistics;
    // Kind 8 is not below kCompositeSample, so an age table is switched on separately in the
    // branch below.
    statistics.computed = sample.Ngrain > 0 && sample.SampleKind < kCompositeSample;
    if (sample.Ngrain > 0 && sample.SampleKind == kAgeTableSample) {
        statistics.computed = true;
        statistics.MeasMean = meanAge(sample, statistics.nAged);
        computeMoments(sample, statistics);
        const AgesWithErrors grains = agesWithErrors(sample, sample.DATageSE);
        if (const auto central = centralAgeOfAges(grains))
            statistics.MeasDisp = central->disp;
        // Skewness and kurtosis exist only with at least four aged grains and a spread above 0;
        // the Pearson point needs both.
        statistics.drawMeasuredPoint = statistics.MeasSkew && statistics.MeasKurt;
    } else if (statistics.computed) {
        if (const auto ratio = meanRatio(sample, statistics.nAged))
            statistics.MeasMean = equation.age(*ratio);
        computeMoments(sample, statistics);
        statistics.MeasDisp = centralAgeDispersion(sample);
        if (const auto chiSquare = KhiProb(sample)) {
            statistics.MeasKhi2 = chiSquare->MeasKhi2;
            statistics.MeasKhiP = chiSquare->MeasKhiP;
        }
        statistics.drawMeasuredPoint = statistics.MeasSkew && statistics.MeasKurt;
    }
    statistics.captions = captionsOf(sample, statistics);
    return statistics;
}

}  // namespace kelvara
