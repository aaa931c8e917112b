/*
 * Tests drawSynthesisPlots and writeSynthesisPlots on the default model, synthesised over 100..200
 * Ma, together with the hypsometry loaded from gurktal.csv in the program folder. DefaultSynthesis
 * builds that state in a fixed order: the default model, the synthesis, the synthesized flag, and
 * then the statistics that give the synthetic Pearson point. Its draw passes no measured sample.
 * The tests check the counts of drawn lines, the labels and the Pearson point, that drawing leaves
 * nodes placed by hand where they are, and that four SVG files are written.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "elevation/elevation_file.h"
#include "elevation/plot_export.h"
#include "elevation_test_support.h"
#include "model/nodes.h"
#include "model/synthetic_statistics.h"
#include "platform/paths.h"

namespace kelvara {
namespace {

struct DefaultSynthesis {
    SynthesisModel model;
    ElevationFile elevation;
    // The Pearson point of the synthetic sample. value() throws if the statistics carry no
    // skewness or kurtosis.
    std::optional<PearsonSample> synthetic;

    DefaultSynthesis()
    {
        setDefaultModel(model);
        SYNTHETIZE(model, AgeAxis{100, 200});
        model.synthesized = true;
        const SyntheticStatistics statistics = CALCnumbersSYNT(model).statistics;
        synthetic = PearsonSample{statistics.SynSkew.value(), statistics.SynKurt.value()};
        // A false result means the load reported no error. The file is read at the elevation
        // plot's width and height.
        EXPECT_FALSE(loadElevationFile(elevation, joinPath(programFolder(), "gurktal.csv"), layout::pictElev.width,
                                       layout::pictElev.height));
    }

    [[nodiscard]] SynthesisPlots draw(const PlotSettings& settings) const
    {
        // std::nullopt takes the place of a measured sample, so plots.pearson.measured stays
        // empty.
        return drawSynthesisPlots(model, elevation.hypsometry, settings, synthetic, std::nullopt);
    }
};

TEST(SynthesisPlots, TheDefaultSynthesis)
{
    const DefaultSynthesis synthesis;
    PlotSettings settings;
    // The scale caption comes from the loaded file, so the ticks under the elevation plot follow
    // the file's axis.
    settings.lblMAXelev = synthesis.elevation.maxCaption;
    const SynthesisPlots plots = synthesis.draw(settings);
    EXPECT_EQ(plots.histogram.BarBinN, 11);
    EXPECT_EQ(plots.surfaces.pictDist.lines().size(), 10u);
    EXPECT_EQ(plots.lblBARside.caption, "10");
    ASSERT_TRUE(plots.pearson.synthetic);
    EXPECT_NEAR(plots.pearson.synthetic->beta2, 1.8, 1e-3);
    EXPECT_FALSE(plots.pearson.measured);
    // The shipped hypsometry's axis ends at 3000 m: five ticks under the elevation plot.
    EXPECT_EQ(plots.surfaces.pictElevHoriBar.lines().size(), 5u);
    // 99 green segments of the running sum over 5 guide lines and the 6 segments of the curve.
    EXPECT_EQ(plots.surfaces.pictElev.lines().size(), 5u + 6u + 99u);
}

TEST(SynthesisPlots, NodesSetDirectlyStayWhereTheyAre)
{
    DefaultSynthesis synthesis;
    // The top node is moved to 80 % of the width, and node 4 is given node 2's x. Drawing must not
    // reorder or reshape them.
    synthesis.model.ElevNode[0][1] = 0.8 * layout::pictElev.width;
    synthesis.model.ElevNode[0][4] = synthesis.model.ElevNode[0][2];
    PlotSettings settings;
    settings.switches.ShowFreqDist = 1;
    const NodeArray given = synthesis.model.ElevNode;
    const SynthesisPlots plots = synthesis.draw(settings);
    EXPECT_EQ(synthesis.model.ElevNode, given);
    const auto lines = plots.surfaces.pictElev.lines();
    // The eleventh line must end at the x given to the top node, so the drawn curve follows the
    // node array exactly as it was set.
    EXPECT_FLOAT_EQ(lines[10].x2, 0.8 * layout::pictElev.width);
}

TEST(SynthesisPlots, WritesTheFourPictures)
{
    const auto folder = testing_support::scratchFolder();
    const SynthesisPlots plots = DefaultSynthesis().draw(PlotSettings{});
    const auto written = writeSynthesisPlots(plots, folder.string());
    ASSERT_TRUE(written) << written.error().describe();
    ASSERT_EQ(written.value().size(), 4u);
    for (const char* name : {"pictElev.svg", "pictProf.svg", "pictDist.svg", "pictRethati.svg"}) {
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
        // A floor of 500 bytes shows that each picture holds more than an empty file would.
        EXPECT_GT(std::filesystem::file_size(folder / name), 500u) << name;
    }
}

}  // namespace
}  // namespace kelvara
