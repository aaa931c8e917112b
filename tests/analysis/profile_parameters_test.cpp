// What a fit of the profile varies: node ages as rises, and the synthetic ages they give.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/profile_parameters.h"
#include "fit_scenarios.h"

namespace kelvara {
namespace {

using fit_scenarios::scenario;
using fit_scenarios::syntheticAges;

const AgeAxis kAxis{50, 250};

struct CurveCase {
    const char* name;
    std::vector<double> profile;
    std::vector<double> elevation;
};

void PrintTo(const CurveCase& c, std::ostream* os)
{
    *os << c.name;
}

class SyntheticAgesOfNodes : public testing::TestWithParam<CurveCase> {};

// The ages read from node ages are the ages SYNTHETIZE reads from the node positions.
TEST_P(SyntheticAgesOfNodes, AreTheSynthesis)
{
    const CurveCase c = GetParam();
    const SynthesisModel model = scenario(c.profile, c.elevation);
    const ProfileParameters parameters(model, kAxis, kAxis, {});
    std::array<double, kSyntheticGrains> ages{};
    parameters.modelAges(parameters.startAges(), ages);
    const auto expected = syntheticAges(model, kAxis);
    for (std::size_t i = 0; i < ages.size(); ++i)
        EXPECT_NEAR(ages[i], expected[i], 1e-9) << "grain " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Curves, SyntheticAgesOfNodes,
    testing::Values(CurveCase{"diagonal", {0, 10, 30, 50, 70, 90, 100}, {}},
                    CurveCase{"break, bent elevation", {20, 25, 30, 35, 55, 75, 85}, {0, 30, 45, 55, 65, 80, 100}},
                    CurveCase{"eleven layers", {5, 8, 12, 20, 30, 41, 52, 60, 71, 88, 97},
                              {0, 5, 15, 22, 30, 45, 57, 70, 80, 92, 100}},
                    CurveCase{"high relief only", {10, 20, 30, 40, 50, 60, 70}, {40, 45, 50, 60, 70, 85, 100}}));

// Coordinates and node ages map both ways; a widened axis keeps the drawn nodes' ages.
TEST(ProfileParameters, EncodeAndDecodeAreInverse)
{
    const SynthesisModel model = scenario({20, 25, 30, 35, 55, 75, 85});
    const ProfileParameters parameters(model, kAxis, AgeAxis{0, 400}, {false, true, false, false, false, false, true});
    EXPECT_EQ(parameters.dimension(), 6u);
    EXPECT_NEAR(parameters.startAges()[1], 100, 1e-9);
    const std::vector<double> ages{80, 100, 104, 130, 150, 190, 220};
    const auto coordinates = parameters.encode(ages, 0.3);
    EXPECT_EQ(coordinates, (std::vector<double>{80, 4, 26, 20, 40, 0.3}));
    std::vector<double> decoded(7);
    ASSERT_TRUE(parameters.decode(coordinates, decoded));
    for (std::size_t node = 0; node < ages.size(); ++node)
        EXPECT_NEAR(decoded[node], ages[node], 1e-9);
}

// Coordinates that leave the limits are refused: a fall, a locked node passed, the axis left, σ out.
TEST(ProfileParameters, DecodeRefusesWhatLeavesTheLimits)
{
    const ProfileParameters parameters(scenario({20, 25, 30, 35, 55, 75, 85}), kAxis, kAxis,
                                       {false, true, false, false, false, false, false});
    std::vector<double> ages(7);
    const std::vector<std::vector<double>> refused{
        {30, -1, 10, 10, 10, 10, 0.2},  // a node below the one beneath it
        {60, 10, 10, 10, 10, 10, 0.2},  // the lowest node above the locked one (100 Ma)
        {40, 10, 10, 10, 10, 120, 0.2},  // the top beyond the old limit
        {40, 10, 10, 10, 10, 10, -0.01},
        {40, 10, 10, 10, 10, 10, kMostFitDispersion + 0.01},
    };
    for (const auto& coordinates : refused)
        EXPECT_FALSE(parameters.decode(coordinates, ages)) << coordinates[0] << " " << coordinates.back();
    EXPECT_TRUE(parameters.decode(std::vector<double>{40, 10, 10, 10, 10, 10, 0.2}, ages));
}

}  // namespace
}  // namespace kelvara
