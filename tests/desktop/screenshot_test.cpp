/*
 * Tests saveScreenshot, which replays a script of events, renders a named window to a PNG and
 * returns an empty string on success or an error message otherwise. Each test gets its own
 * QTemporaryDir from the fixture, writes scripts there with writeScript and loads the saved
 * pictures with QImage. countBluePixels counts strongly blue pixels, the colour of the synthetic
 * curves and bars, so a count above zero shows that a synthetic distribution was drawn. The cases
 * cover the main, comparison, map and density windows and the error messages for bad scripts,
 * unknown windows and unwritable paths.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QImage>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "desktop/screenshot.h"

namespace kelvara {
namespace {

// The temporary folder and everything written into it are removed when the fixture is destroyed at
// the end of each test.
class ScreenshotTest : public testing::Test {
protected:
    std::string path(const char* name) const { return m_folder.filePath(QString::fromUtf8(name)).toStdString(); }

    // Every call writes to the same events.replay, so a later script replaces the earlier one; the
    // temporary ofstream is flushed and closed at the end of its statement, before the path is
    // handed on.
    std::string writeScript(const char* text) const
    {
        const std::string script = path("events.replay");
        std::ofstream(script) << text;
        return script;
    }

private:
    QTemporaryDir m_folder;
};

// A pixel counts when blue is above 200 while red and green both stay below 90.
int countBluePixels(const QImage& image)
{
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor color = image.pixelColor(x, y); color.blue() > 200 && color.red() < 90 && color.green() < 90)
                ++blue;
    return blue;
}

TEST_F(ScreenshotTest, RendersTheWindowAfterTheScriptsEvents)
{
    const std::string start = path("start.png");
    // An empty script replays no events, and an empty result means the picture was written.
    ASSERT_EQ(saveScreenshot(start, ""), "");
    const std::string edited = path("edited.png");
    // Each script line is one event: "click" with a plot name and twips coordinates, then "press"
    // with a button name.
    ASSERT_EQ(saveScreenshot(edited, writeScript("click pictElev 2300 1086\npress cmdAddNoise\n")), "");

    const QImage before(QString::fromStdString(start));
    const QImage after(QString::fromStdString(edited));
    ASSERT_FALSE(before.isNull());
    ASSERT_FALSE(after.isNull());
    // The same width on every machine; "Add noise" made the window taller.
    EXPECT_EQ(before.width(), 905);
    EXPECT_EQ(after.width(), before.width());
    EXPECT_GT(after.height(), before.height());
    // Before the first click nothing synthetic is drawn; afterwards the curve and bars are blue.
    EXPECT_EQ(countBluePixels(before), 0);
    EXPECT_GT(countBluePixels(after), 500);
}

TEST_F(ScreenshotTest, RendersTheComparisonWindowOnceTheScriptOpensIt)
{
    const std::string comparison = path("comparison.png");
    // The third argument names the window to render; when the script never opens it, the message
    // names the menu and item that would.
    EXPECT_EQ(saveScreenshot(comparison, writeScript("click pictElev 1500 700\n"), "comparison"),
              "the script does not open the comparison window (menu Analysis \"Compare with Data File\")");
    // The menu item is quoted because its caption contains spaces.
    ASSERT_EQ(saveScreenshot(comparison, writeScript("click pictElev 1500 700\nmenu Analysis \"Compare with Data File\"\n"),
                             "comparison"),
              "");
    const QImage image(QString::fromStdString(comparison));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 840);
    EXPECT_GT(countBluePixels(image), 300);
}

TEST_F(ScreenshotTest, NamesTheMenuThatOpensAWindowOutsideAnalysis)
{
    // The map window is opened from the Catchment menu, and the message names that menu rather
    // than Analysis.
    EXPECT_EQ(saveScreenshot(path("map.png"), writeScript("click pictElev 1500 700\n"), "map"),
              "the script does not open the map window (menu Catchment \"Catchment Map\")");
}

TEST_F(ScreenshotTest, RendersTheDensityWindowWithBothCurves)
{
    const std::string density = path("density.png");
    ASSERT_EQ(saveScreenshot(density, writeScript("click pictElev 1500 700\nmenu Analysis \"Density Plot\"\n"), "density"),
              "");
    const QImage image(QString::fromStdString(density));
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(countBluePixels(image), 100) << "the model's curve";
}

TEST_F(ScreenshotTest, ReportsBadScriptsAndUnwritablePictures)
{
    // An unknown window name is reported before any script is read.
    EXPECT_EQ(saveScreenshot(path("x.png"), "", "histogram"), "there is no window named histogram");
    // Only left or right is accepted as the button; the message starts with the script's path and
    // the line number.
    EXPECT_EQ(saveScreenshot(path("x.png"), writeScript("click pictElev 1 2 middle\n")),
              path("events.replay") + ": line 1: click takes numbers X Y and the button left or right");
    // Only the file name is required in the message for a missing script, not the exact wording.
    EXPECT_NE(saveScreenshot(path("x.png"), path("missing.replay")).find("missing.replay"), std::string::npos);
    EXPECT_EQ(saveScreenshot(path("no/such/folder/x.png"), ""),
              "cannot write the picture " + path("no/such/folder/x.png"));
}

// The picture is saved as every file of the program is: never onto what is not a regular file.
TEST_F(ScreenshotTest, RefusesToSaveOntoADevice)
{
    // A null device of the test's own folder, never the system's.
    const std::string device = path("device.png");
    // Making a device node usually needs privileges, so the test is skipped instead of failing
    // where mknod is refused.
    if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here";
    EXPECT_EQ(saveScreenshot(device, ""), "cannot write the picture " + device);
    // The node is still a character device afterwards, so the picture neither replaced nor wrote
    // through it.
    EXPECT_TRUE(std::filesystem::is_character_file(device));
}

}  // namespace
}  // namespace kelvara
