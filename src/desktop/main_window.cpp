/*
 * Wraps a MainForm in a Qt main window and keeps each widget a copy of the form's state. Canvas
 * and menu events go through handle, which calls the form and then refresh; the Options dialog,
 * the help view and the analysis views change the form themselves and only ask for refresh.
 * refresh copies the form to the canvas, menus, title, window height and each dialog, in that
 * order. When a menu choice or plot press makes the form show a dialog, help or an analysis
 * window, that window is presented afterwards. Closing asks the form to confirm unsaved changes
 * unless an exit was already requested.
 */
#include "desktop/main_window.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "app/main_form.h"
#include "app/analysis_window.h"
#include "desktop/analysis_view.h"
#include "desktop/envelope_run.h"
#include "desktop/catchment_run.h"
#include "desktop/fit_run.h"
#include "desktop/form_canvas.h"
#include "desktop/help_view.h"
#include "desktop/menu_bar.h"
#include "desktop/options_dialog.h"

namespace kelvara {
namespace {

constexpr double kComfortFactor = 1.25;
// Room left on the screen for the window frame and the desktop's panels.
constexpr double kScreenShare = 0.9;
// A twip is 1/1440 inch, so pixels per twip equal dots per inch divided by 1440.
constexpr double kTwipsPerInch = 1440;

// The plots whose presses the form handles; the Pearson plot and the scale bars have none.
bool answersPresses(const QString& plot)
{
    return plot == QLatin1String("pictElev") || plot == QLatin1String("pictProf")
        || plot == QLatin1String("pictDist");
}

std::vector<std::string> toStrings(const QStringList& texts)
{
    std::vector<std::string> strings;
    for (const QString& text : texts)
        strings.push_back(text.toStdString());
    return strings;
}

}  // namespace

// Example: at 96 dpi, 96 / 1440 * 1.25 ≈ 0.0833 pixels per twip, so an inch of design (1440 twips)
// is drawn as 120 pixels.
double comfortableScale(double dotsPerInch)
{
    return dotsPerInch / kTwipsPerInch * kComfortFactor;
}

// With no screen it uses 96 dpi and no size limit. Otherwise it takes the smallest of the
// comfortable scale and the scales that fit the design into 90% of the available width and height.
// Example: 1920×1000 available, design 12000×9000 twips: 1920·0.9/12000 = 0.144, 1000·0.9/9000 =
// 0.1, and at 96 dpi 0.0833, so 0.0833 wins.
double initialScale(const QWidget& window, double designWidth, double designHeight)
{
    const QScreen* screen = window.screen();
    double scale = comfortableScale(screen ? screen->logicalDotsPerInchY() : 96.0);
    if (screen) {
        const QSize available = screen->availableGeometry().size();
        scale = std::min({scale, available.width() * kScreenShare / designWidth,
                          available.height() * kScreenShare / designHeight});
    }
    return scale;
}

// m_windowHeight starts at the form's current height, so followWindowHeight resizes only when the
// form changes it later. The canvas, dialogs and views are built as children of this window.
MainWindow::MainWindow(MainForm& form, QWidget* parent)
    : QMainWindow(parent), m_form(form), m_windowHeight(form.windowHeight)
{
    setObjectName(QStringLiteral("frmMain"));
    m_canvas = new FormCanvas(form, this);
    setCentralWidget(m_canvas);
    m_menus = new MenuBarBinding(*menuBar(), form.menus);
    m_options = new OptionsDialog(form, this);
    m_help = new HelpView(form.help, this);
    m_analysisViews = makeAnalysisViews(form.windows, form.host, this);

    connect(m_canvas, &FormCanvas::plotPressed, this, &MainWindow::pressPlot);
    connect(m_canvas, &FormCanvas::plotDragged, this, &MainWindow::dragPlot);
    connect(m_canvas, &FormCanvas::plotReleased, this, [this] { handle([&] { m_form.mouseUp(); }); });
    connect(m_canvas, &FormCanvas::plotHovered, this, &MainWindow::hoverPlot);
    connect(m_canvas, &FormCanvas::plotLeft, this, &MainWindow::leavePlot);
    // A background press is a mouse-down on the form followed by a form click; with button 2 the
    // Options dialog is presented after the form has handled both.
    connect(m_canvas, &FormCanvas::backgroundPressed, this, [this](double x, double y, int button) {
        handle([&] {
            m_form.mouseDown("form", x, y, button);
            m_form.formClick();
        });
        if (button == 2)
            presentOptions();
    });
    connect(m_canvas, &FormCanvas::labelClicked, this, [this] { handle([&] { m_form.formClick(); }); });
    connect(m_canvas, &FormCanvas::checkBoxClicked, this, [this](const QString& name, bool checked) {
        handle([&] { m_form.setChecked(name.toStdString(), checked); });
    });
    connect(m_canvas, &FormCanvas::textEdited, this, [this](const QString& name, const QString& text) {
        handle([&] { m_form.setText(name.toStdString(), text.toStdString()); });
    });
    connect(m_canvas, &FormCanvas::buttonClicked, this, [this](const QString& name) {
        // "Command2" is passed to calculateEnvelopeInBackground instead of the form's press. It
        // still runs inside handle, so the window refreshes afterwards.
        if (name == QLatin1String("Command2"))
            handle([&] { calculateEnvelopeInBackground(m_form, this); });
        else
            handle([&] { m_form.press(name.toStdString()); });
    });
    connect(m_menus, &MenuBarBinding::chosen, this, &MainWindow::chooseMenu);
    // These windows have already changed the form, so the main window only redraws from it.
    connect(m_options, &OptionsDialog::formChanged, this, &MainWindow::refresh);
    connect(m_help, &HelpView::formChanged, this, &MainWindow::refresh);
    for (AnalysisView* view : m_analysisViews)
        connect(view, &AnalysisView::formChanged, this, &MainWindow::refresh);

    setScale(initialScale(*this, kWindowWidth, canvasDesignHeight(layout::kWindowHeightWithBand)));
    refresh();
}

void MainWindow::setScale(double scale)
{
    // The menu bar's height is added because designSize covers only the canvas.
    resize(m_canvas->designSize(scale) + QSize(0, menuBar()->sizeHint().height()));
}

// A linear search by window name; an unknown name throws logic_error rather than returning a
// missing view.
AnalysisView& MainWindow::analysisView(const std::string& name) const
{
    for (AnalysisView* view : m_analysisViews)
        if (view->window().name() == name)
            return *view;
    throw std::logic_error("no analysis view " + name);
}

void MainWindow::refresh()
{
    m_canvas->refresh();
    m_menus->refresh(m_form.menus);
    // "[*]" shows Qt's mark of unsaved changes while the window is modified.
    setWindowTitle(QString::fromStdString(m_form.windowCaption) + QStringLiteral("[*]"));
    setWindowModified(m_form.unsavedChanges());
    // Runs after the canvas refresh and before the dialogs sync, so a grown design height resizes
    // the window first.
    followWindowHeight();
    m_options->sync();
    m_help->sync();
    for (AnalysisView* view : m_analysisViews)
        view->sync();
}

// The form event runs before refresh so the widgets show its result. When the form asks to exit,
// close() runs, and closeEvent skips its confirmation because exitRequested is set; no timing is
// printed then. With timing on, repaint forces the paint at once, so the measured time includes
// drawing.
void MainWindow::handle(const std::function<void()>& formEvent)
{
    QElapsedTimer timer;
    timer.start();
    formEvent();
    refresh();
    if (m_form.exitRequested) {
        close();
        return;
    }
    if (m_reportTiming) {
        repaint();
        std::cerr << "kelvara: event to repainted window: " << timer.nsecsElapsed() / 1e6 << " ms\n";
    }
}

void MainWindow::pressPlot(const QString& name, double x, double y, int button)
{
    // Presses on any other plot are dropped completely, including button 2, which then opens no
    // Options dialog.
    if (!answersPresses(name))
        return;
    handle([&] { m_form.mouseDown(name.toStdString(), x, y, button); });
    if (button == 2)
        presentOptions();
}

// Only the model plots follow the pointer; a drag elsewhere needs no redraw.
void MainWindow::dragPlot(const QString& name, double x, double y)
{
    if (name != QLatin1String("pictElev") && name != QLatin1String("pictProf"))
        return;
    handle([&] { m_form.mouseMove(name.toStdString(), x, y); });
}

// Over a model plot the node a click would move is ringed, and the pointer shows that a click
// moves it sideways; in a gap between the bands the pointer stays the ordinary arrow. Only a
// changed ring needs the plots repainted.
void MainWindow::hoverPlot(const QString& name, double x, double y)
{
    // The highlight is saved before mouseHover so that comparing it afterwards shows whether the
    // hover moved the ring.
    const auto ringed = m_form.highlight();
    const std::optional<int> node = m_form.mouseHover(name.toStdString(), x, y);
    m_canvas->setPlotCursor(name, node ? Qt::SizeHorCursor : Qt::ArrowCursor);
    if (m_form.highlight() != ringed)
        m_canvas->refresh();
}

void MainWindow::leavePlot(const QString& name)
{
    m_canvas->setPlotCursor(name, Qt::ArrowCursor);
    // Read before mouseLeave, which may clear the highlight; a repaint is needed only if a ring
    // was showing.
    const bool ringed = m_form.highlight().has_value();
    m_form.mouseLeave();
    if (ringed)
        m_canvas->refresh();
}

void MainWindow::chooseMenu(const QStringList& captions)
{
    // The choice is looked up before the form acts, so it uses the menus as they stood when the
    // user chose. Captions that match nothing still reach the form, but nothing further is
    // presented.
    const std::optional<MenuChoice> choice = findMenuChoice(m_form.menus, toStrings(captions));
    handle([&] { m_form.chooseMenu(toStrings(captions)); });
    if (!choice)
        return;
    if (choice->command == "options")
        presentOptions();
    // Each follow-up runs only if the form made its dialog visible, and each runs in its own
    // handle, so the window refreshes again after it.
    if (choice->command == "fit-profile" && m_form.fitDialog.visible())
        handle([&] { runProfileFit(m_form, this); });
    if (choice->command == "catchment-load" && m_form.catchmentDialog.visible())
        handle([&] { runCatchmentLoad(m_form, this); });
    if (choice->command.starts_with("help-") && m_form.help.visible())
        m_help->present();
    // An analysis view opens only when the command is "window:" followed by its name and the form
    // has made that window visible.
    for (AnalysisView* view : m_analysisViews)
        if (view->window().visible() && choice->command == "window:" + view->window().name())
            view->open();
}

// Opening the Options dialog again brings it to the front.
void MainWindow::presentOptions()
{
    // Skipped once an exit is requested, since the window is about to close.
    if (m_form.options.visible() && !m_form.exitRequested)
        m_options->present();
}

// The form's window height grows the window at its current scale, keeping any extra room the
// user gave it.
void MainWindow::followWindowHeight()
{
    // Example: design height grows from 6000 to 7500 twips at scale 0.1, so growth = round(1500 ×
    // 0.1) = 150 pixels is added to the current height, keeping any room the user added. The old
    // height and scale are read before setDesignHeight changes them.
    if (m_form.windowHeight == m_windowHeight)
        return;
    const double scale = m_canvas->mapping().scale();
    const double oldDesignHeight = m_canvas->designHeight();
    m_windowHeight = m_form.windowHeight;
    m_canvas->setDesignHeight(canvasDesignHeight(m_windowHeight));
    const int growth = static_cast<int>(std::lround((m_canvas->designHeight() - oldDesignHeight) * scale));
    resize(width(), height() + growth);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // File ▸ Exit has asked already; the window's close button asks here.
    if (!m_form.exitRequested && !m_form.confirmLeavingChanges()) {
        event->ignore();
        return;
    }
    // The dialogs belong to the main window: the program ends with it.
    m_options->hide();
    m_help->hide();
    for (AnalysisView* view : m_analysisViews)
        view->hide();
    event->accept();
}

}  // namespace kelvara
