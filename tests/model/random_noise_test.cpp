/*
 * Tests NOISE and addRandomError. NOISE fills SelAge[1..Nsel] by drawing synthetic ages with
 * replacement: each draw picks index int(u × 100 + 1), and the drawn indices go into SelBase.
 * addRandomError multiplies each selected grain's noise-free age by 1 + e × z / 100, where z is
 * InvNorm of a uniform draw, e comes from the given text, and the last draw is kept in RndU. The
 * tests replay the draws with a reference generator on the same seed, and use kSeedDrawingZero to
 * force a first draw of exactly 0. The arrays are read from index 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "model/inverse_normal.h"
#include "model/random_noise.h"
#include "model_test_support.h"

namespace kelvara {
namespace {

using testing_support::synthesized;

// SplitMix64 mixes 0 to 0, so a generator started one golden step below 0 draws exactly 0 first.
constexpr std::uint64_t kSeedDrawingZero = 0 - 0x9E3779B97F4A7C15ULL;

// A diagonal synthesis with the given Nsel, which may exceed the 100 synthetic ages.
SynthesisModel defaultSample(int nsel)
{
    SynthesisModel model = synthesized({}, {});
    model.Nsel = nsel;
    return model;
}

TEST(Noise, DrawsOnlySyntheticAges)
{
    SynthesisModel model = defaultSample(200);
    // Elements above 100 are never synthesised; they must never be drawn.
    std::fill(model.SyntAge.begin() + 101, model.SyntAge.end(), -1.0);
    // The 100 noise-free ages SyntAge[1..100]. Every drawn age must be one of them.
    const std::set<double> synthetic(model.SyntAge.begin() + 1, model.SyntAge.begin() + 101);
    UniformGenerator generator;
    NOISE(model, generator);
    EXPECT_EQ(model.Nsel, 200);
    for (int i = 1; i <= 200; ++i)
        EXPECT_TRUE(synthetic.contains(model.SelAge[i])) << "grain " << i << ": " << model.SelAge[i];
}

TEST(Noise, TakesGrainIntOfUTimes100PlusOne)
{
    SynthesisModel model = defaultSample(50);
    UniformGenerator generator(99);
    UniformGenerator reference(99);
    NOISE(model, generator);
    for (int i = 1; i <= 50; ++i) {
        // A draw u in [0, 1) gives k in 1..100. For example, u = 0.437 gives 44.7, which truncates
        // to 44.
        const int k = static_cast<int>(reference.next() * 100 + 1);
        EXPECT_EQ(model.SelAge[i], model.SyntAge[k]) << "grain " << i;
    }
}

TEST(Noise, ReplacesOnlyTheFirstNselAges)
{
    SynthesisModel model = defaultSample(20);
    model.SelAge[21] = 1234;
    UniformGenerator generator;
    NOISE(model, generator);
    EXPECT_EQ(model.SelAge[21], 1234);
    const std::set<double> drawn(model.SelAge.begin() + 1, model.SelAge.begin() + 21);
    EXPECT_LT(drawn.size(), 20u) << "with 20 draws from 100 the start seed repeats a grain";
}

TEST(Noise, RepeatsFromTheStartSeed)
{
    SynthesisModel first = defaultSample(100);
    SynthesisModel second = defaultSample(100);
    SynthesisModel other = defaultSample(100);
    UniformGenerator firstGenerator(kStartSeed);
    UniformGenerator secondGenerator(kStartSeed);
    UniformGenerator otherGenerator(kStartSeed + 1);
    NOISE(first, firstGenerator);
    NOISE(second, secondGenerator);
    NOISE(other, otherGenerator);
    EXPECT_EQ(first.SelAge, second.SelAge);
    EXPECT_NE(first.SelAge, other.SelAge);
}

TEST(Noise, DrawOfZeroTakesTheFirstGrain)
{
    UniformGenerator probe(kSeedDrawingZero);
    // A draw of 0 gives int(0 × 100 + 1) = 1, the smallest index, so index 0 is never drawn.
    ASSERT_EQ(probe.next(), 0.0);
    SynthesisModel model = defaultSample(4);
    UniformGenerator generator(kSeedDrawingZero);
    NOISE(model, generator);
    EXPECT_EQ(model.SelAge[1], model.SyntAge[1]);
}

TEST(RandomError, ZeroErrorReproducesTheSyntheticAgesExactly)
{
    // Text that parses to zero, or does not parse at all, gives no error. SelAge is cleared first,
    // so the result must come from SyntAge and not from old values.
    for (const char* text : {"0", "abc", ""}) {
        SynthesisModel model = defaultSample(100);
        std::fill(model.SelAge.begin() + 1, model.SelAge.begin() + 101, 0.0);
        UniformGenerator generator;
        addRandomError(model, text, generator);
        for (int i = 1; i <= 100; ++i)
            ASSERT_EQ(model.SelAge[i], model.SyntAge[i]) << text << ", grain " << i;
    }
}

TEST(RandomError, MultipliesByOnePlusEzOverHundred)
{
    SynthesisModel model = defaultSample(30);
    UniformGenerator generator(7);
    UniformGenerator reference(7);
    // Spaces and a trailing percent sign are accepted around 12.5. A draw with z = 1 gives a
    // factor of 1.125.
    addRandomError(model, " 12.5 %", generator);
    double lastU = 0;
    for (int i = 1; i <= 30; ++i) {
        lastU = reference.next();
        const double z = *InvNorm(lastU);
        EXPECT_EQ(model.SelAge[i], model.SyntAge[i] * (12.5 * z / 100 + 1)) << "grain " << i;
    }
    // RndU holds the last uniform draw that was used.
    EXPECT_EQ(model.RndU, lastU);
}

TEST(RandomError, FivePercentKeepsAboutTwoThirdsWithinFivePercent)
{
    SynthesisModel model = defaultSample(100);
    UniformGenerator generator;
    int within = 0;
    int total = 0;
    for (int run = 0; run < 200; ++run) {
        addRandomError(model, "5", generator);
        for (int i = 1; i <= model.Nsel; ++i, ++total)
            within += std::abs(model.SelAge[i] / model.SyntAge[i] - 1) <= 0.05;
    }
    // 20000 draws: the share of a standard normal within one sigma, 0.6827, with a margin of
    // about five standard deviations of the binomial count.
    EXPECT_NEAR(static_cast<double>(within) / total, 0.6827, 0.016);
}

TEST(RandomError, ActsOnEveryGrainOfADrawnSelection)
{
    SynthesisModel model = defaultSample(150);
    UniformGenerator generator;
    NOISE(model, generator);
    addRandomError(model, "5", generator);
    EXPECT_EQ(model.Nsel, 150);
    for (int i = 1; i <= model.Nsel; ++i)
        EXPECT_NEAR(model.SelAge[i] / model.SyntAge[model.SelBase[i]], 1, 0.3) << "grain " << i;

    SynthesisModel small = defaultSample(20);
    // The error, like the selection, leaves ages beyond Nsel untouched.
    small.SelAge[21] = 1234;
    addRandomError(small, "5", generator);
    EXPECT_EQ(small.Nsel, 20);
    EXPECT_EQ(small.SelAge[21], 1234);
}

TEST(RandomError, DrawOfZeroIsDrawnAgain)
{
    SynthesisModel model = defaultSample(4);
    UniformGenerator generator(kSeedDrawingZero);
    addRandomError(model, "5", generator);
    UniformGenerator reference(kSeedDrawingZero);
    ASSERT_EQ(reference.next(), 0.0);
    const double firstKept = reference.next();
    // InvNorm has no value at 0, so the zero draw is dropped and the next draw gives grain 1's
    // error.
    EXPECT_EQ(model.SelAge[1], model.SyntAge[1] * (5 * *InvNorm(firstKept) / 100 + 1));
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(std::isfinite(model.SelAge[i])) << "grain " << i;
    // RndU is above zero because a zero draw is never kept.
    EXPECT_GT(model.RndU, 0);
}

// Each error starts again from the drawn grains' noise-free ages: the selection is kept, not
// replaced by the first (youngest) ages of the sample.
TEST(RandomError, StartsAgainFromTheDrawnGrainsNoiseFreeAges)
{
    SynthesisModel model = defaultSample(20);
    UniformGenerator generator;
    NOISE(model, generator);
    const auto drawn = model.SelBase;
    // With an error of "0", each grain gets back exactly the noise-free age of its drawn index,
    // and SelBase stays as drawn.
    addRandomError(model, "0", generator);
    EXPECT_EQ(model.SelBase, drawn);
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(model.SelAge[i], model.SyntAge[drawn[i]]) << "grain " << i;
    addRandomError(model, "5", generator);
    const auto first = model.SelAge;
    addRandomError(model, "5", generator);
    for (int i = 1; i <= 20; ++i) {
        // The second error differs from the first but stays within 0.3 of the noise-free age, so
        // errors are not applied on top of earlier ones.
        EXPECT_NE(model.SelAge[i], first[i]) << "grain " << i;
        EXPECT_NEAR(model.SelAge[i] / model.SyntAge[drawn[i]], 1, 0.3) << "grain " << i;
    }
}

}  // namespace
}  // namespace kelvara
