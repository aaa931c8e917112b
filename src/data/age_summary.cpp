/*
 * Builds the AgeSummary of a measured sample and turns it into caption text. summarizeAges chooses
 * by sample kind. An age table keeps its stored errors and gets the central age of its ages.
 * Counted samples get a per-grain error from their counts and, when not composite, central and
 * pooled ages, each with an added calibration error. ageSummaryCaptions then formats whichever
 * values are present and leaves the others empty.
 */
#include "data/age_summary.h"

#include "data/calibration_error.h"
#include "data/grain_age_errors.h"
#include "data/log_age_central.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

// The value always uses the "0.0#" mask, and " ± error" is appended only when an error exists.
std::string withError(double value, const std::optional<double>& error, const std::string& plusMinus)
{
    std::string text = formatMask(value, "0.0#");
    if (error)
        text += " " + plusMinus + " " + formatMask(*error, "0.0#");
    return text;
}

// "61.23 ± 4.5 (± 5.1 with ζ, ρD)": the counts-only error, then the one with the calibration's.
std::string captionWithCalibration(double age, double countsSE, const std::optional<double>& calibratedSE,
                                   const CaptionSymbols& symbols)
{
    std::string text = withError(age, countsSE, symbols.plusMinus);
    if (calibratedSE)
        text += " (" + symbols.plusMinus + " " + formatMask(*calibratedSE, "0.0#") + " with " + symbols.calibration
                + ")";
    return text;
}

// "23.4 ± 3.1 %"; where the 95 % interval reaches down to no dispersion, a symmetric error says
// little, so the caption gives the interval's upper end instead: "0 % (95 % < 3.1 %)".
std::string dispersionCaption(const CentralAge& central, const std::string& plusMinus)
{
    const double percent = 100 * central.disp;
    // The interval form is used only when the lower end is exactly 0. A dispersion of exactly 0
    // prints as "0", and anything else uses "0.0#".
    if (central.dispCI95 && central.dispCI95->low == 0)
        return formatMask(percent, percent == 0 ? "0" : "0.0#") + " % (95 % < " +
               formatMask(100 * central.dispCI95->high, "0.0") + " %)";
    // Without dispSE the caption shows only the percentage.
    const auto percentError = central.dispSE ? std::optional<double>(100 * *central.dispSE) : std::nullopt;
    return withError(percent, percentError, plusMinus) + " %";
}

}  // namespace

AgeSummary summarizeAges(const MeasuredData& sample, const Settings& settings, const AgeConstants& constants)
{
    const AgeEquation equation(sample, settings, constants);
    AgeSummary summary;
    // An age table has no counts, so it returns here with its file errors and no pooled age.
    if (sample.SampleKind == kAgeTableSample) {
        summary.ageSE = sample.DATageSE;
        const AgesWithErrors grains = agesWithErrors(sample, sample.DATageSE);
        summary.central = centralAgeOfAges(grains);
        return summary;
    }
    // Grains are numbered from 1 to Ngrain in the sample arrays.
    for (int grain = 1; grain <= sample.Ngrain; ++grain)
        summary.ageSE[grain] = singleGrainAgeError({sample.DATns[grain], sample.DATni[grain]}, sample.DATage[grain],
                                                   equation, constants.LambdaD);
    // Composite samples and empty ones stop after the per-grain errors.
    if (sample.Ngrain > 0 && sample.SampleKind < kCompositeSample) {
        const std::vector<TrackCounts> grains = countedGrains(sample);
        summary.central = centralAge(grains, equation, constants.LambdaD);
        summary.pooled = pooledAge(grains, equation, constants.LambdaD);
        const auto calibration = calibrationError(sample, settings);
        // The calibration error is added to whichever of the central and pooled ages exists.
        if (summary.central)
            summary.central->seWithCalibration =
                withCalibrationError(summary.central->t, summary.central->se, calibration, constants.LambdaD);
        if (summary.pooled)
            summary.pooled->seWithCalibration =
                withCalibrationError(summary.pooled->t, summary.pooled->se, calibration, constants.LambdaD);
    }
    return summary;
}

// Grains without an age are skipped, so the result can be shorter than Ngrain.
std::vector<double> measuredAges(const MeasuredData& sample)
{
    std::vector<double> ages;
    for (int grain = 1; grain <= sample.Ngrain; ++grain)
        if (const auto& age = sample.DATage[grain])
            ages.push_back(*age);
    return ages;
}

AgeSummaryCaptions ageSummaryCaptions(const AgeSummary& summary, const CaptionSymbols& symbols)
{
    AgeSummaryCaptions captions;
    if (const auto& central = summary.central) {
        captions.centralAge = captionWithCalibration(central->t, central->se, central->seWithCalibration, symbols);
        captions.dispersion = dispersionCaption(*central, symbols.plusMinus);
    }
    if (const auto& pooled = summary.pooled)
        captions.pooledAge = captionWithCalibration(pooled->t, pooled->se, pooled->seWithCalibration, symbols);
    return captions;
}

}  // namespace kelvara
