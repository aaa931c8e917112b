/*
 * Builds the Power Curve window from labels, a plot, a runs box and four buttons, and keeps it a
 * view of a PowerForm. Button actions call the form and then emit formChanged; showState copies
 * the form's texts back into the widgets. calculate asks the form for a request, runs
 * computePowerCurve through runInBackground and hands a finished curve back to the form. The plot
 * widget paints the form's surface by reference, so showState only schedules a repaint.
 */
#include "desktop/power_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/power_form.h"
#include "platform/host.h"
#include "desktop/background_run.h"
#include "desktop/plot_widget.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

// The plot is shown at the main window's comfortable scale on a 96-dpi screen.
constexpr double kPixelsPerTwip = 96.0 / 1440 * 1.25;

QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    // The window is the parent and owns the button, so it is deleted with the window.
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(name);
    return result;
}

QString settingsText(const PowerForm& power)
{
    // The level is shown as a percentage, so a level of 0.05 appears as 5 in the settings label.
    return QStringLiteral("Kolmogorov-Smirnov test at %1 %, seed %2")
        .arg(QString::fromStdString(plainText(power.level() * 100)))
        .arg(power.seed());
}

}  // namespace

PowerWindow::PowerWindow(PowerForm& power, Host& host, QWidget* parent)
    : AnalysisView(power, parent), m_power(power), m_host(host)
{
    setObjectName(QStringLiteral("frmPower"));
    setWindowTitle(QStringLiteral("Power Curve"));
    auto* layout = new QVBoxLayout(this);
    m_against = new QLabel(this);
    m_against->setObjectName(QStringLiteral("lblPowerAgainst"));
    layout->addWidget(m_against);
    m_plot = new PlotWidget(power.surface(), this);
    m_plot->setObjectName(QStringLiteral("power"));
    // kPixelsPerTwip is 96 / 1440 * 1.25 = 1/12 pixel per twip, so a plot 7200 twips wide gets at
    // least 600 pixels; the stretch factor 1 gives the plot all spare height.
    m_plot->setMinimumSize(static_cast<int>(kPowerPlotWidth * kPixelsPerTwip),
                           static_cast<int>(kPowerPlotHeight * kPixelsPerTwip));
    layout->addWidget(m_plot, 1);
    m_outcome = new QLabel(this);
    m_outcome->setObjectName(QStringLiteral("lblPowerOutcome"));
    layout->addWidget(m_outcome);

    auto* settings = new QHBoxLayout;
    settings->addWidget(new QLabel(QStringLiteral("Runs per size:"), this));
    m_runs = new QLineEdit(this);
    m_runs->setObjectName(QStringLiteral("txtPowerRuns"));
    // Wide enough for about ten average characters.
    m_runs->setMaximumWidth(m_runs->fontMetrics().averageCharWidth() * 10);
    settings->addWidget(m_runs);
    m_settings = new QLabel(this);
    m_settings->setObjectName(QStringLiteral("lblPowerSettings"));
    settings->addWidget(m_settings, 1);
    layout->addLayout(settings);

    auto* buttons = new QHBoxLayout;
    auto* measured = button(QStringLiteral("cmdPowerMeasured"), QStringLiteral("Against measured sample"), this);
    auto* scenario = button(QStringLiteral("cmdPowerScenario"), QStringLiteral("Against scenario file..."), this);
    auto* calculateButton = button(QStringLiteral("cmdPowerCalc"), QStringLiteral("Calculate"), this);
    auto* close = button(QStringLiteral("cmdPowerClose"), QStringLiteral("Close"), this);
    for (QPushButton* each : {measured, scenario, calculateButton, close})
        buttons->addWidget(each);
    layout->addLayout(buttons);

    // textEdited fires only on the user's typing, not on setText, so showState refilling the box
    // never writes back into the form.
    connect(m_runs, &QLineEdit::textEdited, this, [this](const QString& text) { m_power.setRunsText(text.toStdString()); });
    // Each form action goes through changeForm so formChanged follows it.
    connect(measured, &QPushButton::clicked, this, [this] { changeForm(&PowerForm::againstMeasured); });
    connect(scenario, &QPushButton::clicked, this, [this] { changeForm(&PowerForm::againstScenario); });
    connect(calculateButton, &QPushButton::clicked, this, [this] { calculate(); });
    connect(close, &QPushButton::clicked, this, [this] { changeForm(&PowerForm::close); });
}

void PowerWindow::changeForm(void (PowerForm::*action)())
{
    (m_power.*action)();
    emit formChanged();
}

void PowerWindow::showState()
{
    const PowerForm& power = m_power;
    m_against->setText(QString::fromStdString(power.against()));
    m_outcome->setText(QString::fromStdString(power.outcome()));
    m_settings->setText(settingsText(power));
    // While the user is typing in the box, a refresh must not overwrite the half-edited text.
    if (!m_runs->hasFocus())
        m_runs->setText(QString::fromStdString(power.runsText()));
    m_plot->update();
}

void PowerWindow::open()
{
    present();
    // Calculates on opening only the first time and only when the request is valid; a Message
    // request here opens the window without a message box.
    if (!m_power.curve() && std::holds_alternative<PowerRequest>(m_power.request()))
        calculate();
}

bool PowerWindow::calculate()
{
    // The request is either a Message explaining why nothing can be compared or a PowerRequest.
    const auto request = m_power.request();
    if (const auto* message = std::get_if<Message>(&request)) {
        // A refused request shows its message and leaves the form unchanged.
        m_host.showMessage(*message);
        return false;
    }
    std::optional<PowerCurve> curve;
    const PowerRequest& powerRequest = std::get<PowerRequest>(request);
    // The lambda writes curve by reference; curve is read only after runInBackground has returned.
    const bool finished = runInBackground(this, QStringLiteral("Calculating the power curve..."),
                                          [&](const MonteCarloControl& control) {
                                              curve = computePowerCurve(powerRequest, control);
                                          });
    // A cancelled run or one without a result keeps the form's previous curve and sends no
    // formChanged.
    if (!finished || !curve)
        return false;
    m_power.showCurve(*curve);
    emit formChanged();
    return true;
}

}  // namespace kelvara
