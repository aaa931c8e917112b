// What the main window shows of the measured sample beyond its moments: the central and pooled
// age, and the sample in red behind the synthetic bars.
#include "app/main_form.h"
#include "data/age_summary.h"
#include "platform/numbers.h"

namespace kelvara {

MeasuredAgeCaptions measuredAgeCaptions(const AgeSummary& summary)
{
    const AgeSummaryCaptions captions = ageSummaryCaptions(summary);
    MeasuredAgeCaptions result;
    // The central row is short, beside the histogram's age axis: it gives the counts-only error and
    // the dispersion in whole percent; the comparison window and kelvara-cli stats give the error
    // with the calibration's and the dispersion with its error. The pooled row has room for both.
    if (summary.central) {
        AgeSummary countsOnly;
        countsOnly.central = summary.central;
        countsOnly.central->seWithCalibration.reset();
        result.lblDATcentral = ageSummaryCaptions(countsOnly).centralAge + " ("
            + formatMask(100 * summary.central->disp, "0") + " %)";
    }
    result.lblDATpooled = captions.pooledAge;
    return result;
}

void MainForm::showAgeSummary()
{
    const MeasuredAgeCaptions captions = measuredAgeCaptions(workspace.ageSummary);
    setCaption("lblDATcentral", captions.lblDATcentral);
    setCaption("lblDATpooled", captions.lblDATpooled);
}

void MainForm::redrawMeasuredBars()
{
    // The red bars belong to the sample just loaded: the histogram is drawn again for them.
    if (workspace.switches.ShowMeasuredBars == 1 && workspace.model.synthesized)
        recalculateFrom(ChainStep::Bars);
}

}  // namespace kelvara
