// Valid sample files with random bytes changed, inserted or cut: each load either fails with an
// error or gives a sample whose statistics are all numbers, blank or "---".
#include <gtest/gtest.h>

#include "data/binomfit_file.h"
#include "data/data_file.h"
#include "data/grain_age_file.h"
#include "data/measured_ages.h"
#include "data_test_files.h"
#include "platform/numbers.h"
#include "platform/random.h"
#include "platform/text_file.h"

namespace kelvara {
namespace {

using namespace testing_files;

// Applies one to four random edits, each overwriting a character, inserting one, or cutting the
// text at a random position; an emptied text stops further edits.
std::string mutated(std::string text, UniformGenerator& generator)
{
    // Edit characters: digits, number punctuation, quotes, line breaks and separators, so edits
    // land on what the parsers read.
    static const std::string alphabet = "0123456789,.-e\"\n\r ;aZ\xEF";
    const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(generator.next() * count); };
    const int edits = 1 + static_cast<int>(pick(4));
    for (int edit = 0; edit < edits && !text.empty(); ++edit) {
        const std::size_t at = pick(text.size());
        switch (pick(3)) {
        case 0:
            text[at] = alphabet[pick(alphabet.size())];
            break;
        case 1:
            text.insert(at, 1, alphabet[pick(alphabet.size())]);
            break;
        default:
            // Cutting drops everything from at onward, so later edits work on a shorter text.
            text.resize(at);
        }
    }
    return text;
}

// A successful load must give between 1 and kMaxGrains grains; a failed ASSERT returns only from
// this helper.
void expectSoundStatistics(SampleLoad& load, const Settings& settings)
{
    ASSERT_GE(load.sample.Ngrain, 1);
    ASSERT_LE(load.sample.Ngrain, kMaxGrains);
    const MeasuredCaptions captions = CALCnumbersDAT(load.sample, settings, AgeConstants{}).captions;
    for (const std::string& caption : {captions.lblDATmean, captions.lblDATsd, captions.lblDATskew,
             captions.lblDATkurt, captions.lblDATdisp, captions.lblDATkhi})
        EXPECT_TRUE(caption.empty() || caption == "---" || parseNumber(caption)) << caption;
}

TEST(MutatedFiles, LoadOrFailCleanly)
{
    const Settings settings = settingsFrom();
    // One generator shared by all sources and trials makes the sequence of mutations repeat from
    // run to run.
    UniformGenerator generator(kStartSeed);
    const std::string sources[] = {"version33.zir", "older-layout.apa", "activation.min", "single.gra",
        "version33.gra", "composite.gra", "comments.ftz"};
    int loaded = 0;
    for (const std::string& source : sources) {
        const std::string valid = readTextFile(fixture(source)).value();
        for (int trial = 0; trial < 100; ++trial) {
            // Every trial overwrites the same temporary file.
            const std::string path = writeTemporary("mutated.txt", mutated(valid, generator));
            // The extension picks the loader: .gra files go to OpenGrainAgeFile with argument 1,
            // .ftz files to OpenBinomfitFile, and all others to OpenDATAfile with the settings.
            auto load = source.ends_with(".gra") ? OpenGrainAgeFile(path, 1)
                : source.ends_with(".ftz")       ? OpenBinomfitFile(path)
                                                 : OpenDATAfile(path, settings);
            // A refused file must be named in the error and come with a non-empty reason.
            if (!load) {
                EXPECT_EQ(load.error().file, path);
                EXPECT_FALSE(load.error().reason.empty());
                continue;
            }
            ++loaded;
            expectSoundStatistics(load.value(), settings);
        }
    }
    // Some edits keep a file readable (a changed digit), so both outcomes are exercised.
    EXPECT_GT(loaded, 30);
}

}  // namespace
}  // namespace kelvara
