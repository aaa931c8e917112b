#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "model/synthesize.h"
#include "model_test_support.h"

namespace kelvara {
namespace {

using testing_support::synthesized;

// Node x values in percent of the plot widths stand for twips on the design pictures; ages come
// out exact but for the rounding of percent -> twips -> percent, hence the small tolerance.
constexpr double kTolerance = 1e-10;

struct Grain {
    int index;
    double elevation;
    double age;
};

struct SynthesisCase {
    const char* name;
    bool sevenLayers;
    std::vector<double> elev;
    std::vector<double> prof;
    std::vector<Grain> grains;
};

void PrintTo(const SynthesisCase& c, std::ostream* os)
{
    *os << c.name;
}

class SynthesisTest : public testing::TestWithParam<SynthesisCase> {};

TEST_P(SynthesisTest, ReadsTheProfileAtThePercentileElevations)
{
    const SynthesisCase& c = GetParam();
    const SynthesisModel model = synthesized(c.elev, c.prof, c.sevenLayers);
    EXPECT_TRUE(model.synthesized);
    for (const Grain& grain : c.grains) {
        EXPECT_NEAR(model.GrainElev[grain.index], grain.elevation, kTolerance) << "grain " << grain.index;
        EXPECT_NEAR(model.SyntAge[grain.index], grain.age, kTolerance) << "grain " << grain.index;
        EXPECT_EQ(model.SelAge[grain.index], model.SyntAge[grain.index]) << "grain " << grain.index;
    }
}

const std::vector<Grain> kDiagonalGrains{
    {1, 1, 101}, {10, 10, 110}, {11, 11, 111}, {30, 30, 130}, {50, 50, 150}, {99, 99, 199}, {100, 100, 200}};

INSTANTIATE_TEST_SUITE_P(Curves, SynthesisTest,
    testing::Values(
        // The default model: grain i comes from i % of the elevation and is 100 + i Ma old.
        SynthesisCase{"SevenLayerDiagonal", true, {}, {}, kDiagonalGrains},
        SynthesisCase{"ElevenLayerDiagonal", false, {}, {}, kDiagonalGrains},
        // Nodes 6 and 8 at the same x: every grain of segment 4 gets the same elevation and age.
        SynthesisCase{"VerticalRun", true, {0, 10, 30, 50, 50, 90, 100}, {},
            {{50, 50, 150}, {51, 50, 150}, {60, 50, 150}, {70, 50, 150}, {71, 52, 152}}},
        // The lowest nodes on the left edge: the first grains come from elevation 0 and get the
        // age of the profile's bottom node; integer part 0 is served by the lowest segment.
        SynthesisCase{"BottomNodesAtLeftEdge", true, {0, 0, 0, 50, 70, 90, 100}, {20, 30, 40, 50, 70, 90, 100},
            {{1, 0, 120}, {30, 0, 120}, {31, 2.5, 122.5}}},
        // 10 < e < 11 belongs to segment 1, which is extended beyond its upper node (segment 2
        // would give 140.25).
        SynthesisCase{"SegmentOneExtended", true, {10.5, 10.5, 10.5, 10.5, 10.5, 10.5, 10.5},
            {0, 40, 50, 60, 70, 80, 100}, {{1, 10.5, 142}, {100, 10.5, 142}}},
        // 30 < e < 31 belongs to segment 2 (11 To 30), extended; segment 3 would give 131.
        SynthesisCase{"SegmentTwoExtended", true, {30.5, 30.5, 30.5, 30.5, 30.5, 30.5, 30.5},
            {0, 10, 30, 70, 80, 90, 100}, {{1, 30.5, 130.5}, {55, 30.5, 130.5}}},
        // A boundary elevation is read in the lower segment, which meets the upper one there.
        SynthesisCase{"BoundaryAt30", true, {30, 30, 30, 30, 30, 30, 30}, {0, 10, 30, 70, 80, 90, 100},
            {{1, 30, 130}}},
        SynthesisCase{"BoundaryAt50", true, {50, 50, 50, 50, 50, 50, 50}, {0, 10, 30, 40, 90, 95, 100},
            {{1, 50, 140}}},
        // The eleven-layer mode reads node 3 (level 20), which seven layers skip.
        SynthesisCase{"ElevenLayersUseOddNodes", false, {}, {0, 10, 40, 40, 50, 60, 70, 80, 90, 100, 100},
            {{5, 5, 105}, {15, 15, 125}, {20, 20, 140}, {22, 22, 140}, {95, 95, 200}, {100, 100, 200}}},
        // Nodes a little outside the picture: the end segments serve elevations below 0 and above
        // 100 %, extended.
        SynthesisCase{"BeyondThePictureEdges", true, {-5, 10, 30, 50, 70, 90, 105}, {0, 20, 30, 50, 70, 90, 100},
            {{1, -3.5, 93}, {100, 105, 205}}}));

TEST(Synthetize, SevenLayersIgnoreTheOddNodes)
{
    SynthesisModel model = synthesized({}, {});
    const auto diagonal = model.SyntAge;
    model.ProfNode[0][3] = 0;
    model.ElevNode[0][7] = 2892;
    SYNTHETIZE(model, AgeAxis{});
    EXPECT_EQ(model.SyntAge, diagonal);

    model.sevenLayers = false;
    SYNTHETIZE(model, AgeAxis{});
    EXPECT_NEAR(model.SyntAge[15], 105, kTolerance) << "node 3 at the left edge now bends the profile";
}

TEST(Synthetize, ScalesTheProfileToTheAgeAxis)
{
    SynthesisModel model = synthesized({}, {});
    SYNTHETIZE(model, AgeAxis{50, 250});
    EXPECT_NEAR(model.SyntAge[1], 52, kTolerance);
    EXPECT_NEAR(model.SyntAge[100], 250, kTolerance);
    SYNTHETIZE(model, AgeAxis{0, 1000});
    EXPECT_NEAR(model.SyntAge[37], 370, kTolerance);
}

// A synthesis replaces a drawn selection of up to 200 grains by the whole new sample, and a
// smaller working set by the representative subset of its size.
TEST(Synthetize, MakesTheWorkingSetTheRepresentativeSubset)
{
    SynthesisModel model;
    setDefaultModel(model);
    model.Nsel = 150;
    model.SyntAge[101] = 9;
    SYNTHETIZE(model, AgeAxis{});
    EXPECT_EQ(model.Nsel, 100);
    for (int i = 1; i <= 100; ++i)
        EXPECT_EQ(model.SelAge[i], model.SyntAge[i]) << "grain " << i;
    EXPECT_EQ(model.SyntAge[101], 9);
    model.Nsel = 25;
    SYNTHETIZE(model, AgeAxis{});
    EXPECT_EQ(model.Nsel, 25);
    for (int i = 1; i <= 25; ++i)
        EXPECT_EQ(model.SelAge[i], model.SyntAge[4 * i - 1]) << "grain " << i;
    EXPECT_EQ(model.GrainElev[0], 0) << "element 0 is not used";
    EXPECT_EQ(model.SyntAge[0], 0);
}

}  // namespace
}  // namespace kelvara
