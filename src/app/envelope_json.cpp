/*
 * Serializes an Envelope as ordered JSON, so the keys come out in the order written here. bandJson
 * writes an undefined band as null.
 */
#include "app/envelope_json.h"

#include "model/layout.h"
#include "plots/pearson_plot.h"

namespace kelvara {
namespace {

using Json = nlohmann::ordered_json;

Json bandJson(const std::optional<Band>& band)
{
    if (!band)
        return nullptr;
    return {{"lo", band->lo}, {"median", band->median}, {"hi", band->hi}};
}

}  // namespace

nlohmann::ordered_json envelopeJson(const Envelope& envelope)
{
    Json bars = Json::array();
    for (const Band& band : envelope.bars)
        bars.push_back(bandJson(band));
    Json cloud = Json::array();
    for (const RunMoments& moments : envelope.cloud) {
        // Each run's skewness and kurtosis become Pearson coordinates through pearsonPoint, at the
        // size of the picture layout::pictRethati.
        const PearsonPoint point = pearsonPoint(moments.skewness, moments.kurtosis, layout::pictRethati.width,
                                                layout::pictRethati.height);
        cloud.push_back({point.beta1, point.beta2});
    }
    return {{"runs", envelope.runs}, {"bars", bars}, {"mean", bandJson(envelope.mean)},
        {"skew", bandJson(envelope.skewness)}, {"kurt", bandJson(envelope.kurtosis)}, {"pearson_cloud", cloud}};
}

}  // namespace kelvara
