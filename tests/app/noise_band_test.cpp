#include <algorithm>

#include "replay_fixture.h"

namespace kelvara {
namespace {

using NoiseBandTest = ReplayTest;

const std::string kStarted = "start\nclick pictElev 2892 10\n";

TEST_F(NoiseBandTest, AddNoiseRevealsTheBandWithoutRecomputing)
{
    const auto d = replay(kStarted + "dump\npress cmdAddNoise\ndump\n");
    EXPECT_EQ(d[1]["window_height"], 8270);
    EXPECT_FALSE(d[1]["controls"]["cmdAddNoise"]["visible"]);
    EXPECT_EQ(d[1]["model"], d[0]["model"]);
}

TEST_F(NoiseBandTest, DisabledControlsIgnoreEvents)
{
    const auto d = replay("start\ncheck chkRandom 1\npress cmdSelRand\ntext txtNrandSel 40\ndump\n").at(0);
    EXPECT_EQ(d["ignored"], nlohmann::json::array({"chkRandom", "cmdSelRand", "txtNrandSel"}));
    EXPECT_FALSE(d["controls"]["chkRandom"]["checked"]);
}

TEST_F(NoiseBandTest, RandomSelectionDrawsFromTheSyntheticAgesAndClearingRestoresThem)
{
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
    for (const auto& age : selected["SelAge"])
        EXPECT_NE(std::find(synthetic.begin(), synthetic.end(), age), synthetic.end());
    EXPECT_EQ(d[1]["captions"]["lblSynN"], "20");

    EXPECT_EQ(d[2]["model"]["Nsel"], 100);
    EXPECT_EQ(d[2]["model"]["SelAge"], d[2]["model"]["SyntAge"]);
    EXPECT_FALSE(d[2]["controls"]["cmdSelRand"]["enabled"]);
    EXPECT_EQ(d[2]["captions"]["lblSynMean"], "150.5");
}

TEST_F(NoiseBandTest, ASelectionSizeOutsideFourToTwoHundredIsRefused)
{
    for (const char* text : {"3", "201", "4.5", "abc", "\"\""}) {
        const auto d = replay(kStarted + "check chkRandom 1\ntext txtNrandSel " + text + "\npress cmdSelRand\ndump\n").at(0);
        ASSERT_EQ(d["messages"].size(), 1u) << text;
        EXPECT_EQ(d["messages"][0]["title"], "Kelvara");
        EXPECT_EQ(d["model"]["Nsel"], 100) << text;
    }
}

TEST_F(NoiseBandTest, RandomErrorStartsFromTheNoiseFreeAgesAndRepeatsFromRunToRun)
{
    const std::string script = kStarted + "check chkAddErr 1\ntext txtExtrPois 0\npress cmdCalcOne\ndump\n"
                                          "text txtExtrPois 5\npress cmdCalcOne\ndump\n";
    const auto first = replay(script);
    EXPECT_EQ(first[0]["model"]["SelAge"], first[0]["model"]["SyntAge"]);
    EXPECT_NE(first[1]["model"]["SelAge"], first[1]["model"]["SyntAge"]);
    // "Calculate envelope" is offered while a degradation is checked.
    EXPECT_TRUE(first[1]["controls"]["Command2"]["enabled"]);
    const auto second = replay(script);
    EXPECT_EQ(first[1]["model"]["SelAge"], second[1]["model"]["SelAge"]);
}

// Beyond 200 % the statistics of the working set overflow; the refusal changes nothing.
TEST_F(NoiseBandTest, AnErrorOutsideZeroToTwoHundredPercentIsRefused)
{
    const nlohmann::json refusal{{"title", "Kelvara"}, {"text", "The error must be from 0 to 200 %."},
                                 {"icon", "exclamation"}};
    for (const char* text : {"-1", "200.5", "1e308"}) {
        const auto d = replay(kStarted + "check chkAddErr 1\ntext txtExtrPois " + text
                              + "\ndump\npress cmdCalcOne\ndump\npress Command2\ndump\n");
        for (const int index : {1, 2}) {
            ASSERT_EQ(d[index]["messages"].size(), 1u) << text;
            EXPECT_EQ(d[index]["messages"][0], refusal) << text;
            EXPECT_EQ(d[index]["model"], d[0]["model"]) << text;
            EXPECT_EQ(d[index]["captions"], d[0]["captions"]) << text;
        }
        EXPECT_TRUE(d[2]["envelope"].is_null()) << text;
    }
    const auto taken = replay(kStarted + "check chkAddErr 1\ntext txtExtrPois 200\npress cmdCalcOne\ndump\n").at(0);
    EXPECT_TRUE(taken["messages"].empty());
    EXPECT_NE(taken["model"]["SelAge"], taken["model"]["SyntAge"]);
}

}  // namespace
}  // namespace kelvara
