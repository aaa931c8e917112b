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
    // The dispersion in whole percent keeps the row short; kelvara-cli stats gives it with its error.
    if (summary.central)
        result.lblDATcentral = captions.centralAge + " (" + formatMask(100 * summary.central->disp, "0") + " %)";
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
