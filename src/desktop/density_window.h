#pragma once

#include "desktop/analysis_view.h"

class QCheckBox;
class QLabel;

namespace kelvara {

class DensityForm;
class PlotWidget;

// The window "Density Plot" over the DensityForm: the plot, the bandwidths, and check boxes for a
// log axis, adaptive bandwidths, the measured sample as a probability density plot, the model's
// whole synthetic sample and the histogram behind.
class DensityWindow : public AnalysisView {
    Q_OBJECT
public:
    explicit DensityWindow(DensityForm& density, QWidget* parent = nullptr);

protected:
    void showState() override;

private:
    void chooseFromBoxes();

    DensityForm& m_density;
    PlotWidget* m_plot;
    QLabel* m_status;
    QCheckBox* m_log;
    QCheckBox* m_adaptive;
    QCheckBox* m_pdp;
    QCheckBox* m_full;
    QCheckBox* m_histogram;
};

}  // namespace kelvara
