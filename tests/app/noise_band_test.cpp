/*
 * Replays scripted sessions through ReplayTest and checks the dumped JSON around the noise band:
 * showing the band, drawing a random selection from the synthetic ages, and adding a random error
 * to the working set. Each script is a string of events, and replay returns one JSON object for
 * each "dump" line, in order. Assertions compare the model, controls, captions and messages of
 * those dumps. Most scripts begin with kStarted, so that a synthetic sample exists before the
 * noise controls are used.
 */
#include <algorithm>
#include <fstream>
#include <numeric>

#include "kelvara_test_paths.h"
#include "replay_fixture.h"

namespace kelvara {
namespace {

using NoiseBandTest = ReplayTest;

// Starts the program and makes one click on the elevation plot; the tests below rely on this click
// having produced the synthetic sample, which holds 100 ages once the selection is cleared.
const std::string kStarted = "start\nclick pictElev 2892 10\n";

TEST_F(NoiseBandTest, AddNoiseRevealsTheBandWithoutRecomputing)
{
    // The two dumps bracket the press, so d[0] is the state before it and d[1] the state after.
    const auto d = replay(kStarted + "dump\npress cmdAddNoise\ndump\n");
    EXPECT_EQ(d[1]["window_height"], 8270);
    EXPECT_FALSE(d[1]["controls"]["cmdAddNoise"]["visible"]);
    // An equal model before and after the press shows that revealing the band runs no new
    // synthesis.
    EXPECT_EQ(d[1]["model"], d[0]["model"]);
}

TEST_F(NoiseBandTest, DisabledControlsIgnoreEvents)
{
    // Without kStarted these controls are still disabled, so each event is listed under "ignored"
    // in the order it was sent, and the checkbox stays unchecked.
    const auto d = replay("start\ncheck chkRandom 1\npress cmdSelRand\ntext txtNrandSel 40\ndump\n").at(0);
    EXPECT_EQ(d["ignored"], nlohmann::json::array({"chkRandom", "cmdSelRand", "txtNrandSel"}));
    EXPECT_FALSE(d["controls"]["chkRandom"]["checked"]);
}

TEST_F(NoiseBandTest, RandomSelectionDrawsFromTheSyntheticAgesAndClearingRestoresThem)
{
    // Three dumps: after checking chkRandom, after drawing 20 grains, and after unchecking
    // chkRandom.
    const auto d = replay(kStarted
                          + "check chkRandom 1\ndump\ntext txtNrandSel 20\npress cmdSelRand\ndump\ncheck chkRandom 0\n"
                            "dump\n");
    for (const char* name : {"cmdSelRand", "txtNrandSel", "lblRizsa(26)"})
        EXPECT_TRUE(d[0]["controls"][name]["enabled"]) << name;
    EXPECT_FALSE(d[0]["controls"]["cmdCalcOne"]["enabled"]);

    const auto& selected = d[1]["model"];
    EXPECT_EQ(selected["Nsel"], 20);
    ASSERT_EQ(selected["SelAge"].size(), 20u);
    const auto& synthetic = selected["SyntAge"];
    // Checks only that each drawn age occurs among the synthetic ages, not that the drawn ages are
    // distinct.
    for (const auto& age : selected["SelAge"])
        EXPECT_NE(std::find(synthetic.begin(), synthetic.end(), age), synthetic.end());
    EXPECT_EQ(d[1]["captions"]["lblSynN"], "20");

    // Unchecking restores the whole sample: Nsel returns to 100 and SelAge equals SyntAge again.
    EXPECT_EQ(d[2]["model"]["Nsel"], 100);
    EXPECT_EQ(d[2]["model"]["SelAge"], d[2]["model"]["SyntAge"]);
    EXPECT_FALSE(d[2]["controls"]["cmdSelRand"]["enabled"]);
    EXPECT_EQ(d[2]["captions"]["lblSynMean"], "150.5");
}

TEST_F(NoiseBandTest, ASelectionSizeOutsideFourToTwoHundredIsRefused)
{
    // 3 and 201 lie just outside 4..200, 4.5 is not whole, abc is not a number, and the quoted
    // text is empty. Each replay is a fresh session, so exactly one message is expected and Nsel
    // keeps its 100.
    for (const char* text : {"3", "201", "4.5", "abc", "\"\""}) {
        const auto d = replay(kStarted + "check chkRandom 1\ntext txtNrandSel " + text + "\npress cmdSelRand\ndump\n").at(0);
        ASSERT_EQ(d["messages"].size(), 1u) << text;
        EXPECT_EQ(d["messages"][0]["title"], "Kelvara");
        EXPECT_EQ(d["model"]["Nsel"], 100) << text;
    }
}

TEST_F(NoiseBandTest, RandomErrorStartsFromTheNoiseFreeAgesAndRepeatsFromRunToRun)
{
    // The same session calculates twice, first with a 0 % error and then with 5 %, and dumps after
    // each calculation.
    const std::string script = kStarted + "check chkAddErr 1\ntext txtExtrPois 0\npress cmdCalcOne\ndump\n"
                                          "text txtExtrPois 5\npress cmdCalcOne\ndump\n";
    const auto first = replay(script);
    EXPECT_EQ(first[0]["model"]["SelAge"], first[0]["model"]["SyntAge"]);
    EXPECT_NE(first[1]["model"]["SelAge"], first[1]["model"]["SyntAge"]);
    // "Calculate envelope" is offered while a degradation is checked.
    EXPECT_TRUE(first[1]["controls"]["Command2"]["enabled"]);
    // A second, independent replay of the same script must give identical noisy ages, so the
    // random numbers behind the error repeat from one session to the next.
    const auto second = replay(script);
    EXPECT_EQ(first[1]["model"]["SelAge"], second[1]["model"]["SelAge"]);
}

// Arithmetic mean of a JSON array of numbers. An empty array gives 0.0 / 0.0, which is NaN, so
// callers pass non-empty arrays.
double meanOf(const nlohmann::json& ages)
{
    return std::accumulate(ages.begin(), ages.end(), 0.0,
                           [](double sum, const nlohmann::json& age) { return sum + age.get<double>(); })
           / static_cast<double>(ages.size());
}

// The error acts on the drawn grains, not on the youngest ages of the sample; "Calculate" with
// "Add error" checked draws and adds the error at once.
TEST_F(NoiseBandTest, TheErrorKeepsTheDrawnSelection)
{
    // Three dumps: after drawing 20 grains, after adding a 5 % error to them, and after drawing
    // again while the error is still checked.
    const auto d = replay(kStarted + "check chkRandom 1\ntext txtNrandSel 20\npress cmdSelRand\ndump\n"
                                     "check chkAddErr 1\ntext txtExtrPois 5\npress cmdCalcOne\ndump\n"
                                     "press cmdSelRand\ndump\n");
    const auto& drawn = d[0]["model"]["SelAge"];
    const auto& noisy = d[1]["model"]["SelAge"];
    ASSERT_EQ(noisy.size(), 20u);
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_NEAR(noisy[i].get<double>() / drawn[i].get<double>(), 1, 0.3) << "grain " << i + 1;
    EXPECT_NEAR(meanOf(noisy), meanOf(drawn), 0.05 * meanOf(drawn));

    const auto& both = d[2]["model"];
    ASSERT_EQ(both["SelAge"].size(), 20u);
    // The new draw differs from the first, and none of its ages matches a synthetic age exactly,
    // so the error was added to every grain at the moment of drawing.
    EXPECT_NE(both["SelAge"], drawn);
    int unchanged = 0;
    for (const auto& age : both["SelAge"])
        unchanged += std::find(both["SyntAge"].begin(), both["SyntAge"].end(), age) != both["SyntAge"].end();
    EXPECT_EQ(unchanged, 0) << "every drawn grain has its error";
}

// A 40-grain measured sample makes a working set of 40 that describes the whole synthetic sample.
TEST_F(NoiseBandTest, ASmallerWorkingSetIsTheRepresentativeSubset)
{
    // Writes a 40-grain file. The header keeps everything from its first comma onward, with the
    // part before the comma replaced by "40". Up to 43 further lines (3 + 40) of the 300-grain
    // fixture follow.
    std::ifstream source(std::string(KELVARA_FIXTURES) + "/data/grains-300.zir");
    std::ofstream small(m_home / "forty.zir");
    std::string line;
    std::getline(source, line);
    small << "40" << line.substr(line.find(',')) << "\n";
    for (int kept = 0; kept < 3 + 40 && std::getline(source, line); ++kept)
        small << line << "\n";
    small.close();
    // The dialog line supplies the path that the menu's file dialog returns. Dumps are taken
    // before loading, after loading, and after another click on the elevation plot.
    const auto d = replay(kStarted + "dump\ndialog \"" + (m_home / "forty.zir").string()
                          + "\"\nmenu File \"Load CL Data File\"\ndump\nclick pictElev 2892 10\ndump\n");
    const double whole = meanOf(d[0]["model"]["SyntAge"]);
    // Both after loading and after the new synthesis, the working set holds 40 ages whose mean
    // lies within 1 % of the mean of the synthetic sample dumped before loading.
    for (const std::size_t index : {1, 2}) {
        EXPECT_EQ(d[index]["model"]["SelAge"].size(), 40u);
        EXPECT_NEAR(meanOf(d[index]["model"]["SelAge"]), whole, 0.01 * whole);
    }
    EXPECT_EQ(d[2]["captions"]["lblSynN"], "40");
}

// Beyond 200 % the statistics of the working set overflow; the refusal changes nothing.
TEST_F(NoiseBandTest, AnErrorOutsideZeroToTwoHundredPercentIsRefused)
{
    const nlohmann::json refusal{{"title", "Kelvara"}, {"text", "The error must be from 0 to 200 %."},
                                 {"icon", "exclamation"}};
    // -1 lies below 0, 200.5 lies just above 200, and 1e308 lies far above.
    for (const char* text : {"-1", "200.5", "1e308"}) {
        // d[0] follows the typing, d[1] the "Calculate" press, and d[2] the "Calculate envelope"
        // press (Command2).
        const auto d = replay(kStarted + "check chkAddErr 1\ntext txtExtrPois " + text
                              + "\ndump\npress cmdCalcOne\ndump\npress Command2\ndump\n");
        // Both presses must show exactly this one refusal and leave the model and captions as they
        // were in d[0]; no envelope is produced.
        for (const int index : {1, 2}) {
            ASSERT_EQ(d[index]["messages"].size(), 1u) << text;
            EXPECT_EQ(d[index]["messages"][0], refusal) << text;
            EXPECT_EQ(d[index]["model"], d[0]["model"]) << text;
            EXPECT_EQ(d[index]["captions"], d[0]["captions"]) << text;
        }
        EXPECT_TRUE(d[2]["envelope"].is_null()) << text;
    }
    // The limit 200 itself is accepted: no message appears, and the selection now differs from the
    // noise-free ages.
    const auto taken = replay(kStarted + "check chkAddErr 1\ntext txtExtrPois 200\npress cmdCalcOne\ndump\n").at(0);
    EXPECT_TRUE(taken["messages"].empty());
    EXPECT_NE(taken["model"]["SelAge"], taken["model"]["SyntAge"]);
}

}  // namespace
}  // namespace kelvara
