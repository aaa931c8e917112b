/*
 * Adds the envelope's runs field, its caption and the three range rows to the main window's
 * control and label maps, all in twips. It also reads the number of runs from the field's text and
 * turns an Envelope's bands into the captions of the three rows.
 */
#include "app/envelope_controls.h"

#include <cmath>

#include "platform/numbers.h"

namespace kelvara {
namespace {

// Rows of the 90 % ranges under the Pearson plot.
constexpr double kRangeLeft = 7680;
constexpr double kRangeWidth = 2892;
constexpr double kRangeHeight = 240;
// The rows are 240 twips apart, which equals their height, so they stack with no gap between them.
constexpr double kRangeTops[] = {5700, 5940, 6180};
// The runs field under txtExtrPois, its caption right-aligned just left of it.
constexpr Geometry kRunsField{6840, 7440, 615, 285};
constexpr double kRunsCaptionWidth = 960;
constexpr double kRunsCaptionRight = 6780;
constexpr double kRunsCaptionTop = 7470;

// A row starts with no caption; envelopeCaptions supplies its text later.
Label rangeRow(double top)
{
    Label row;
    row.left = kRangeLeft;
    row.top = top;
    row.width = kRangeWidth;
    row.height = kRangeHeight;
    return row;
}

std::string rangeCaption(const char* quantity, const std::optional<Band>& band, std::string_view mask)
{
    // An absent band gives an empty caption, so its row shows blank.
    if (!band)
        return {};
    return std::string(quantity) + " 5\xE2\x80\x93" "95 %: " + formatMask(band->lo, mask) + " \xE2\x80\x93 "
        + formatMask(band->hi, mask);
}

}  // namespace

void addEnvelopeControls(ControlMap& controls, LabelMap& labels)
{
    Control runs;
    runs.kind = ControlKind::TextBox;
    runs.geometry = kRunsField;
    runs.enabled = false;
    runs.text = "1000";
    controls["txtEnvRuns"] = runs;

    Label caption;
    caption.caption = "Runs:";
    // The caption ends at 6780 (its left edge is 6780 − 960 = 5820), 60 twips left of the field at
    // 6840.
    caption.left = kRunsCaptionRight - kRunsCaptionWidth;
    caption.top = kRunsCaptionTop;
    caption.width = kRunsCaptionWidth;
    caption.height = 255;
    caption.align = 1;
    caption.enabled = false;
    labels["lblEnvRuns"] = caption;
    labels["lblEnvMean"] = rangeRow(kRangeTops[0]);
    labels["lblEnvSkew"] = rangeRow(kRangeTops[1]);
    labels["lblEnvKurt"] = rangeRow(kRangeTops[2]);
}

std::variant<int, Message> envelopeRunsFromText(std::string_view txtEnvRuns)
{
    const auto number = parseNumber(txtEnvRuns);
    // Text that does not parse, has a fraction (e.g. "12.5") or lies outside
    // kFewestEnvelopeRuns..kMostMonteCarloRuns (e.g. "5") gets the message. The cast to int
    // happens only after the range check.
    if (number && *number == std::floor(*number) && *number >= kFewestEnvelopeRuns && *number <= kMostMonteCarloRuns)
        return static_cast<int>(*number);
    return Message{"The number of runs must be a whole number from " + std::to_string(kFewestEnvelopeRuns) + " to "
                       + std::to_string(kMostMonteCarloRuns) + ".",
                   "Kelvara", MessageIcon::Exclamation};
}

EnvelopeCaptions envelopeCaptions(const Envelope& envelope)
{
    // The mean age uses one decimal; skewness and kurtosis use two.
    return EnvelopeCaptions{rangeCaption("Mean age", envelope.mean, "0.0"),
                            rangeCaption("Skewness", envelope.skewness, "0.00"),
                            rangeCaption("Kurtosis", envelope.kurtosis, "0.00")};
}

}  // namespace kelvara
