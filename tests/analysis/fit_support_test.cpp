// The axis a fit widens and the CSV of its draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "analysis/fit_axis.h"
#include "analysis/posterior_draws.h"
#include "process_scratch.h"

namespace kelvara {
namespace {

struct AxisCase {
    AgeAxis axis;
    std::vector<double> ages;
    AgeAxis expected;
    bool notice;
};

// Ages within the axis keep it; others widen it outward to a round step.
TEST(FitAxis, WidensToRoundStepsOnlyWhenAgesFallOutside)
{
    const std::vector<AxisCase> cases{
        {{100, 200}, {120, 150, 199}, {100, 200}, false},
        {{100, 200}, {8.7, 38, 191.4}, {0, 200}, true},
        {{100, 200}, {130, 263}, {100, 280}, true},
        {{10, 12}, {9.3, 11}, {9, 12}, true},
        {{1000, 2000}, {640, 2350}, {600, 2400}, true},
    };
    for (const AxisCase& c : cases) {
        const FitAxis fit = axisCovering(c.axis, c.ages);
        EXPECT_EQ(fit.axis.young, c.expected.young) << c.ages.front();
        EXPECT_EQ(fit.axis.old, c.expected.old) << c.ages.front();
        EXPECT_EQ(fit.notice.has_value(), c.notice) << c.ages.front();
    }
    EXPECT_EQ(*axisCovering({100, 200}, std::vector<double>{8.7, 38, 191.4}).notice,
              "measured ages from 8.7 to 191.4 Ma fall outside the age axis 100-200 Ma: the fit widens it to 0-200 Ma");
}

PosteriorDraws twoDraws()
{
    PosteriorDraws draws;
    draws.chains = 2;
    draws.steps = 1;
    draws.nodes = 2;
    draws.nodeAges = {10, 20.5, 11, 21};
    draws.sigma = {0.125, 0.25};
    draws.logLikelihood = {-3.5, -4};
    return draws;
}

// One row per draw, chains and steps from 1.
TEST(PosteriorDrawsCsv, WritesOneRowPerDraw)
{
    EXPECT_EQ(posteriorDrawsCsv(twoDraws()),
              "chain,step,age_1,age_2,dispersion,log_likelihood\n1,1,10,20.5,0.125,-3.5\n2,1,11,21,0.25,-4\n");
}

// The draws of a thinned run count the chains' steps: every third step kept is 3, 6, ...
TEST(PosteriorDrawsCsv, CountsEveryStepOfAThinnedRun)
{
    PosteriorDraws draws = twoDraws();
    draws.chains = 1;
    draws.steps = 2;
    draws.thin = 3;
    EXPECT_EQ(posteriorDrawsCsv(draws),
              "chain,step,age_1,age_2,dispersion,log_likelihood\n1,3,10,20.5,0.125,-3.5\n1,6,11,21,0.25,-4\n");
}

// The file holds the CSV; a folder in its place is refused with the path, and stays.
TEST(PosteriorDrawsCsv, WritesTheFileOrSaysWhyNot)
{
    const auto folder = test_support::freshScratchFolder("draws");
    std::filesystem::create_directories(folder / "taken");
    const auto path = folder / "draws.csv";
    ASSERT_FALSE(writePosteriorDrawsCsv(path.string(), twoDraws()));
    std::ifstream stream(path);
    std::stringstream text;
    text << stream.rdbuf();
    EXPECT_EQ(text.str(), posteriorDrawsCsv(twoDraws()));
    const auto failure = writePosteriorDrawsCsv((folder / "taken").string(), twoDraws());
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->describe().find("taken"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "taken"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kelvara
