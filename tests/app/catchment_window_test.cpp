// The Catchment menu in the window: loading a DEM with its outline and bedrock ages, its curve as
// the model's, the profile its bedrock ages give, one undo step each, refusals that change nothing,
// and the catchment kept with the scenario.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/map_form.h"
#include "model/layout.h"
#include "model/nodes.h"
#include "platform/paths.h"
#include "replay_fixture.h"

namespace kelvara {
namespace {

const std::string kDem = joinPath(programFolder(), "demo-catchment-dem.tif");
const std::string kOutline = joinPath(programFolder(), "demo-catchment-outline.geojson");
const std::string kBedrock = joinPath(programFolder(), "demo-catchment-bedrock.csv");
// Loads the demo DEM, limits it to the outline and attaches the bedrock ages; ok confirms the
// dialog. It does not make the curve the model's.
const std::string kLoad = "catchment dem=\"" + kDem + "\" area=outline outline=\"" + kOutline + "\" bedrock=\""
    + kBedrock + "\" ok\n";

// The age the demo's bedrock samples were made from.
double demoProfileAge(double metres)
{
    // Linear in elevation: 5 at 800 m, rising 0.012 per metre; e.g. 1800 m gives 5 + 0.012 × 1000
    // = 17.
    return 5 + 0.012 * (metres - 800);
}

class CatchmentWindowTest : public ReplayTest {
protected:
    // std::stod throws on a caption that is not a number, so a non-numeric caption errors the
    // test.
    static double number(const nlohmann::json& caption) { return std::stod(caption.get<std::string>()); }
};

TEST_F(CatchmentWindowTest, LoadingShowsTheCurveAndUsingItPlacesEveryNodeOnIt)
{
    // Five dumps: after a click on the elevation plot, after loading, after using the curve, after
    // one undo and after a second undo.
    const auto dumps = replay("start\nclick pictElev 1500 700\ndump\n" + kLoad + "dump\n"
                              "menu Catchment \"Use as Model Curve\"\ndump\nmenu Edit Undo\ndump\nmenu Edit Undo\ndump\n");
    ASSERT_EQ(dumps.size(), 5u);
    const auto& loaded = dumps[1];
    ASSERT_FALSE(loaded["catchment"].is_null()) << messages(dumps).dump();
    EXPECT_EQ(loaded["captions"]["lblELEVfile"], "demo-catchment-dem.tif");
    // The catchment's own axis maximum must be the number shown on the elevation caption.
    const double axisMax = loaded["catchment"]["elev_axis_max"];
    EXPECT_EQ(number(loaded["captions"]["lblMAXelev"]), axisMax);
    EXPECT_EQ(loaded["catchment"]["bedrock"].size(), 14u);
    // Loading shows the curve; the model's own curve stays until it is used.
    EXPECT_EQ(loaded["model"]["ElevNode"], dumps[0]["model"]["ElevNode"]);

    const auto& used = dumps[2];
    // The catchment gives node percents for both node sets, 7 and 11, and using the curve must
    // place both.
    const auto nodes7 = loaded["catchment"]["nodes7"];
    const auto nodes11 = loaded["catchment"]["nodes11"];
    const auto slots7 = nodesInUse(true);
    const auto slots11 = nodesInUse(false);
    // Each slot's x is its node's percent / 100 × the elevation plot's width, within 0.01 pixel.
    for (std::size_t k = 0; k < slots7.size(); ++k)
        EXPECT_NEAR(used["model"]["ElevNode"][0][slots7[k]].get<double>(),
                    nodes7[k].get<double>() / 100 * layout::pictElev.width, 1e-2) << k;
    for (std::size_t k = 0; k < slots11.size(); ++k)
        EXPECT_NEAR(used["model"]["ElevNode"][0][slots11[k]].get<double>(),
                    nodes11[k].get<double>() / 100 * layout::pictElev.width, 1e-2) << k;
    // Using the curve changes the synthesis as well as the node positions.
    EXPECT_NE(used["model"]["SyntAge"], loaded["model"]["SyntAge"]);

    // Two steps back: before the curve was used, before the catchment was loaded.
    EXPECT_EQ(dumps[3]["model"]["ElevNode"], loaded["model"]["ElevNode"]);
    // After the first undo, the catchment is still loaded; only the second one removes it and
    // restores the file caption.
    EXPECT_FALSE(dumps[3]["catchment"].is_null());
    EXPECT_TRUE(dumps[4]["catchment"].is_null());
    EXPECT_EQ(dumps[4]["captions"]["lblELEVfile"], dumps[0]["captions"]["lblELEVfile"]);
}

TEST_F(CatchmentWindowTest, TheBedrockAgesGiveTheProfileTheyWereMadeFrom)
{
    // The click sets an elevation curve of the user's, not the catchment's; the fit then works
    // from the bedrock ages alone.
    const auto dumps = replay("start\nclick pictElev 1500 700\n" + kLoad + "dump surfaces\n"
                              "menu Catchment \"Fit Profile to Bedrock Ages\"\ndump\n");
    ASSERT_EQ(dumps.size(), 2u);
    // The samples are drawn on the profile plot as rings.
    std::size_t rings = 0;
    // Rings are circle operations in the bedrock colour; one per sample, so 14.
    for (const auto& op : dumps[0]["surfaces"]["pictProf"]["operations"])
        rings += op["op"] == "circle" && op["color"] == "#963c00" ? 1 : 0;
    EXPECT_EQ(rings, 14u);

    const auto& fitted = dumps[1];
    const double young = number(fitted["captions"]["lblFTyoung"]);
    const double old = number(fitted["captions"]["lblFTold"]);
    const double axisMax = number(fitted["captions"]["lblMAXelev"]);
    // The fitted axis must span the demo ages: at most 5 at the young end and at least 30 at the
    // old end.
    EXPECT_LE(young, 5.0);
    EXPECT_GE(old, 30.0);
    // Where samples lie (from about 1000 to 2900 m) the nodes sit on the linear profile.
    for (const int slot : nodesInUse(true)) {
        // A node's level is a percent of the elevation axis: level 50 on a 3000 m axis stands at
        // 1500 m.
        const double metres = nodeLevel(slot) / 100.0 * axisMax;
        // Only nodes between 1100 and 2800 m are checked; nodes outside that range are not
        // compared with the demo profile.
        if (metres < 1100 || metres > 2800)
            continue;
        // The node's x as a share of the profile plot's width, mapped linearly from young to old:
        // with young 5 and old 35, half the width gives 20.
        const double age = young + fitted["model"]["ProfNode"][0][slot].get<double>() / layout::pictProf.width * (old - young);
        EXPECT_NEAR(age, demoProfileAge(metres), 0.5) << metres << " m";
    }
}

TEST_F(CatchmentWindowTest, RefusedAndFailedLoadsChangeNothing)
{
    std::ofstream(m_home / "not-a-raster.tif") << "just text\n";
    // Five refused steps, each followed by a dump: no DEM given, a text file as DEM, an outlet
    // that is not a number, a bedrock file that does not exist, and using a curve with no
    // catchment loaded.
    const auto dumps = replay("start\ndump\ncatchment ok\ndump\n"
                              "catchment dem=\"" + (m_home / "not-a-raster.tif").string() + "\" ok\ndump\n"
                              "catchment dem=\"" + kDem + "\" area=outlet outlet=abc ok\ndump\n"
                              "catchment area=whole bedrock=\"" + (m_home / "missing.csv").string() + "\" ok\ndump\n"
                              "menu Catchment \"Use as Model Curve\"\ndump\n");
    ASSERT_EQ(dumps.size(), 6u);
    // Every dump after the first shows no catchment, the start-up model and caption, undo still
    // disabled and exactly one message.
    for (std::size_t k = 1; k < dumps.size(); ++k) {
        EXPECT_TRUE(dumps[k]["catchment"].is_null()) << k;
        EXPECT_EQ(dumps[k]["model"], dumps[0]["model"]) << k;
        EXPECT_EQ(dumps[k]["captions"]["lblMAXelev"], dumps[0]["captions"]["lblMAXelev"]) << k;
        EXPECT_FALSE(dumps[k]["menus"]["Undo"]["enabled"]) << k;
        EXPECT_EQ(dumps[k]["messages"].size(), 1u) << k;
    }
    // messages collects the dumps' messages in order, so all[k] is the message of dump k + 1.
    const auto all = messages(dumps);
    EXPECT_EQ(all[0]["text"], "Choose the elevation model (DEM) of the catchment.");
    EXPECT_NE(all[1]["text"].get<std::string>().find("not-a-raster.tif"), std::string::npos) << all[1];
    EXPECT_EQ(all[2]["text"], "Give the outlet as X,Y in the DEM's coordinates.");
    EXPECT_NE(all[3]["text"].get<std::string>().find("missing.csv"), std::string::npos) << all[3];
    EXPECT_EQ(all[4]["text"], "Load a catchment first (Catchment > Load Catchment).");
}

TEST_F(CatchmentWindowTest, TheScenarioReopensTheCatchmentFromItsFiles)
{
    const auto saved = m_home / "catchment.json";
    // Saves after the curve is used, so the scenario holds the catchment and the moved curve.
    replay("start\n" + kLoad + "menu Catchment \"Use as Model Curve\"\ndialog \"" + saved.string()
           + "\"\nmenu File \"Save Scenario\"\n");
    // A new session opens the saved file; the catchment must come back from its DEM, outline and
    // bedrock paths.
    const auto dumps = replay("start\ndialog \"" + saved.string() + "\"\nmenu File \"Open Scenario\"\ndump\n");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(dumps[0]["messages"].empty()) << dumps[0]["messages"].dump();
    ASSERT_FALSE(dumps[0]["catchment"].is_null());
    EXPECT_EQ(dumps[0]["catchment"]["dem"], kDem);
    EXPECT_EQ(dumps[0]["catchment"]["area"], "outline");
    EXPECT_EQ(dumps[0]["catchment"]["bedrock"].size(), 14u);
    EXPECT_EQ(dumps[0]["captions"]["lblELEVfile"], "demo-catchment-dem.tif");
    // A scenario just opened counts as saved.
    EXPECT_FALSE(dumps[0]["unsaved_changes"]);

    // A scenario whose DEM has gone is refused, and the window stays as it was.
    std::ifstream in(saved);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Points the scenario at a DEM file that does not exist, leaving everything else as saved.
    text.replace(text.find(kDem), kDem.size(), (m_home / "gone.tif").string());
    std::ofstream(m_home / "gone.json") << text;
    const auto refused = replay("start\ndump\ndialog \"" + (m_home / "gone.json").string()
                                + "\"\nmenu File \"Open Scenario\"\ndump\n");
    ASSERT_EQ(refused[1]["messages"].size(), 1u);
    EXPECT_NE(refused[1]["messages"][0]["text"].get<std::string>().find("gone.tif"), std::string::npos);
    EXPECT_TRUE(refused[1]["catchment"].is_null());
    EXPECT_EQ(refused[1]["model"], refused[0]["model"]);
}

TEST_F(CatchmentWindowTest, TheMapColoursEveryCellWithTheAgeTheProfileGivesItAndFollowsTheProfile)
{
    // Four dumps: before the map opens, the map open with no catchment, after loading and fitting
    // the profile, and after a click on the profile plot.
    const auto dumps = replay("start\nclick pictElev 1500 700\ndump\nmenu Catchment \"Catchment Map\"\ndump surfaces\n"
                              + kLoad + "menu Catchment \"Fit Profile to Bedrock Ages\"\ndump surfaces\n"
                              "click pictProf 1500 1000\ndump surfaces\n");
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(dumps[0]["map"]["visible"], false);
    EXPECT_EQ(dumps[1]["map"]["lblMapStatus"], "No catchment loaded.");
    // With no catchment, the map surface holds a single operation.
    EXPECT_EQ(dumps[1]["surfaces"]["map"]["operations"].size(), 1u);

    // Returns the first image operation of the map surface, or a null JSON value when there is
    // none.
    const auto imageOf = [](const nlohmann::json& dump) {
        for (const auto& op : dump["surfaces"]["map"]["operations"])
            if (op["op"] == "image")
                return op;
        return nlohmann::json();
    };
    const auto& fitted = dumps[2]["map"];
    EXPECT_EQ(fitted["samples"], 14);
    EXPECT_GT(fitted["outline_segments"].get<int>(), 4);
    ASSERT_FALSE(imageOf(dumps[2]).is_null());
    // The image is as wide as the map's grid, one pixel per column.
    EXPECT_EQ(imageOf(dumps[2])["columns"], fitted["columns"]);

    // The profile now follows the bedrock ages, so each cell shows about the age of its elevation.
    replay("start\nclick pictElev 1500 700\nmenu Catchment \"Catchment Map\"\n" + kLoad
           + "menu Catchment \"Fit Profile to Bedrock Ages\"\n");
    const MapForm& map = m_session->form.windows.get<MapForm>();
    const MapGrid& grid = map.grid();
    std::size_t coloured = 0;
    for (std::size_t cell = 0; cell < grid.elevation.size(); ++cell) {
        const float age = map.picture().value[cell];
        // A cell has no age exactly when it lies outside the outline or has no elevation; every
        // other cell gets one.
        EXPECT_EQ(std::isnan(age), !grid.inside[cell] || std::isnan(grid.elevation[cell])) << cell;
        if (std::isnan(age))
            continue;
        ++coloured;
        EXPECT_GE(age, map.picture().low);
        EXPECT_LE(age, map.picture().high);
        // Within the elevation range of the samples, each cell's age lies within 0.5 of the demo
        // profile.
        if (grid.elevation[cell] > 1100 && grid.elevation[cell] < 2800) {
            EXPECT_NEAR(age, demoProfileAge(grid.elevation[cell]), 0.5) << grid.elevation[cell] << " m";
        }
    }
    // The cells counted here must match the dump's count taken at the same state.
    EXPECT_EQ(coloured, fitted["coloured_cells"].get<std::size_t>());

    // A click on the profile changes the colours of the open map, not the relief or the outline.
    EXPECT_NE(imageOf(dumps[3])["crc32"], imageOf(dumps[2])["crc32"]);
    EXPECT_EQ(dumps[3]["map"]["outline_segments"], fitted["outline_segments"]);
}

TEST_F(CatchmentWindowTest, WeightsShowTheAreaHypsometryBesideTheWeightedOne)
{
    // Counts the green line operations on the elevation plot, the colour of the area hypsometry.
    const auto greenLines = [](const nlohmann::json& dump) {
        std::size_t count = 0;
        for (const auto& op : dump["surfaces"]["pictElev"]["operations"])
            count += op["op"] == "line" && op["color"] == "#008000" ? 1 : 0;
        return count;
    };
    // Three dumps: catchment loaded unweighted, reloaded with the DEM itself as erosion weights,
    // and after using the curve.
    const auto dumps = replay("start\n" + kLoad + "dump surfaces\ncatchment dem=\"" + kDem + "\" area=outline outline=\""
                              + kOutline + "\" erosion=\"" + kDem + "\" ok\ndump surfaces\n"
                              "menu Catchment \"Use as Model Curve\"\ndump surfaces\n");
    ASSERT_EQ(dumps.size(), 3u);
    // Without weights there is one hypsometry only, so nothing is drawn in green.
    EXPECT_EQ(greenLines(dumps[0]), 0u);
    // Weighted by elevation, the curve is not the area's: both are drawn, and stay on new axes.
    EXPECT_GT(greenLines(dumps[1]), 10u) << messages(dumps).dump();
    EXPECT_GT(greenLines(dumps[2]), 10u);
}

}  // namespace
}  // namespace kelvara
