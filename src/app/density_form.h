#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/density.h"
#include "app/following_window.h"
#include "plots/density_plot.h"

namespace kelvara {

class Workspace;

// What the density window is asked to show.
struct DensityChoices {
    // The age axis logarithmic (the estimates made on ln age).
    bool logScale = false;
    // Abramson's adaptive bandwidths instead of one fixed bandwidth.
    bool adaptive = false;
    // The measured sample as a probability density plot (each grain's normal with its counting
    // error) instead of a kernel density estimate.
    bool probabilityDensity = false;
    // The model's whole synthetic sample instead of its working set.
    bool fullSyntheticSample = false;
    // The histogram of the measured sample (of the model's ages without one) behind the curves.
    bool histogram = false;

    bool operator==(const DensityChoices&) const = default;
};

// The name of a bandwidth method in captions and JSON: "botev", "silverman", "given", or "" for none.
[[nodiscard]] std::string bandwidthMethodName(BandwidthMethod method);

// The window "Density Plot": kernel density estimates of the measured sample and of the model
// overlaid in their colours, with the bandwidths in a caption.
class DensityForm final : public FollowingWindow {
public:
    explicit DensityForm(const Workspace& workspace);

    [[nodiscard]] std::string name() const override { return "density"; }
    [[nodiscard]] std::string menuCaption() const override { return "Density Plot"; }
    [[nodiscard]] std::vector<const Surface*> surfaces() const override { return {&m_surface}; }
    [[nodiscard]] std::vector<Figure> figures() const override;
    [[nodiscard]] nlohmann::json dump() const override;

    [[nodiscard]] const DensityChoices& choices() const { return m_choices; }
    // New choices redraw an open window at once.
    void choose(const DensityChoices& choices);

    // The estimates drawn last; nothing where there was no sample or it was refused.
    [[nodiscard]] const std::optional<DensityEstimate>& measured() const { return m_measured; }
    [[nodiscard]] const std::optional<DensityEstimate>& model() const { return m_model; }
    // lblDensityStatus: the bandwidths, or why a curve is missing.
    [[nodiscard]] const std::string& status() const { return m_status; }
    [[nodiscard]] const Surface& surface() const { return m_surface; }

private:
    void update() override;

    const Workspace& m_workspace;
    DensityChoices m_choices;
    std::optional<DensityEstimate> m_measured;
    std::optional<DensityEstimate> m_model;
    std::string m_status;
    Surface m_surface{"density", kDensityPlotWidth, kDensityPlotHeight};
};

}  // namespace kelvara
