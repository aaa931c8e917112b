#pragma once

#include <optional>
#include <string>

#include "analysis/sample_peaks.h"
#include "analysis/two_sample_tests.h"
#include "app/controls.h"
#include "app/following_window.h"
#include "data/age_summary.h"
#include "model/synthesis_model.h"
#include "model/layout.h"
#include "plots/surface.h"

namespace kelvara {

class Workspace;

// The comparison window without a toolkit: the radial plot of the measured grains and the
// cumulative distributions of the working set and the measured ages side by side, over a panel
// of captions with the central, dispersion and pooled values, the two-sample tests and a table
// of the peaks fitted to the counts (shown on the radial plot too).
class ComparisonForm final : public FollowingWindow {
public:
    explicit ComparisonForm(const Workspace& workspace);

    [[nodiscard]] std::string name() const override { return "comparison"; }
    [[nodiscard]] std::string menuCaption() const override { return "Compare with Data File"; }
    [[nodiscard]] std::vector<const Surface*> surfaces() const override { return {&radial, &cdf}; }
    [[nodiscard]] std::vector<Figure> figures() const override;
    [[nodiscard]] nlohmann::json dump() const override;

    [[nodiscard]] std::string caption(const std::string& label) const;
    [[nodiscard]] const AgeSummary& summary() const { return m_summary; }
    [[nodiscard]] const std::optional<TwoSampleTests>& tests() const { return m_tests; }

    // The peaks to fit to the measured counts; by BIC until chosen otherwise.
    void choosePeaks(const PeakChoice& choice);
    [[nodiscard]] const PeakChoice& peakChoice() const { return m_peakChoice; }
    // The fit, absent without a sample or where the fit was refused (the table says why).
    [[nodiscard]] const std::optional<SamplePeaks>& peaks() const { return m_peaks; }

    Surface radial;
    Surface cdf;
    // The panel: fixed captions ("Central age:" ...) and the values beside them, in twips of the
    // window.
    LabelMap labels;

private:
    void update() override;
    void fitPeaks();
    void showPeaks(const std::string& refusal);
    void setCaption(const std::string& label, const std::string& text);

    const Workspace& m_workspace;
    AgeSummary m_summary;
    std::optional<TwoSampleTests> m_tests;
    PeakChoice m_peakChoice;
    std::optional<SamplePeaks> m_peaks;
    // The sample, settings and choice the peaks were fitted to: a drag changes none of them, so the
    // fit (a few milliseconds, the minimum age model a tenth of a second) is not repeated.
    struct FittedInputs {
        MeasuredData sample;
        Settings settings;
        PeakChoice choice;
    };
    std::optional<FittedInputs> m_fitted;
};

// The design size of the comparison window in twips.
inline constexpr double kComparisonWindowWidth = 10080;
inline constexpr double kComparisonWindowHeight = 7860;
// The most rows of the peak table.
inline constexpr int kPeakRows = 5;
// Where the window offers the peak choices, in twips: below the pooled age.
inline constexpr Geometry kPeakChoicePlace{120, 5580, 3000, 300};

// The peak choices as the window lists them: "Peaks by BIC", "1 peak" ... "5 peaks", "Minimum age
// (3 parameters)", "Minimum age (4 parameters)".
struct PeakChoiceItem {
    std::string caption;
    PeakChoice choice;
};
[[nodiscard]] const std::vector<PeakChoiceItem>& peakChoiceItems();

// What the status line says when there is nothing to compare yet.
inline constexpr const char* kNoMeasuredSample = "No measured sample with single-grain ages is loaded.";
inline constexpr const char* kNoSyntheticSample
    = "No synthetic sample yet: click on the elevation or the profile plot to compute one.";

}  // namespace kelvara
