/*
 * Checks countingErrors, which returns the ages of usable grains with an error taken from their
 * track counts and the age equation's decay constant. The helper builds a sample from (Ns, Ni,
 * age) rows. Grains without tracks or without an age are left out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/grain_age_errors.h"

namespace kelvara {
namespace {

// Ngrain is raised before each store, so row i lands at index i and index 0 stays unused.
MeasuredData grains(std::initializer_list<std::tuple<double, double, std::optional<double>>> rows)
{
    MeasuredData sample;
    for (const auto& [ns, ni, age] : rows) {
        ++sample.Ngrain;
        sample.DATns[sample.Ngrain] = ns;
        sample.DATni[sample.Ngrain] = ni;
        sample.DATage[sample.Ngrain] = age;
    }
    return sample;
}

TEST(CountingErrors, TheAgeMovesWithTheLogOfTheTrackRatio)
{
    const AgeConstants constants;
    // Scaled by 1e6 so that λ·t can take the ages below as written.
    const double lambda = constants.LambdaD * 1e6;
    const MeasuredData sample = grains({{100, 100, 50.0}, {25, 400, 3000.0}});
    const AgesWithErrors result = countingErrors(sample, constants);
    ASSERT_EQ(result.ages.size(), 2u);
    // Young: nearly t √(1/Ns + 1/Ni).
    EXPECT_NEAR(result.errors[0], 50 * std::sqrt(0.02), 0.05);
    // For 100 and 100 tracks, √(1/100 + 1/100) = √0.02 ≈ 0.141, and (1−e^(−λt))/λ is close to t
    // when t = 50.
    EXPECT_NEAR(result.errors[0], (1 - std::exp(-lambda * 50)) / lambda * std::sqrt(0.02), 1e-9);
    // Old: the slope of the age equation flattens.
    EXPECT_NEAR(result.errors[1], (1 - std::exp(-lambda * 3000)) / lambda * std::sqrt(1.0 / 25 + 1.0 / 400), 1e-9);
    EXPECT_LT(result.errors[1], 3000 * std::sqrt(1.0 / 25 + 1.0 / 400));
}

TEST(CountingErrors, GrainsWithoutTracksOrAgeAreLeftOut)
{
    // The first grain has Ns 1e-7 (no tracks), the second has Ni 0 and the third has no age. Only
    // the fourth grain, of age 100, is kept.
    const MeasuredData sample = grains({{1e-7, 30, 0.0}, {12, 0, 900.0}, {5, 5, std::nullopt}, {5, 5, 100.0}});
    const AgesWithErrors result = countingErrors(sample, AgeConstants{});
    ASSERT_EQ(result.ages.size(), 1u);
    EXPECT_EQ(result.ages[0], 100);
}

}  // namespace
}  // namespace kelvara
