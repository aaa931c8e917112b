/*
 * Builds a workspace in a fixed synthesized state and checks what drawSnapshot draws from it. That
 * state is the default model, an age axis of 100–200, a synthesis, and the shipped gurktal.csv
 * read at the elevation picture's size. The checks cover histogram bins, line counts per surface,
 * the Pearson values, and that elevation nodes set by hand are not moved by drawing. A last test
 * checks that writeSynthesisPlots saves four SVG pictures to a scratch folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/synthesis_pipeline.h"
#include "elevation/elevation_file.h"
#include "model/nodes.h"
#include "platform/paths.h"
#include "process_scratch.h"

namespace kelvara {
namespace {

// The default curves synthesized over the shipped hypsometry, on an age axis of 100-200 Ma.
struct DefaultSynthesis {
    Workspace workspace;

    DefaultSynthesis()
    {
        setDefaultModel(workspace.model);
        workspace.setAgeAxis(AgeAxis{100, 200});
        workspace.synthesize();
        workspace.model.synthesized = true;
        ElevationFile elevation;
        // loadElevationFile returns a falsy value on success, so EXPECT_FALSE asserts that the
        // shipped file loads. The file is sampled to the picture's pixel size.
        EXPECT_FALSE(loadElevationFile(elevation, joinPath(programFolder(), "gurktal.csv"), layout::pictElev.width,
                                       layout::pictElev.height));
        // The loaded file is moved into the workspace under its bare file name.
        workspace.replaceElevation(std::move(elevation), "gurktal.csv");
    }
};

TEST(SynthesisPlots, TheDefaultSynthesis)
{
    const DefaultSynthesis synthesis;
    const MainPlots plots = drawSnapshot(synthesis.workspace);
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
    SynthesisModel& model = synthesis.workspace.model;
    // Node [0][1] is placed at 80 % of the picture width, and node [0][4] duplicates node [0][2].
    model.ElevNode[0][1] = 0.8 * layout::pictElev.width;
    model.ElevNode[0][4] = model.ElevNode[0][2];
    synthesis.workspace.switches.ShowFreqDist = 1;
    // The blank maximum-elevation text and the frequency-distribution switch make drawing take a
    // different path from the default test.
    synthesis.workspace.axes.maxElevation = "";
    const NodeArray given = model.ElevNode;
    const MainPlots plots = drawSnapshot(synthesis.workspace);
    // Drawing must leave the nodes exactly as set, duplicates included.
    EXPECT_EQ(model.ElevNode, given);
    const auto lines = plots.surfaces.pictElev.lines();
    // The segment at index 10 ends at the x given to node [0][1], so the curve passes through the
    // node where it was put.
    EXPECT_FLOAT_EQ(lines[10].x2, 0.8 * layout::pictElev.width);
}

TEST(SynthesisPlots, WritesTheFourPictures)
{
    const auto folder = test_support::freshScratchFolder("synthesis_plots");
    const MainPlots plots = drawSnapshot(DefaultSynthesis().workspace);
    // The result is either the list of written files or an error whose describe() text is printed
    // if the assertion fails.
    const auto written = writeSynthesisPlots(plots, folder.string());
    ASSERT_TRUE(written) << written.error().describe();
    ASSERT_EQ(written.value().size(), 4u);
    for (const char* name : {"pictElev.svg", "pictProf.svg", "pictDist.svg", "pictRethati.svg"}) {
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
        // Requiring more than 500 bytes rules out empty or stub files.
        EXPECT_GT(std::filesystem::file_size(folder / name), 500u) << name;
    }
}

}  // namespace
}  // namespace kelvara
