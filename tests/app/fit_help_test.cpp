// The worked example of the fit's help is what the fit computes.
#include <gtest/gtest.h>

#include "analysis/scenario_likelihood.h"
#include "app/fit_help.h"
#include "app/simulation_help.h"
#include "../data/track_count_samples.h"

namespace kelvara {
namespace {

using namespace track_count_samples;

TEST(FitHelp, TheWorkedGrainIsWhatTheLikelihoodGives)
{
    const std::string text = profileFitText();
    EXPECT_NE(simulationModelsText().find(text), std::string::npos);
    // Ten copies of the grain, so that the sample may be fitted; ℓ / 10 is one grain's ln L.
    const std::vector<TrackCounts> grains(10, TrackCounts{24, 18});
    const auto data = peakDataOf(sampleOf(grains), laboratory(), AgeConstants{}, "example");
    const auto likelihood = ScenarioLikelihood::make(data.value());
    ASSERT_TRUE(likelihood);
    const std::vector<double> ages(100, 40.0);
    for (const auto& [sigma, written, value] :
         {std::tuple{0.0, "ln L = -2.0962", -2.096217}, std::tuple{0.2, "ln L = -2.2658", -2.265834}}) {
        EXPECT_NE(text.find(written), std::string::npos) << written;
        EXPECT_NEAR(likelihood.value().logLikelihood(ages, sigma) / 10, value, 2e-3) << sigma;
    }
}

}  // namespace
}  // namespace kelvara
