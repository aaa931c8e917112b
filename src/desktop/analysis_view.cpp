/*
 * Keeps each desktop analysis window in step with the form's analysis window it wraps. sync hides
 * the widget while the form's window is closed; otherwise it refreshes the widget through the
 * subclass's showState and then brings it forward. Closing the widget closes the form's window
 * first and emits formChanged, and Escape goes through the same close. makeAnalysisViews builds
 * one view per analysis form, and only the comparison window is sized from its design size.
 */
#include "desktop/analysis_view.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "app/analysis_windows.h"
#include "app/comparison_form.h"
#include "app/density_form.h"
#include "app/fit_result_form.h"
#include "app/map_form.h"
#include "app/power_form.h"
#include "desktop/comparison_window.h"
#include "desktop/density_window.h"
#include "desktop/fit_result_window.h"
#include "desktop/map_window.h"
#include "desktop/power_window.h"
#include "desktop/main_window.h"

namespace kelvara {

void AnalysisView::sync()
{
    if (!m_window.visible()) {
        if (isVisible())
            hide();
        return;
    }
    showState();
    if (!isVisible())
        present();
}

void AnalysisView::closeEvent(QCloseEvent* event)
{
    // The guard keeps a close of a widget whose form window is already closed from closing it
    // again or emitting formChanged.
    if (m_window.visible()) {
        m_window.close();
        emit formChanged();
    }
    event->accept();
}

void AnalysisView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void AnalysisView::present()
{
    show();
    raise();
    activateWindow();
}

std::vector<AnalysisView*> makeAnalysisViews(const AnalysisWindows& windows, Host& host, QWidget* parent)
{
    auto* comparison = new ComparisonWindow(windows.get<ComparisonForm>(), parent);
    comparison->setScale(initialScale(*comparison, kComparisonWindowWidth, kComparisonWindowHeight));
    return {comparison, new PowerWindow(windows.get<PowerForm>(), host, parent),
            new DensityWindow(windows.get<DensityForm>(), parent), new FitResultWindow(windows.get<FitResultForm>(), parent),
            new MapWindow(windows.get<MapForm>(), parent)};
}

}  // namespace kelvara
