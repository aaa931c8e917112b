/*
 * Tests the working-set rules. workingSetSizeFor picks the default selection size from the
 * measured grain count. selectionSizeFromText turns typed text into either a size or a Message.
 * useRepresentativeSubset fills SelBase with evenly spaced grain indices of the synthetic sample
 * and copies their ages into SelAge. The subset tests start from testing_support::synthesized, a
 * sample of 100 grains.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <variant>
#include <vector>

#include "model/random_noise.h"
#include "model/synthetic_statistics.h"
#include "model/working_set.h"
#include "model_test_support.h"

namespace kelvara {
namespace {

// Without a loaded sample the size is 100 whatever the count. With one, the count is clamped to
// 4..100, so 3, 0 and -5 give 4, and 101 or 300 give 100.
struct SizeCase {
    int ngrain;
    bool sampleLoaded;
    int expected;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << "Ngrain " << c.ngrain << (c.sampleLoaded ? " loaded" : " not loaded");
}

class WorkingSetSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(WorkingSetSizeTest, FollowsTheMeasuredGrainCount)
{
    EXPECT_EQ(workingSetSizeFor(GetParam().ngrain, GetParam().sampleLoaded), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Counts, WorkingSetSizeTest,
    testing::Values(SizeCase{0, false, 100}, SizeCase{37, false, 100}, SizeCase{20, true, 20},
        SizeCase{4, true, 4}, SizeCase{3, true, 4}, SizeCase{0, true, 4}, SizeCase{-5, true, 4},
        SizeCase{100, true, 100}, SizeCase{101, true, 100}, SizeCase{300, true, 100}, SizeCase{100000, true, 100}));

struct TextCase {
    const char* text;
    int expected;  // 0: refused
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << "\"" << c.text << "\"";
}

class SelectionSizeTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(SelectionSizeTextTest, AcceptsOnlyAWholeNumberFrom4To200)
{
    const auto result = selectionSizeFromText(GetParam().text);
    if (GetParam().expected != 0) {
        ASSERT_TRUE(std::holds_alternative<int>(result));
        EXPECT_EQ(std::get<int>(result), GetParam().expected);
        return;
    }
    // Every refusal yields the same exclamation message with the program's name as title, whatever
    // the cause.
    ASSERT_TRUE(std::holds_alternative<Message>(result));
    EXPECT_EQ(std::get<Message>(result),
        (Message{"The number of crystals to select must be a whole number from 4 to 200.", "Kelvara",
            MessageIcon::Exclamation}));
}

// Accepted forms include surrounding blanks, a plus sign and whole-valued decimal or exponent text
// ("20.0", "1e2"). Refused forms include fractions, trailing text, a comma, nan, inf, and values
// too large for a double or an int.
INSTANTIATE_TEST_SUITE_P(Texts, SelectionSizeTextTest,
    testing::Values(TextCase{"20", 20}, TextCase{"4", 4}, TextCase{"200", 200}, TextCase{" 50", 50},
        TextCase{"50 ", 50}, TextCase{"+20", 20}, TextCase{"20.0", 20}, TextCase{"1e2", 100},
        TextCase{"3", 0}, TextCase{"0", 0}, TextCase{"-20", 0}, TextCase{"201", 0}, TextCase{"4.5", 0},
        TextCase{"199.999", 0}, TextCase{"abc", 0}, TextCase{"", 0}, TextCase{"   ", 0}, TextCase{"20abc", 0},
        TextCase{"20 30", 0}, TextCase{"2,0", 0}, TextCase{"nan", 0}, TextCase{"inf", 0}, TextCase{"1e400", 0},
        TextCase{"99999999999999999999", 0}));

// The representative subset: evenly spaced percentiles of the sample, worked out by hand.
TEST(RepresentativeSubset, TakesEvenlySpacedPercentiles)
{
    // firstGrains are the expected SelBase[1..k] and lastGrain is SelBase[nsel]. The spacing is
    // 100 / nsel: 20 grains give 3, 8, 13, ..., 98 in steps of 5, and 4 grains give 13, 38, 63,
    // 88.
    struct Case {
        int nsel;
        std::vector<int> firstGrains;
        int lastGrain;
    };
    for (const Case& c : {Case{100, {1, 2, 3}, 100}, Case{20, {3, 8, 13}, 98}, Case{40, {2, 4, 7, 9}, 99},
             Case{4, {13, 38, 63}, 88}, Case{1, {51}, 51}}) {
        SynthesisModel model = testing_support::synthesized({}, {});
        UniformGenerator generator;
        // addRandomError runs on the sample first, so the loop below checks that SelAge is taken
        // from the current SyntAge at the index SelBase names.
        addRandomError(model, "5", generator);
        useRepresentativeSubset(model, c.nsel);
        ASSERT_EQ(model.Nsel, c.nsel);
        for (std::size_t i = 0; i < c.firstGrains.size(); ++i)
            EXPECT_EQ(model.SelBase[i + 1], c.firstGrains[i]) << c.nsel << ", grain " << i + 1;
        EXPECT_EQ(model.SelBase[c.nsel], c.lastGrain) << c.nsel;
        for (int i = 1; i <= c.nsel; ++i)
            EXPECT_EQ(model.SelAge[i], model.SyntAge[model.SelBase[i]]) << c.nsel << ", grain " << i;
    }
}

// The first Nsel ages are the youngest grains; the representative subset describes the sample.
TEST(RepresentativeSubset, DescribesTheWholeSampleNotItsYoungestGrains)
{
    SynthesisModel model = testing_support::synthesized({}, {});
    const double wholeMean = CALCnumbersSYNT(model).statistics.SynMean.value();
    useRepresentativeSubset(model, 40);
    const double subsetMean = CALCnumbersSYNT(model).statistics.SynMean.value();
    // Forty evenly spaced grains must keep the mean within 1 % of the whole sample's 150.5, that
    // is within 1.505 Ma.
    EXPECT_NEAR(subsetMean, wholeMean, 0.01 * wholeMean);
}

TEST(RepresentativeSubset, NeverTakesAgesThatWereNotSynthesised)
{
    SynthesisModel model = testing_support::synthesized({}, {});
    // A request for 150 from 100 synthesised grains is capped at 100, and a negative size gives 0.
    useRepresentativeSubset(model, 150);
    EXPECT_EQ(model.Nsel, 100);
    useRepresentativeSubset(model, -3);
    EXPECT_EQ(model.Nsel, 0);
}

}  // namespace
}  // namespace kelvara
