#pragma once

#include "desktop/analysis_view.h"

#include <QComboBox>
#include <QWidget>
#include <map>
#include <string>

#include "desktop/twips_mapping.h"

namespace kelvara {

class ComparisonForm;
class FormLabel;
class PlotWidget;

// The comparison window over the form's ComparisonForm: the radial plot and the cumulative
// distributions side by side, the statistics panel below, all at their design places scaled to
// the window. It shows and hides itself as the form says; closing it tells the form.
class ComparisonWindow : public AnalysisView {
    Q_OBJECT
public:
    explicit ComparisonWindow(ComparisonForm& comparison, QWidget* parent = nullptr);

    // Sizes the window so that the design is shown at this many pixels per twip.
    void setScale(double scale);

protected:
    // The captions, the repainted plots and the peak choice.
    void showState() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    ComparisonForm& m_comparison;
    TwipsMapping m_mapping;
    std::map<std::string, PlotWidget*> m_plots;
    std::map<std::string, FormLabel*> m_labels;
    // The peaks to fit: by BIC, a number of components or a minimum age model.
    QComboBox* m_peakChoice;
};

}  // namespace kelvara
