/*
 * Checks the SVG form of a Surface: the pixel size and twip viewBox, the background fill and
 * title, how lines, boxes, circles and text come out in user units, and writing one file per
 * surface.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "plots/svg_writer.h"
#include "process_scratch.h"

namespace kelvara {
namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(SvgDocument, SizeInPixelsUserUnitsInTwips)
{
    Surface surface("pictTest", 300, 150);
    surface.setBackColor(colors::kLightYellow);
    const std::string svg = svgDocument(surface);
    // 300 × 150 twips at 15 twips per pixel give 20 × 10 pixels.
    EXPECT_TRUE(contains(svg, "width=\"20\" height=\"10\" viewBox=\"0 0 300 150\"")) << svg;
    EXPECT_TRUE(contains(svg, "fill=\"#ffffc0\""));
    EXPECT_TRUE(contains(svg, "<title>pictTest</title>"));
}

TEST(SvgDocument, LinesInTheSurfaceScaleAndPenWidthsInPixels)
{
    Surface surface("pictTest", 300, 150);
    surface.line(10, 20, 30, 40, qbColor(9));
    surface.setScale(150, -150);
    surface.setDrawWidth(2);
    surface.line(0, 0, 300, 150, qbColor(12));
    const std::string svg = svgDocument(surface);
    // Pen widths are pixels times 15 twips: width 1 gives 15 and width 2 gives 30.
    EXPECT_TRUE(contains(svg, "x1=\"10\" y1=\"20\" x2=\"30\" y2=\"40\" stroke=\"#0000ff\" stroke-width=\"15\""))
        << svg;
    // With y counting upwards from the bottom edge, y = 0 lies at the bottom.
    EXPECT_TRUE(contains(svg, "x1=\"0\" y1=\"150\" x2=\"300\" y2=\"0\" stroke=\"#ff0000\" stroke-width=\"30\""))
        << svg;
}

TEST(SvgDocument, BoxesEvenWithoutHeightCirclesAndText)
{
    Surface surface("pictTest", 300, 150);
    // setScale(150, −150) flips y, so a user y becomes 150 − y in the document.
    surface.setScale(150, -150);
    surface.line(0, 0, 100, 0, qbColor(9), LineKind::Box);
    surface.line(100, 0, 200, 75, qbColor(9), LineKind::BoxFilled);
    surface.setDrawWidth(5);
    surface.circle(50, 100, 50, qbColor(9));
    surface.text(150, 75, "a < b & \"c\"", colors::kBlack, 0.5, 0.5, 8);
    const std::string svg = svgDocument(surface);
    // A box with no height still comes out as a closed path.
    EXPECT_TRUE(contains(svg, "<path d=\"M0 150H100V150H0Z\" fill=\"none\"")) << svg;
    EXPECT_TRUE(contains(svg, "<path d=\"M100 150H200V75H100Z\" fill=\"#0000ff\"")) << svg;
    // Circle y 100 becomes 50, and pen width 5 gives a stroke width of 75.
    EXPECT_TRUE(contains(svg, "<circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"#0000ff\" stroke=\"#0000ff\" "
                              "stroke-width=\"75\"/>"))
        << svg;
    // Font size 8 becomes 160 twips (20 per point), and horizontal alignment 0.5 centres the text.
    EXPECT_TRUE(contains(svg, "font-size=\"160\" text-anchor=\"middle\""));
    // The characters <, & and " are written as entities.
    EXPECT_TRUE(contains(svg, ">a &lt; b &amp; &quot;c&quot;</text>")) << svg;
}

TEST(SvgFiles, WritesOneFilePerSurfaceOrNamesTheOneThatFailed)
{
    // A folder in this process's scratch area, emptied before use.
    const auto folder = test_support::freshScratchFolder("svg_files");
    const Surface first("pictOne", 100, 100);
    const Surface second("pictTwo", 100, 100);
    const Surface* const surfaces[] = {&first, &second};
    const auto written = writeSvgFiles(surfaces, folder.string());
    ASSERT_TRUE(written) << written.error().describe();
    ASSERT_EQ(written.value().size(), 2u);
    std::ifstream stream(folder / "pictTwo.svg");
    std::stringstream content;
    content << stream.rdbuf();
    EXPECT_EQ(content.str(), svgDocument(second));

    // The target folder is not created, so writing fails and the error names the first file.
    const auto failed = writeSvgFiles(surfaces, (folder / "missing" / "deeper").string());
    ASSERT_FALSE(failed);
    EXPECT_TRUE(contains(failed.error().describe(), "pictOne.svg: cannot write the file"));
}

}  // namespace
}  // namespace kelvara
