// "Calculate envelope": the current degradation repeated many times, shown as bands on the
// histogram, a cloud on the Pearson plot and the 90 % ranges of the moments.
#include <variant>

#include "app/envelope_controls.h"
#include "app/main_form.h"
#include "model/input_limits.h"
#include "model/working_set.h"
#include "plots/histogram_bands.h"

namespace kelvara {

// Each check shows its own message and stops at the first failure. In order, these are a
// synthesized model, a valid run count and a valid degradation.
std::optional<MainForm::EnvelopeJob> MainForm::makeEnvelopeJob()
{
    if (!workspace.model.synthesized) {
        host.showMessage(Message{"There is no synthetic sample yet: click on the elevation plot first.", "Kelvara",
                                 MessageIcon::Exclamation});
        return std::nullopt;
    }
    // envelopeRunsFromText yields either an int or a Message, and the Message is shown as the
    // refusal.
    const auto runs = envelopeRunsFromText(controls.at("txtEnvRuns").text);
    if (const auto* refusal = std::get_if<Message>(&runs)) {
        host.showMessage(*refusal);
        return std::nullopt;
    }
    auto degradation = bandDegradation(controls.at("chkRandom").checked, controls.at("chkAddErr").checked);
    // bandDegradation has already shown its message, so the job is dropped silently.
    if (!degradation)
        return std::nullopt;
    // The fixed kEnvelopeSeed is passed as the seed. The workspace's envelopeInputs value travels
    // with the job so showEnvelope can hand it to keepEnvelope.
    return EnvelopeJob{histogramEnvelopeRequest(workspace.model, std::move(*degradation), std::get<int>(runs), kEnvelopeSeed,
                                                workspace.ageAxis(), workspace.settings.BarWidth),
                       workspace.envelopeInputs()};
}

// A box passed as false leaves its part of the Degradation at its default. A refusal from either
// field shows a message and returns nothing.
std::optional<Degradation> MainForm::bandDegradation(bool select, bool addError)
{
    Degradation degradation;
    if (select) {
        const auto size = selectionSizeFromText(controls.at("txtNrandSel").text);
        if (const auto* refusal = std::get_if<Message>(&size)) {
            host.showMessage(*refusal);
            return std::nullopt;
        }
        degradation.select = std::get<int>(size);
    }
    if (addError) {
        const auto percent = errorPercentFromText(controls.at("txtExtrPois").text);
        if (const auto* refusal = std::get_if<Message>(&percent)) {
            host.showMessage(*refusal);
            return std::nullopt;
        }
        // The percentage is only validated here: the field's raw text is stored, not the parsed
        // value.
        degradation.error = controls.at("txtExtrPois").text;
    }
    return degradation;
}

bool MainForm::showEnvelope(Envelope result, std::uint64_t inputs)
{
    // When keepEnvelope returns false, the result is discarded and the histogram is not redrawn.
    if (!workspace.keepEnvelope(std::move(result), inputs))
        return false;
    recalculateFrom(ChainStep::Histogram);
    return true;
}

void MainForm::calculateEnvelope()
{
    // A missing job or an empty computeEnvelope result ends the command with nothing drawn.
    if (auto job = makeEnvelopeJob())
        if (auto result = computeEnvelope(job->request))
            showEnvelope(std::move(*result), job->inputs);
}

// The envelope repeats what the checked boxes of the band do, so it is offered while one is.
void MainForm::enableEnvelope()
{
    const bool degrading = controls.at("chkRandom").checked || controls.at("chkAddErr").checked;
    for (const char* name : {"Command2", "txtEnvRuns", "lblEnvRuns"})
        enable(name, degrading);
}

bool MainForm::dropEnvelope()
{
    // When workspace.dropEnvelope returns false, the captions stay as they are and clearEnvelope
    // skips its redraw.
    if (!workspace.dropEnvelope())
        return false;
    showEnvelopeCaptions();
    return true;
}

void MainForm::clearEnvelope()
{
    if (!dropEnvelope())
        return;
    recalculateFrom(ChainStep::Histogram);
}

void MainForm::showEnvelopeCaptions()
{
    const Envelope* envelope = workspace.envelope();
    // With no envelope kept, default captions are written, which resets all three labels.
    const EnvelopeCaptions captions = envelope ? envelopeCaptions(*envelope) : EnvelopeCaptions{};
    setCaption("lblEnvMean", captions.lblEnvMean);
    setCaption("lblEnvSkew", captions.lblEnvSkew);
    setCaption("lblEnvKurt", captions.lblEnvKurt);
}

}  // namespace kelvara
