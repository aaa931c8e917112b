/*
 * Checks that degrade, given an optional selection size and an optional error text, gives the same
 * result as running the steps by hand. The selection is replayed with NOISE and the error with
 * addRandomError or randomErrorFactor. Each replay draws from a second generator started on the
 * same seed, so equal results show that degrade uses the generator in this order: the whole
 * selection first, then one error per grain.
 */
#include <gtest/gtest.h>

#include "model/degradation.h"
#include "model/random_noise.h"
#include "model_test_support.h"

namespace kelvara {
namespace {

using testing_support::synthesized;

// Two generators started on this seed give the same stream, so a reference generator can replay
// exactly what degrade drew.
constexpr std::uint64_t kSeed = 31;

TEST(Degrade, SelectionAloneIsNoise)
{
    SynthesisModel degraded = synthesized({}, {});
    SynthesisModel expected = degraded;
    UniformGenerator generator(kSeed);
    UniformGenerator reference(kSeed);
    degrade(degraded, Degradation{30, std::nullopt}, generator);
    // Nsel must be set before NOISE, because NOISE fills only the first Nsel ages.
    expected.Nsel = 30;
    NOISE(expected, reference);
    EXPECT_EQ(degraded.Nsel, 30);
    EXPECT_EQ(degraded.SelAge, expected.SelAge);
}

TEST(Degrade, ErrorAloneIsTheRandomErrorOfTheFirstNselAges)
{
    SynthesisModel degraded = synthesized({}, {});
    // With no selection asked, Nsel stays 60, and the error covers only those first 60 ages.
    degraded.Nsel = 60;
    SynthesisModel expected = degraded;
    UniformGenerator generator(kSeed);
    UniformGenerator reference(kSeed);
    degrade(degraded, Degradation{std::nullopt, "5"}, generator);
    addRandomError(expected, "5", reference);
    EXPECT_EQ(degraded.Nsel, 60);
    EXPECT_EQ(degraded.SelAge, expected.SelAge);
    EXPECT_EQ(degraded.RndU, expected.RndU);
}

// Every selected crystal, repeated ones included, gets its own error after the whole selection.
TEST(Degrade, SelectionThenAnErrorOnEverySelectedAge)
{
    SynthesisModel degraded = synthesized({}, {});
    UniformGenerator generator(kSeed);
    degrade(degraded, Degradation{150, "8"}, generator);

    SynthesisModel selected = synthesized({}, {});
    selected.Nsel = 150;
    UniformGenerator reference(kSeed);
    NOISE(selected, reference);
    double RndU = 0;
    ASSERT_EQ(degraded.Nsel, 150);
    for (int i = 1; i <= 150; ++i)
        EXPECT_EQ(degraded.SelAge[i], selected.SelAge[i] * randomErrorFactor("8", reference, RndU)) << "grain " << i;
}

TEST(Degrade, NothingAskedLeavesTheWorkingSet)
{
    // Neither part is asked, so SelAge and Nsel stay untouched, even though Nsel 44 differs from
    // the size of the sample.
    SynthesisModel degraded = synthesized({10, 20, 30, 40, 50, 60, 70}, {});
    degraded.Nsel = 44;
    const SynthesisModel before = degraded;
    UniformGenerator generator(kSeed);
    degrade(degraded, Degradation{}, generator);
    EXPECT_EQ(degraded.SelAge, before.SelAge);
    EXPECT_EQ(degraded.Nsel, 44);
}

}  // namespace
}  // namespace kelvara
