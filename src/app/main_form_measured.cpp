// What the main window shows of the measured sample beyond its moments: the central and pooled
// age, and the sample in red behind the synthetic bars.
#include "app/main_form.h"
#include "data/age_summary.h"

namespace kelvara {

MeasuredAgeCaptions measuredAgeCaptions(const AgeSummary& summary)
{
    // The dispersion's own error would not fit the row; kelvara-cli stats gives it.
    AgeSummary withoutDispersionError = summary;
    if (withoutDispersionError.central)
        withoutDispersionError.central->dispSE.reset();
    const AgeSummaryCaptions captions = ageSummaryCaptions(withoutDispersionError);
    MeasuredAgeCaptions result;
    if (!captions.centralAge.empty())
        result.lblDATcentral = captions.centralAge + " (" + captions.dispersion + ")";
    result.lblDATpooled = captions.pooledAge;
    return result;
}

void MainForm::showAgeSummary()
{
    const MeasuredAgeCaptions captions
        = measuredAgeCaptions(summarizeAges(shared.sample, shared.settings, shared.constants));
    setCaption("lblDATcentral", captions.lblDATcentral);
    setCaption("lblDATpooled", captions.lblDATpooled);
}

void MainForm::redrawMeasuredBars()
{
    // The red bars belong to the sample just loaded: the histogram is drawn again for them.
    if (shared.switches.ShowMeasuredBars == 1 && model.synthesized)
        BARplot();
}

}  // namespace kelvara
