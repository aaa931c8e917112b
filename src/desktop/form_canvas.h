#pragma once

#include <QWidget>
#include <map>
#include <string>

#include "desktop/twips_mapping.h"

namespace kelvara {

class FormLabel;
class MainForm;
class PlotWidget;

// The drawing area of the main window: the plots, the labels and the controls of the form at
// their design places, scaled uniformly to the widget. It shows the form's state on refresh()
// and reports the user's actions as signals; it never changes the form itself.
class FormCanvas : public QWidget {
    Q_OBJECT
public:
    explicit FormCanvas(const MainForm& form, QWidget* parent = nullptr);

    // Shows the form's current state: creates widgets for new labels and controls, then sets
    // every caption, text, check mark, enabled and visible state, and repaints the plots.
    void refresh();
    // The height of the design area in twips (it follows the form's window height).
    void setDesignHeight(double twips);
    [[nodiscard]] double designHeight() const { return m_designHeight; }
    [[nodiscard]] const TwipsMapping& mapping() const { return m_mapping; }
    // The pixel size of the design area at the given scale (pixels per twip).
    [[nodiscard]] QSize designSize(double scale) const;
    // The pointer's shape over a plot.
    void setPlotCursor(const QString& name, Qt::CursorShape shape);

signals:
    void plotPressed(const QString& name, double xTwips, double yTwips, int button);
    void plotDragged(const QString& name, double xTwips, double yTwips);
    void plotReleased(const QString& name);
    // The pointer moved over a model plot without a button held, or left it.
    void plotHovered(const QString& name, double xTwips, double yTwips);
    void plotLeft(const QString& name);
    void backgroundPressed(double xTwips, double yTwips, int button);
    // A click on a label that answers clicks (the pop-up labels of the profile plot).
    void labelClicked(const QString& name);
    void checkBoxClicked(const QString& name, bool checked);
    void textEdited(const QString& name, const QString& text);
    void buttonClicked(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createPlots();
    QWidget& controlWidget(const std::string& name);
    FormLabel& labelWidget(const std::string& name);
    void layOut();

    const MainForm& m_form;
    double m_designHeight;
    TwipsMapping m_mapping;
    std::map<std::string, PlotWidget*> m_plots;
    std::map<std::string, QWidget*> m_controls;
    std::map<std::string, FormLabel*> m_labels;
};

}  // namespace kelvara
