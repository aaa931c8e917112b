/*
 * Tests the analysis windows that the Analysis menu opens in the desktop window. Each test picks
 * the menu item on the form with chooseMenu and then calls window->refresh() so the desktop
 * widgets catch up with the form's state. The track-count panel grows the main window and runs a
 * simulation; the power window runs its calculation and draws one circle per sample size. Without
 * a first click on a plot there is no synthetic distribution, and the power request is refused
 * with a message.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/power_form.h"
#include "desktop/power_window.h"
#include "window_fixture.h"

namespace kelvara {
namespace {

using SimulationWindowsTest = WindowTest;

TEST_F(SimulationWindowsTest, TheTrackCountMenuGrowsTheWindowToThePanelAndSimulates)
{
    // A click on the elevation plot creates the synthetic distribution that both analyses need.
    clickPlot("pictElev", 2892, 10);
    const int before = window->height();
    form.chooseMenu({"Analysis", "Track-Count Simulation"});
    window->refresh();
    // Processing events lets the new window height take effect before it is compared.
    QApplication::processEvents();
    EXPECT_GT(window->height(), before);
    QLineEdit& crystals = find<QLineEdit>("txtCrystals");
    EXPECT_TRUE(crystals.isVisible());
    EXPECT_EQ(crystals.text(), QStringLiteral("40"));
    EXPECT_EQ(find<QLineEdit>("Text1").text(), QStringLiteral("150.5"));
    QTest::mouseClick(&find<QPushButton>("cmdSimulate"), Qt::LeftButton);
    EXPECT_TRUE(form.tracks.sample().has_value());
    EXPECT_TRUE(find<QPushButton>("cmdSaveSim").isEnabled());
    EXPECT_EQ(find<QLabel>("lblSimN").text(), QStringLiteral("40"));
}

TEST_F(SimulationWindowsTest, ThePowerWindowCalculatesInTheBackgroundAndShowsTheCurve)
{
    clickPlot("pictElev", 2892, 10);
    // The run count is set on the form before the window opens.
    form.windows.get<PowerForm>().setRunsText("50");
    form.chooseMenu({"Analysis", "Power Curve"});
    window->refresh();
    PowerWindow& power = window->analysisView<PowerWindow>();
    EXPECT_TRUE(power.isVisible());
    // calculate() returns whether the run succeeded; the curve is already stored on the form when
    // it returns.
    ASSERT_TRUE(power.calculate());
    ASSERT_TRUE(form.windows.get<PowerForm>().curve().has_value());
    // The curve has six sample sizes and the plot draws one circle for each.
    EXPECT_EQ(form.windows.get<PowerForm>().curve()->sizes.size(), 6u);
    EXPECT_EQ(form.windows.get<PowerForm>().surface().circles().size(), 6u);
    QTest::mouseClick(power.findChild<QPushButton*>(QStringLiteral("cmdPowerClose")), Qt::LeftButton);
    EXPECT_FALSE(form.windows.get<PowerForm>().visible());
    EXPECT_FALSE(power.isVisible());
}

TEST_F(SimulationWindowsTest, ARefusedPowerRequestShowsTheMessageAndKeepsTheCurve)
{
    form.chooseMenu({"Analysis", "Power Curve"});
    window->refresh();
    // No plot was clicked, so calculate() fails and the host receives exactly one message.
    EXPECT_FALSE(window->analysisView<PowerWindow>().calculate());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "There is no synthetic age distribution yet: click on a plot to start.");
    EXPECT_FALSE(form.windows.get<PowerForm>().curve().has_value());
}

}  // namespace
}  // namespace kelvara
