/*
 * Backs the Options dialog with plain fields. activate copies the main window's captions and
 * switches into text and check fields and shows the dialog, and the caller edits those fields
 * directly. pressOk then checks them in a fixed order. The first failing check sets a message, may
 * empty its field, moves the focus and keeps the dialog open. When all checks pass, the parsed
 * values go into OptionsApplied and the dialog hides.
 */
#include "app/options_form.h"

#include "model/input_limits.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

// Shared by the three numeric checks, which also set the beep; the other refusals do not beep.
const Message kNotNumeric{"The entered valaue is not numeric!", "", MessageIcon::Exclamation};

// Empty text passes; anything else must read as a whole number.
bool failsNumericCheck(const std::string& text)
{
    // An empty box is not refused here and goes on to the range checks.
    return !text.empty() && !parseNumber(text).has_value();
}

}  // namespace

// Every field is overwritten, so edits left from a refused or cancelled OK do not carry into the
// next opening; the focus stays as the last check set it.
void OptionsForm::activate(const std::string& maxElevCaption, const std::string& oldCaption,
                           const std::string& youngCaption, double barWidth, bool showFreqDist, bool showHorizLines,
                           bool showMeasuredBars)
{
    fields.txtMaxElev = maxElevCaption;
    fields.txtMaxFT = oldCaption;
    fields.txtMinFT = youngCaption;
    // The width arrives as a number and is kept as text; pressOk reads it back with val.
    fields.txtBarW = plainText(barWidth);
    fields.chkFreqDist = showFreqDist;
    fields.chkHorizLines = showHorizLines;
    fields.chkMeasuredBars = showMeasuredBars;
    m_visible = true;
}

OptionsForm::OkOutcome OptionsForm::pressOk()
{
    OkOutcome outcome;
    // The beep must be set before calling, because the lambda returns a copy of outcome as it
    // stands; a null field pointer keeps the typed text.
    auto refuse = [&](const Message& message, std::string* emptied, const std::string& focusName) {
        outcome.message = message;
        if (emptied)
            emptied->clear();
        m_focus = focusName;
        return outcome;
    };
    if (failsNumericCheck(fields.txtMinFT)) {
        outcome.beep = true;
        return refuse(kNotNumeric, &fields.txtMinFT, "txtMinFT");
    }
    if (val(fields.txtMinFT) < 0)
        return refuse({"The minimum value must be a positive number!", "", MessageIcon::Exclamation},
                      &fields.txtMinFT, "txtMinFT");
    if (val(fields.txtMaxFT) <= val(fields.txtMinFT))
        return refuse({"The minimum value must be less than the maximum!", "", MessageIcon::Exclamation},
                      &fields.txtMinFT, "txtMinFT");
    if (failsNumericCheck(fields.txtMaxFT)) {
        outcome.beep = true;
        return refuse(kNotNumeric, &fields.txtMaxFT, "txtMaxFT");
    }
    if (val(fields.txtMaxFT) < 0)
        return refuse({"The maximum value must be a positive number!", "", MessageIcon::Exclamation},
                      &fields.txtMaxFT, "txtMaxFT");
    // Two bins must fit inside the age range. Width 10 with 0..15 Ma gives 20 >= 15 and is
    // refused; with 0..30 Ma it passes.
    if (2 * val(fields.txtBarW) >= val(fields.txtMaxFT) - val(fields.txtMinFT))
        return refuse({"Too short age range ot too broad bins!", "", MessageIcon::Exclamation}, nullptr, "txtMaxFT");
    if (failsNumericCheck(fields.txtMaxElev)) {
        outcome.beep = true;
        return refuse(kNotNumeric, &fields.txtMaxElev, "txtMaxElev");
    }
    if (val(fields.txtMaxElev) <= 0)
        return refuse({"The maximum elevation must be a positive number!", "", MessageIcon::Exclamation},
                      &fields.txtMaxElev, "txtMaxElev");
    // This refusal carries the program title and no icon, and keeps the typed width.
    if (val(fields.txtBarW) <= 1)
        return refuse({"Width of the bins on bar plot must be greater than 1 (usually 5, 10, 20...)", "Kelvara",
                       MessageIcon::None},
                      nullptr, "txtBarW");
    // Beyond these limits the statistics of the synthetic ages overflow.
    for (const auto& [text, name] : {std::pair{&fields.txtMinFT, "txtMinFT"}, std::pair{&fields.txtMaxFT, "txtMaxFT"}})
        if (!withinAgeLimits(val(*text)))
            return refuse(ageLimitsRefusal(), nullptr, name);

    // The age and elevation captions are rebuilt from the parsed numbers through plainText, not
    // copied as typed.
    outcome.applied = OptionsApplied{plainText(val(fields.txtMinFT)), plainText(val(fields.txtMaxFT)),
                                     plainText(val(fields.txtMaxElev)), val(fields.txtBarW), fields.chkFreqDist,
                                     fields.chkHorizLines, fields.chkMeasuredBars};
    m_visible = false;
    return outcome;
}

}  // namespace kelvara
