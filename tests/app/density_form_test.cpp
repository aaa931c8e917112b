/*
 * Checks the density window: that its measured and model estimates integrate to one, that clicks
 * update the model estimate at once while the window is open but only after a dump while it is
 * closed, that choosing log scale, a probability density plot or the full synthetic sample changes
 * the estimate or its status text, and that a surface dump lists its plot. Every test starts from
 * a replay script run on the shared replay fixture.
 */
#include "app/density_form.h"
#include "replay_fixture.h"

namespace kelvara {
namespace {

using DensityFormTest = ReplayTest;

// The trapezoid integral of a curve.
double areaOf(const DensityEstimate& estimate)
{
    // Sums trapezoids over consecutive points, so x must ascend; with fewer than two points the
    // area is 0. For x = {0, 1} and density = {1, 1} the area is 1.
    double area = 0;
    for (std::size_t index = 1; index < estimate.x.size(); ++index)
        area += (estimate.x[index] - estimate.x[index - 1]) * (estimate.density[index] + estimate.density[index - 1]) / 2;
    return area;
}

TEST_F(DensityFormTest, ShowsTheMeasuredSampleAndTheModelAndFollowsClicksWhileOpen)
{
    replay("start\nmenu Analysis \"Density Plot\"\n");
    const DensityForm& density = m_session->form.windows.get<DensityForm>();
    ASSERT_TRUE(density.visible());
    ASSERT_TRUE(density.measured());
    EXPECT_FALSE(density.model()) << "no synthesis before the first click";
    // A normalized estimate has unit area, up to the error of the trapezoid rule.
    EXPECT_NEAR(areaOf(*density.measured()), 1, 1e-9);
    // The status line reports the measured estimate's bandwidth.
    EXPECT_NE(density.status().find("Measured: h = "), std::string::npos) << density.status();

    continueReplay("click pictElev 1500 700\n");
    ASSERT_TRUE(density.model());
    EXPECT_NEAR(areaOf(*density.model()), 1, 1e-9);
    // A copy, so the check after the next click compares against the old values.
    const std::vector<double> before = density.model()->density;
    continueReplay("click pictProf 2200 700\n");
    EXPECT_NE(density.model()->density, before);
    EXPECT_FALSE(density.surface().lines().empty());
}

TEST_F(DensityFormTest, AClosedWindowIsOnlyMarkedAndCatchesUpWhenRead)
{
    replay("start\nmenu Analysis \"Density Plot\"\nclick pictElev 1500 700\n");
    DensityForm& density = m_session->form.windows.get<DensityForm>();
    density.close();
    // Kept before a click made while the window is closed.
    const std::vector<double> before = density.model()->density;
    continueReplay("click pictProf 2200 700\n");
    // The closed window did not recompute.
    EXPECT_EQ(density.model()->density, before);
    // Exports and dumps bring it up to date first.
    const auto dumps = continueReplay("dump\n");
    // The dump brought the model estimate up to date even though the window stays closed.
    EXPECT_NE(density.model()->density, before);
    EXPECT_EQ(dumps[0]["density"]["visible"], false);
    EXPECT_EQ(dumps[0]["density"]["model"]["bandwidth_method"], "botev");
}

TEST_F(DensityFormTest, ChoicesChangeTheEstimates)
{
    replay("start\nmenu Analysis \"Density Plot\"\nclick pictElev 1500 700\n");
    DensityForm& density = m_session->form.windows.get<DensityForm>();
    // With log scale the area check allows 1e-6 rather than 1e-9.
    density.choose(DensityChoices{.logScale = true});
    ASSERT_TRUE(density.measured());
    EXPECT_TRUE(density.measured()->logScale);
    EXPECT_NEAR(areaOf(*density.measured()), 1, 1e-6);

    density.choose(DensityChoices{.probabilityDensity = true});
    ASSERT_TRUE(density.measured());
    // A probability density plot uses no bandwidth method.
    EXPECT_EQ(density.measured()->method, BandwidthMethod::None);
    EXPECT_NE(density.status().find("Measured: PDP"), std::string::npos) << density.status();

    density.choose(DensityChoices{.fullSyntheticSample = true});
    EXPECT_NE(density.status().find("Model (synthetic sample)"), std::string::npos) << density.status();
}

TEST_F(DensityFormTest, ItsPlotIsExportedWithTheOthers)
{
    // The density surface is present in the dump without the window ever being opened.
    const auto dumps = replay("start\ndump surfaces\n");
    EXPECT_TRUE(dumps[0]["surfaces"].contains("density"));
}

}  // namespace
}  // namespace kelvara
