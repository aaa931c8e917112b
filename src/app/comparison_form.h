#pragma once

#include <optional>
#include <string>

#include "analysis/two_sample_tests.h"
#include "app/controls.h"
#include "data/age_summary.h"
#include "model/synthesis_model.h"
#include "plots/surface.h"

namespace kelvara {

class Workspace;

// The comparison window without a toolkit: the radial plot of the measured grains and the
// cumulative distributions of the working set and the measured ages side by side, over a panel
// of captions with the central, dispersion and pooled values and the two-sample tests. Its
// owner marks it out of date when the model or the measured sample changes and updates it when
// it is looked at (see MainForm::refreshComparison).
class ComparisonForm {
public:
    ComparisonForm();

    // Redraws the pictures and refills the captions from the workspace's synthesis and measured
    // sample (whose ages CALCnumbersDAT has computed); they are current from then on.
    void update(const Workspace& workspace);
    void markOutOfDate() { m_current = false; }
    // False until the first update and after each markOutOfDate.
    [[nodiscard]] bool current() const { return m_current; }

    [[nodiscard]] std::string caption(const std::string& label) const;
    [[nodiscard]] const AgeSummary& summary() const { return m_summary; }
    [[nodiscard]] const std::optional<TwoSampleTests>& tests() const { return m_tests; }

    bool visible = false;
    Surface radial;
    Surface cdf;
    // The panel: fixed captions ("Central age:" ...) and the values beside them, in twips of the
    // window.
    LabelMap labels;

private:
    void setCaption(const std::string& label, const std::string& text);

    AgeSummary m_summary;
    std::optional<TwoSampleTests> m_tests;
    bool m_current = false;
};

// The design size of the comparison window in twips.
inline constexpr double kComparisonWindowWidth = 10080;
inline constexpr double kComparisonWindowHeight = 6060;

// What the status line says when there is nothing to compare yet.
inline constexpr const char* kNoMeasuredSample = "No measured sample with single-grain ages is loaded.";
inline constexpr const char* kNoSyntheticSample
    = "No synthetic sample yet: click on the elevation or the profile plot to compute one.";

}  // namespace kelvara
