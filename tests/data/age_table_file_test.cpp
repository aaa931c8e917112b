/*
 * Checks that OpenAgeTableFile reads ages and their errors from delimited text in many layouts,
 * and gives every error as 1σ in Ma. The parameterised test writes each case's text to a temporary
 * file, loads it, and compares each grain's age and error with the expected lists in row order. It
 * also checks that no track counts are set. A second test checks that the file name becomes the
 * title and that every grain counts as used.
 */
#include <gtest/gtest.h>

#include "data/age_table_file.h"
#include "data_test_files.h"

namespace kelvara {
namespace {

using namespace testing_files;

// One layout. The expected errors are already converted to 1σ: a 2s value is halved, and a percent
// is taken of its own age, so 10% of 10 gives 1 and 5% of 20 gives 1.
struct TableCase {
    const char* name;
    std::string text;
    std::vector<double> ages;
    std::vector<double> errors;  // 1σ, Ma
};

// Lets gtest name a failing case by its name instead of printing the whole struct.
void PrintTo(const TableCase& c, std::ostream* os)
{
    *os << c.name;
}

class AgeTableFormats : public testing::TestWithParam<TableCase> {};

TEST_P(AgeTableFormats, ReadAgesAndOneSigmaErrors)
{
    const TableCase& c = GetParam();
    const auto load = OpenAgeTableFile(writeTemporary("table.csv", c.text));
    ASSERT_TRUE(load.ok()) << load.error().describe();
    const MeasuredData& sample = load.value().sample;
    EXPECT_EQ(sample.SampleKind, kAgeTableSample);
    // An ASSERT here because the loop below indexes the expected vectors by the grain count.
    ASSERT_EQ(sample.Ngrain, static_cast<int>(c.ages.size()));
    // The sample's per-grain arrays are indexed from 1, so grain n is compared with element n - 1
    // of the expected lists.
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        EXPECT_DOUBLE_EQ(*sample.DATage[grain], c.ages[grain - 1]) << "grain " << grain;
        EXPECT_DOUBLE_EQ(*sample.DATageSE[grain], c.errors[grain - 1]) << "grain " << grain;
        // Ages come straight from the table, so both Ns and Ni must be zero.
        EXPECT_EQ(sample.DATns[grain] + sample.DATni[grain], 0) << "no counts";
    }
}

// In the "2s percent" case, 10% of 10 is 1 and halving it gives 0.5. Without a header, the first
// two numeric fields of each row are read as age and error, and a leading label is skipped.
INSTANTIATE_TEST_SUITE_P(
    Tables, AgeTableFormats,
    testing::Values(
        TableCase{"age and 1s", "age,1s\n10,1\n20,2\n", {10, 20}, {1, 2}},
        TableCase{"2s halved", "age,2s\n10,1\n20,2\n", {10, 20}, {0.5, 1}},
        TableCase{"percent of the age", "age,err%\n10,10\n20,5\n", {10, 20}, {1, 1}},
        TableCase{"2s percent", "Age (Ma);2s%\n10;10\n", {10}, {0.5}},
        TableCase{"grain and label columns skipped, columns in any order",
                  "grain;sample;1 sigma;age [Ma]\n1;K-3;1.5;30\n2;K-3;2.5;50\n", {30, 50}, {1.5, 2.5}},
        TableCase{"tabs and a unicode sigma", "label\tt (Ma)\t\xc2\xb1" "1\xcf\x83\nA\t30\t3\n", {30}, {3}},
        TableCase{"quoted names and values", "\"Age\",\"SE\"\n\"12.5\",\"0.5\"\n", {12.5}, {0.5}},
        TableCase{"no header: the first two numbers", "12.5,0.5\n13,0.7\n", {12.5, 13}, {0.5, 0.7}},
        TableCase{"no header, a label first", "G1,12.5,0.5,x\nG2,13,0.7,y\n", {12.5, 13}, {0.5, 0.7}},
        TableCase{"comments, blank lines, CR LF and CR",
                  "# sample K-3\r\n\r\nage,1s\r10,1\r\n  \n# grain 2 below\n20,2", {10, 20}, {1, 2}}));

TEST(AgeTableFile, KeepsTheFileNameAsTitle)
{
    // The space in the name checks that the title is the bare file name as written.
    const auto load = OpenAgeTableFile(writeTemporary("K-3 ages.csv", "age,1s\n10,1\n"));
    ASSERT_TRUE(load.ok());
    EXPECT_EQ(load.value().sample.FileTitle, "K-3 ages.csv");
    // No grain of an imported table is excluded.
    EXPECT_EQ(load.value().sample.Ngrain, load.value().sample.NgrainUsed);
}

}  // namespace
}  // namespace kelvara
