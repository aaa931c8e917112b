#pragma once

#include <QMainWindow>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvara {

class AnalysisView;
class FormCanvas;
class HelpView;
class MainForm;
class MenuBarBinding;
class OptionsDialog;

// The desktop main window over the toolkit-free MainForm: the canvas with the plots, labels and
// controls, the menu bar, the Options dialog and the help window. Every user event goes to the
// form; then every widget is set from the form again.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(MainForm& form, QWidget* parent = nullptr);

    // Prints the time from each user event to the repainted window on stderr.
    void setReportTiming(bool report) { m_reportTiming = report; }

    [[nodiscard]] FormCanvas& canvas() const { return *m_canvas; }
    [[nodiscard]] OptionsDialog& optionsDialog() const { return *m_options; }
    [[nodiscard]] HelpView& helpView() const { return *m_help; }
    // The view of an analysis window, by its type.
    template <class View>
    [[nodiscard]] View& analysisView() const
    {
        for (AnalysisView* view : m_analysisViews)
            if (auto* typed = dynamic_cast<View*>(view))
                return *typed;
        throw std::logic_error("no such analysis view");
    }
    // The view of the analysis window of that name.
    [[nodiscard]] AnalysisView& analysisView(const std::string& name) const;

    // Sets every widget, the title, the window height and the dialogs from the form.
    void refresh();
    // Sizes the window so that the design is shown at this many pixels per twip.
    void setScale(double scale);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs one event of the form, then refreshes the window (or closes it when the form asks).
    void handle(const std::function<void()>& formEvent);
    void pressPlot(const QString& name, double x, double y, int button);
    void dragPlot(const QString& name, double x, double y);
    void hoverPlot(const QString& name, double x, double y);
    void leavePlot(const QString& name);
    void chooseMenu(const QStringList& captions);
    void presentOptions();
    void followWindowHeight();

    MainForm& m_form;
    FormCanvas* m_canvas;
    MenuBarBinding* m_menus;
    OptionsDialog* m_options;
    HelpView* m_help;
    std::vector<AnalysisView*> m_analysisViews;
    double m_windowHeight;
    bool m_reportTiming = false;
};

// The design's fonts are small on today's screens: the window shows it a quarter larger than at
// the screen's density, in pixels per twip.
[[nodiscard]] double comfortableScale(double dotsPerInch);
// The window's first scale: the comfortable one, no larger than the screen allows.
[[nodiscard]] double initialScale(const QWidget& window, double designWidth, double designHeight);

}  // namespace kelvara
