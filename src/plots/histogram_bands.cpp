/*
 * Adapts the histogram's counting to the envelope. The request carries how many bars BARplot draws
 * and a counter that fills each run's counts from bin 1 onward, so envelope runs are binned
 * exactly like the drawn bars.
 */
#include "plots/histogram_bands.h"

#include <algorithm>

#include "plots/histogram.h"

namespace kelvara {

int drawnBarCount(const AgeAxis& ages, double BarWidth)
{
    Histogram histogram;
    // An empty model still yields BarBinN, which follows from the axis and width alone; max keeps
    // a BarBinN of 0 from giving -1.
    countBars(histogram, SynthesisModel{}, ages, BarWidth);
    return std::max(histogram.BarBinN - 1, 0);
}

BarCounter histogramBarCounter(const AgeAxis& ages, double BarWidth)
{
    // Ages and width are captured by value, so the counter stays usable after this call returns.
    return [ages, BarWidth](const SynthesisModel& model, std::vector<int>& counts) {
        Histogram histogram;
        countBars(histogram, model, ages, BarWidth);
        const auto drawn = std::min(counts.size(), static_cast<std::size_t>(kMaxBars));
        // Bin 1 lands in counts[0], and no more than counts.size() entries are written.
        std::copy_n(histogram.BarCount.begin() + 1, drawn, counts.begin());
    };
}

EnvelopeRequest histogramEnvelopeRequest(SynthesisModel model, Degradation degradation, int runs, std::uint64_t seed,
                                         const AgeAxis& ages, double BarWidth)
{
    EnvelopeRequest request;
    request.model = std::move(model);
    request.degradation = std::move(degradation);
    request.runs = runs;
    request.seed = seed;
    request.drawnBars = drawnBarCount(ages, BarWidth);
    request.countBars = histogramBarCounter(ages, BarWidth);
    return request;
}

}  // namespace kelvara
