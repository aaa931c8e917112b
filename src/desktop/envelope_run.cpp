/*
 * Runs the envelope calculation between the form and the background runner: the form builds a job,
 * computeEnvelope fills a local optional on the worker side, and the form is handed a result only
 * when one exists.
 */
#include "desktop/envelope_run.h"

#include <optional>

#include "app/main_form.h"
#include "desktop/background_run.h"

namespace kelvara {

bool calculateEnvelopeInBackground(MainForm& form, QWidget* parent, std::chrono::milliseconds showAfter)
{
    auto job = form.makeEnvelopeJob();
    if (!job)
        return false;
    std::optional<Envelope> result;
    const bool finished = runInBackground(parent,
                                          QStringLiteral("Calculating the envelope of %1 runs...").arg(job->request.runs),
                                          [&](const MonteCarloControl& control) {
                                              result = computeEnvelope(job->request, control);
                                          },
                                          showAfter);
    // A run that did not finish short-circuits here, so showEnvelope is never called and the
    // window stays as it was.
    return finished && result && form.showEnvelope(std::move(*result), job->inputs);
}

}  // namespace kelvara
