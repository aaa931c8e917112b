// The bedrock ages' term of a fit: Gaussian errors around the profile read at their elevations.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis/bedrock_likelihood.h"
#include "fit_scenarios.h"

namespace kelvara {
namespace {

using namespace fit_scenarios;

struct TermCase {
    const char* name;
    std::vector<double> levels;
    std::vector<double> nodeAges;
    std::vector<BedrockAge> samples;
};

void PrintTo(const TermCase& c, std::ostream* os)
{
    *os << c.name;
}

class BedrockTerm : public testing::TestWithParam<TermCase> {};

// ℓ = Σ -½((a - p(e)) / s)² - ln(s √(2π)), with p computed here from the nodes. The elevations
// avoid the first percent above an interior node, where the synthesis reads the segment below on
// beyond its node (see the next test).
TEST_P(BedrockTerm, IsTheGaussianAroundTheProfile)
{
    const TermCase c = GetParam();
    const BedrockLikelihood bedrock(c.samples, c.levels.size() == 7);
    double expected = 0;
    for (const BedrockAge& sample : c.samples) {
        const double z = (sample.age - straightBetween(c.levels, c.nodeAges, sample.elevation)) / sample.se;
        expected += -0.5 * z * z - std::log(sample.se * std::sqrt(2 * std::numbers::pi));
    }
    EXPECT_EQ(bedrock.samples(), c.samples.size());
    EXPECT_NEAR(bedrock.logLikelihood(c.nodeAges), expected, 1e-9 * std::abs(expected));
}

INSTANTIATE_TEST_SUITE_P(Profiles, BedrockTerm,
    testing::Values(
        TermCase{"seven layers",
                 {0, 10, 30, 50, 70, 90, 100},
                 {60, 80, 95, 120, 150, 190, 230},
                 {{0, 58, 2}, {5, 75, 1.5}, {23.7, 93, 3}, {50, 121, 0.5}, {64.2, 139, 4}, {95, 215, 2.5}, {100, 236, 1}}},
        TermCase{"eleven layers, a flat stretch",
                 {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
                 {10, 12, 12, 12, 15, 22, 30, 41, 55, 70, 90},
                 {{3.3, 11, 0.8}, {17.5, 12.4, 0.3}, {45.5, 19, 1}, {77, 50, 2}, {99.9, 92, 5}}},
        TermCase{"one sample on a node", {0, 10, 30, 50, 70, 90, 100}, {1, 2, 3, 4, 5, 6, 7}, {{70, 5.2, 0.1}}}));

// A bedrock sample reads the profile where SYNTHETIZE reads a grain at its elevation: the median
// grain sits on the elevation curve's middle node, placed at the sample's elevation. 10.5 % lies
// in the first percent above a node, read on the segment below.
TEST(BedrockTerm, ReadsTheProfileAsTheSynthesisReadsAGrain)
{
    const AgeAxis axis{50, 250};
    const std::vector<double> profile{20, 25, 30, 35, 55, 75, 85};
    for (const double elevation : {3.0, 10.5, 27.25, 50.0, 66.6, 90.7, 97.0}) {
        const std::vector<double> curve{0, 0.2 * elevation, 0.6 * elevation, elevation, elevation + 0.4 * (100 - elevation),
                                        elevation + 0.8 * (100 - elevation), 100};
        const double grainAge = syntheticAges(scenario(profile, curve), axis)[49];
        std::vector<double> nodeAges;
        for (const double percent : profile)
            nodeAges.push_back(axis.young + percent / 100 * (axis.old - axis.young));
        const BedrockLikelihood bedrock({{elevation, 0, 1}}, true);
        EXPECT_NEAR(bedrock.readings()[0].at(valuesBySlot(true, nodeAges)), grainAge, 1e-9) << elevation;
    }
}

TEST(BedrockTerm, RefusesSamplesItCannotRead)
{
    const std::vector<std::pair<BedrockAge, bool>> cases{
        {{0, 10, 1}, true},   {{100, 10, 1}, true},  {{-0.1, 10, 1}, false}, {{100.1, 10, 1}, false},
        {{50, 10, 0}, false}, {{50, NAN, 1}, false}, {{NAN, 10, 1}, false},  {{50, 10, INFINITY}, false}};
    for (const auto& [sample, usable] : cases) {
        const std::vector<BedrockAge> samples{{20, 5, 1}, sample};
        const auto fault = bedrockFault(samples);
        EXPECT_EQ(!fault, usable) << sample.elevation << " " << sample.age << " " << sample.se;
        if (fault) {
            EXPECT_EQ(*fault, "bedrock sample 2 needs an elevation from 0 to 100 % of the elevation axis, a finite age "
                              "and an error above 0");
        }
    }
}

}  // namespace
}  // namespace kelvara
