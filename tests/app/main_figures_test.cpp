// The main window's plots as exported figures: axes that agree with what the plots draw, and a
// legend that lists what is shown and nothing else.
#include <algorithm>
#include <optional>

#include "app/main_figures.h"
#include "platform/paths.h"
#include "replay_fixture.h"

namespace kelvara {
namespace {

class MainFiguresTest : public ReplayTest {
protected:
    std::vector<Figure> figuresAfter(const std::string& events)
    {
        replay("start\n" + events);
        return mainFigures(m_session->form.workspace, m_session->form.plots);
    }
};

const Surface& frameOf(const Figure& figure)
{
    return figure.panels.back().surface;
}

std::vector<std::string> textsOf(const Figure& figure)
{
    std::vector<std::string> texts;
    for (const TextOp& text : frameOf(figure).texts())
        texts.push_back(text.text);
    return texts;
}

bool shows(const Figure& figure, const std::string& text)
{
    const auto texts = textsOf(figure);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The value the figure's vertical axis gives at a height in twips from the figure's top, read
// from two of its tick numbers (right-aligned left of the plot) as a reader of the paper would.
double valueOnVerticalAxis(const Figure& figure, double y)
{
    std::vector<TextOp> numbers;
    for (const TextOp& text : frameOf(figure).texts())
        if (text.alignX == 1)
            numbers.push_back(text);
    EXPECT_GE(numbers.size(), 2u);
    const TextOp& low = numbers.front();
    const TextOp& high = numbers.back();
    const double lowValue = std::stod(low.text);
    const double highValue = std::stod(high.text);
    return lowValue + (y - low.y) / (high.y - low.y) * (highValue - lowValue);
}

TEST_F(MainFiguresTest, NamesTitlesAndAxesFollowTheWindow)
{
    const auto figures = figuresAfter("options txtMinFT=10 txtMaxFT=110 txtMaxElev=4000 ok\nclick pictElev 1500 700\n");
    ASSERT_EQ(figures.size(), 4u);
    EXPECT_EQ(figures[0].name, "elevation");
    EXPECT_EQ(figures[1].name, "profile");
    EXPECT_EQ(figures[2].name, "histogram");
    EXPECT_EQ(figures[3].name, "pearson");
    EXPECT_TRUE(shows(figures[0], "Elevation and sediment yield distributions"));
    EXPECT_TRUE(shows(figures[0], "4000"));
    EXPECT_TRUE(shows(figures[0], "Cumulative frequency [%]"));
    EXPECT_TRUE(shows(figures[1], "Fission-track age [Ma]"));
    EXPECT_TRUE(shows(figures[1], "4000"));
    EXPECT_TRUE(shows(figures[1], "100"));
    EXPECT_FALSE(shows(figures[1], "120"));
    EXPECT_TRUE(shows(figures[2], "Number of grains"));
    // The Pearson diagram has its own numbers: the figure adds its title and legend only.
    EXPECT_TRUE(shows(figures[3], "Distribution types of the Pearson family"));
    EXPECT_TRUE(frameOf(figures[3]).lines().empty());
}

// The tallest bar reaches the count the axis gives at its top.
TEST_F(MainFiguresTest, TheCountAxisAgreesWithTheBars)
{
    for (const char* events : {"click pictElev 1500 700\n", "click pictElev 400 1500\nclick pictProf 2000 700\n",
                               "options chkMeasuredBars=1 ok\nclick pictElev 1500 700\n"}) {
        const auto figures = figuresAfter(events);
        const Figure& histogram = figures[2];
        const FigurePanel& plot = histogram.panels.front();
        double tallest = 0;
        // pictDist counts upwards from its bottom edge.
        for (const LineOp& bar : plot.surface.lines())
            if (bar.kind == LineKind::Box)
                tallest = std::max<double>(tallest, bar.y2);
        const double topInFigure = plot.top + plot.surface.twipsFromTop(tallest);
        EXPECT_NEAR(valueOnVerticalAxis(histogram, topInFigure), m_session->form.plots.histogram.BarMaxCount, 0.01)
            << events;
    }
}

TEST_F(MainFiguresTest, TheLegendListsWhatIsShown)
{
    const auto plain = figuresAfter("click pictElev 1500 700\n");
    EXPECT_TRUE(shows(plain[0], "Sediment yield (model)"));
    EXPECT_TRUE(shows(plain[0], "Hypsometry of the catchment"));
    EXPECT_FALSE(shows(plain[0], "Thin lines: frequency, relative scale"));
    EXPECT_TRUE(shows(plain[2], "Synthetic sample, n = 100"));
    EXPECT_FALSE(shows(plain[2], "Measured sample, scaled to n = 100"));
    EXPECT_FALSE(shows(plain[2], "Envelope, 5–95 %"));
    EXPECT_TRUE(shows(plain[3], "Synthetic sample"));
    EXPECT_TRUE(shows(plain[3], "Measured sample"));
    EXPECT_FALSE(shows(plain[3], "Envelope runs"));

    const auto shown = figuresAfter("options chkMeasuredBars=1 chkFreqDist=1 ok\nclick pictElev 1500 700\n"
                                    "press cmdAddNoise\ncheck chkRandom 1\ntext txtNrandSel 40\npress cmdSelRand\n"
                                    "text txtEnvRuns 20\npress Command2\n");
    EXPECT_TRUE(shows(shown[0], "Thin lines: frequency, relative scale"));
    EXPECT_TRUE(shows(shown[2], "Synthetic sample, n = 40"));
    EXPECT_TRUE(shows(shown[2], "Measured sample, scaled to n = 40"));
    EXPECT_TRUE(shows(shown[2], "Envelope, 5–95 %"));
    EXPECT_TRUE(shows(shown[2], "Envelope, median"));
    EXPECT_TRUE(shows(shown[3], "Envelope runs"));

    // Before the first synthesis there is no synthetic sample to name.
    const auto fresh = figuresAfter("");
    EXPECT_FALSE(shows(fresh[2], "Synthetic sample, n = 100"));
    EXPECT_FALSE(shows(fresh[3], "Synthetic sample"));
}

// The grey bands of the profile mean something only while the elevation curve leaves elevations out.
TEST_F(MainFiguresTest, TheProfileExplainsItsGreyBandsWhenThereAreAny)
{
    const char* const kBands = "Elevations that yield no sediment";
    EXPECT_FALSE(shows(figuresAfter("click pictElev 1500 700\n")[1], kBands));
    // A click in the top band moves the top node of the elevation curve left of the plot's edge.
    EXPECT_TRUE(shows(figuresAfter("click pictElev 2000 20\n")[1], kBands));
}

// The fit's posterior and a catchment's bedrock ages are named only while the profile shows them.
TEST_F(MainFiguresTest, TheProfileNamesTheFitAndTheBedrockAgesItShows)
{
    const char* const kBundle = "Profiles drawn from the fit's posterior";
    const char* const kBedrock = "Bedrock ages ± 1 s.e.";
    const auto plain = figuresAfter("click pictElev 1500 700\n");
    EXPECT_FALSE(shows(plain[1], kBundle));
    EXPECT_FALSE(shows(plain[1], kBedrock));

    EXPECT_TRUE(shows(figuresAfter("click pictElev 1500 700\nfit steps=200 chains=2 seed=7 ok\n")[1], kBundle));

    const std::string share = programFolder();
    const auto withBedrock = figuresAfter("catchment dem=\"" + share + "/demo-catchment-dem.tif\" bedrock=\"" + share
                                          + "/demo-catchment-bedrock.csv\" ok\n");
    EXPECT_TRUE(shows(withBedrock[1], kBedrock));
    EXPECT_FALSE(shows(withBedrock[1], kBundle));
}

}  // namespace
}  // namespace kelvara
