/*
 * Computes the moments of the working set and turns them into captions. describe takes the mean
 * first and then sums of deviations from it, and returns early at each grain count too small for
 * the next moment, leaving that moment absent. CALCnumbersSYNT formats each present value and
 * gives an empty caption for each absent one.
 */
#include "model/synthetic_statistics.h"

#include <cmath>
#include <span>

#include "platform/numbers.h"

namespace kelvara {
namespace {

// Stands in for a standard deviation of exactly 0, so that equal ages do not divide by zero.
constexpr double kZeroSpread = 0.00001;

SyntheticStatistics describe(const SynthesisModel& model)
{
    SyntheticStatistics result;
    result.n = model.Nsel;
    const int n = model.Nsel;
    // Outside 1..200 only n is set, so every moment stays absent.
    if (n < 1 || n > kMaxWorkingSet)
        return result;
    const auto ages = std::span(model.SelAge).subspan(1, n);
    const double count = n;

    double sum = 0;
    for (const double age : ages)
        sum += age;
    const double mean = sum / count;
    double sumSq = 0;
    double sum3 = 0;
    for (const double age : ages) {
        const double deviation = age - mean;
        sumSq += deviation * deviation;
        sum3 += deviation * deviation * deviation;
    }
    result.SynSum = sum;
    result.SynMean = mean;
    result.SynSumSq = sumSq;
    result.SynSum3 = sum3;
    if (n < 2)
        return result;

    double sd = std::sqrt(sumSq / (count - 1));
    // Replaced before the fourth-power pass and the skewness, which both divide by sd.
    if (sd == 0)
        sd = kZeroSpread;
    double sum4 = 0;
    for (const double age : ages) {
        const double standardised = (age - mean) / sd;
        const double square = standardised * standardised;
        sum4 += square * square;
    }
    result.SynSD = sd;
    result.SynSE = sd / std::sqrt(count);
    result.SynSum4 = sum4;
    if (n < 3)
        return result;

    result.SynSkew = count * sum3 / ((count - 1) * (count - 2) * (sd * sd * sd));
    if (n < 4)
        return result;

    // For ages 1, 2, 3, 4: sd² = 5/3 and sum4 = 10.25 / (25/9) = 3.69, so the kurtosis is 20/6 ×
    // 3.69 - 27/2 = -1.2.
    result.SynKurt = count * (count + 1) / ((count - 1) * (count - 2) * (count - 3)) * sum4
        - 3 * (count - 1) * (count - 1) / ((count - 2) * (count - 3));
    return result;
}

std::string caption(const std::optional<double>& value, std::string_view mask)
{
    return value ? formatMask(*value, mask) : std::string();
}

}  // namespace

SyntheticDescription CALCnumbersSYNT(const SynthesisModel& model)
{
    SyntheticDescription description{describe(model), {}};
    const SyntheticStatistics& statistics = description.statistics;
    description.captions = SyntheticCaptions{
        std::to_string(statistics.n),
        caption(statistics.SynMean, "0.0"),
        caption(statistics.SynSE, "0.00"),
        caption(statistics.SynSkew, "0.00"),
        caption(statistics.SynKurt, "0.00"),
    };
    return description;
}

}  // namespace kelvara
