// What a fit of the profile varies: node ages as rises, and the synthetic ages they give.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/profile_parameters.h"
#include "fit_scenarios.h"

namespace kelvara {
namespace {
// This file's own helpers, apart from those of the files compiled with it in one batch.
namespace profile_parameters_test {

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
    const CurveNodes start = parameters.start(0);
    parameters.modelAges(start.ages, start.elevation, ages);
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

// Coordinates and node values map both ways, for the profile and for the elevation curve; a widened
// axis keeps the drawn nodes' ages.
TEST(ProfileParameters, EncodeAndDecodeAreInverse)
{
    const SynthesisModel model = scenario({20, 25, 30, 35, 55, 75, 85});
    const ProfileParameters parameters(model, kAxis, AgeAxis{0, 400},
                                       NodeFreedom{FitCurves::Both, {false, true, false, false, false, false, true},
                                                   {true, false, false, false, false, false, false}});
    EXPECT_EQ(parameters.dimension(), 5u + 6u + 1u);
    EXPECT_NEAR(parameters.start(0).ages[1], 100, 1e-9);
    const double width = layout::pictElev.width;
    const CurveNodes nodes{{80, 100, 104, 130, 150, 190, 220}, {0, 0.2 * width, 0.2 * width, 0.5 * width, 0.6 * width, 0.9 * width, width}, 0.3};
    const auto coordinates = parameters.encode(nodes);
    const std::vector<double> rises{80, 4, 26, 20, 40, 0.2 * width, 0, 0.3 * width, 0.1 * width, 0.3 * width, 0.1 * width, 0.3};
    ASSERT_EQ(coordinates.size(), rises.size());
    for (std::size_t d = 0; d < rises.size(); ++d)
        EXPECT_NEAR(coordinates[d], rises[d], 1e-9) << d;
    CurveNodes decoded = parameters.start(0);
    ASSERT_TRUE(parameters.decode(coordinates, decoded));
    for (std::size_t node = 0; node < 7; ++node) {
        EXPECT_NEAR(decoded.ages[node], nodes.ages[node], 1e-9);
        EXPECT_NEAR(decoded.elevation[node], nodes.elevation[node], 1e-9);
    }
    EXPECT_EQ(decoded.sigma, 0.3);
}

// A curve the fit holds adds no coordinate and keeps its drawn nodes; the locks given for it change nothing.
TEST(ProfileParameters, AHeldCurveKeepsItsNodes)
{
    const SynthesisModel model = scenario({20, 25, 30, 35, 55, 75, 85}, {0, 30, 45, 55, 65, 80, 100});
    const ProfileParameters elevationOnly(model, kAxis, kAxis, NodeFreedom{FitCurves::Elevation, {false, false}, {true}});
    EXPECT_EQ(elevationOnly.dimension(), 6u + 1u);
    const ProfileParameters profileOnly(model, kAxis, kAxis, NodeFreedom{FitCurves::Profile, {}, {false, false}});
    EXPECT_EQ(profileOnly.dimension(), 7u + 1u);
    CurveNodes decoded = profileOnly.start(0);
    ASSERT_TRUE(profileOnly.decode(std::vector<double>{60, 10, 10, 10, 10, 10, 10, 0.2}, decoded));
    EXPECT_EQ(decoded.elevation, profileOnly.start(0).elevation);
    EXPECT_NEAR(elevationPercent(decoded.elevation[2]), 45, 1e-9);
}

// Coordinates that leave the limits are refused: a fall, a locked node passed, the axis or the
// elevation axis left, σ out.
TEST(ProfileParameters, DecodeRefusesWhatLeavesTheLimits)
{
    const ProfileParameters parameters(scenario({20, 25, 30, 35, 55, 75, 85}), kAxis, kAxis,
                                       NodeFreedom{FitCurves::Both, {false, true, false, false, false, false, false},
                                                   {false, false, false, false, false, false, true}});
    CurveNodes nodes = parameters.start(0);
    const double step = layout::pictElev.width / 10;
    const std::vector<double> elevation{0, step, step, step, step, step};
    const auto withProfile = [&](std::vector<double> profile, std::vector<double> rises, double sigma) {
        profile.insert(profile.end(), rises.begin(), rises.end());
        profile.push_back(sigma);
        return profile;
    };
    const std::vector<std::vector<double>> refused{
        withProfile({30, -1, 10, 10, 10, 10}, elevation, 0.2),  // a node below the one beneath it
        withProfile({60, 10, 10, 10, 10, 10}, elevation, 0.2),  // the lowest node above the locked one (100 Ma)
        withProfile({40, 10, 10, 10, 10, 120}, elevation, 0.2),  // the top beyond the old limit
        withProfile({40, 10, 10, 10, 10, 10}, elevation, -0.01),
        withProfile({40, 10, 10, 10, 10, 10}, elevation, kMostFitDispersion + 0.01),
        withProfile({40, 10, 10, 10, 10, 10}, {-1, step, step, step, step, step}, 0.2),  // below the elevation axis
        withProfile({40, 10, 10, 10, 10, 10}, {0, step, -1, step, step, step}, 0.2),  // a falling elevation curve
        withProfile({40, 10, 10, 10, 10, 10}, {0, 3 * step, 3 * step, 3 * step, 3 * step, 0}, 0.2),  // beyond the elevation axis
    };
    for (const auto& coordinates : refused)
        EXPECT_FALSE(parameters.decode(coordinates, nodes)) << coordinates[0] << " " << coordinates.back();
    EXPECT_TRUE(parameters.decode(withProfile({40, 10, 10, 10, 10, 10}, elevation, 0.2), nodes));
}

}  // namespace profile_parameters_test
}  // namespace
}  // namespace kelvara
