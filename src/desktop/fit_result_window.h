#pragma once

#include "desktop/analysis_view.h"

class QPlainTextEdit;

namespace kelvara {

class FitResultForm;

// The window "Profile Fit" over the FitResultForm: the report in a fixed-width font, and buttons
// to export the posterior draws and to close.
class FitResultWindow : public AnalysisView {
    Q_OBJECT
public:
    explicit FitResultWindow(FitResultForm& fit, QWidget* parent = nullptr);

protected:
    void showState() override;

private:
    FitResultForm& m_fit;
    QPlainTextEdit* m_report;
};

}  // namespace kelvara
