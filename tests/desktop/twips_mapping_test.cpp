/*
 * Tests TwipsMapping, which places a design given in twips into a widget with one uniform scale,
 * taken from whichever side of the window is tighter, and centres the design along the other side.
 * Pixel rectangles of neighbouring controls must stay flush at every scale, pixels must map back
 * to the same twips, and the font size must follow the scale without falling below 7 pixels.
 * canvasDesignHeight and the mnemonic helpers withMnemonic and withoutMnemonic are tested here
 * too, the latter through parameterised caption cases.
 */
#include <gtest/gtest.h>

#include "desktop/menu_bar.h"
#include "desktop/twips_mapping.h"

namespace kelvara {
namespace {

TEST(TwipsMapping, ScalesUniformlyAndKeepsTheAspectRatio)
{
    // 1086 / 10860 and 694 / 6940 are both 0.1; the 2892 by 2172 twips rectangle becomes 289 by
    // 217 pixels.
    const TwipsMapping exact(QSize(1086, 694), 10860, 6940);
    EXPECT_DOUBLE_EQ(exact.scale(), 0.1);
    EXPECT_EQ(exact.toPixels({720, 600, 2892, 2172}), QRect(72, 60, 289, 217));

    // A window wider than the design: the height decides, the design is centred.
    const TwipsMapping wide(QSize(3000, 694), 10860, 6940);
    EXPECT_DOUBLE_EQ(wide.scale(), 0.1);
    EXPECT_EQ(wide.toPixels({0, 0, 10860, 6940}), QRect(957, 0, 1086, 694));
    // A window taller than the design: the width decides.
    const TwipsMapping tall(QSize(1086, 3000), 10860, 6940);
    EXPECT_DOUBLE_EQ(tall.scale(), 0.1);
}

TEST(TwipsMapping, NeighboursStayFlushAtAnyScale)
{
    for (int width : {523, 724, 905, 1111, 1357}) {
        const TwipsMapping mapping(QSize(width, width), 10860, 6940);
        // pictProfVert ends where pictProf begins (4200 + 120 = 4320).
        const QRect bar = mapping.toPixels({4200, 600, 120, 2172});
        const QRect plot = mapping.toPixels({4320, 600, 2892, 2172});
        // QRect's right() is inclusive, so right() + 1 equal to left() means neither a gap nor an
        // overlap of one pixel.
        EXPECT_EQ(bar.right() + 1, plot.left()) << "window width " << width;
        EXPECT_EQ(bar.bottom(), plot.bottom()) << "window width " << width;
    }
}

TEST(TwipsMapping, MapsPixelsBackToTwips)
{
    const TwipsMapping mapping(QSize(2000, 694), 10860, 6940);
    // A 2000-pixel window has a 457-pixel margin at scale 0.1, so pixel 457 + 72, 60 maps back to
    // 720, 600 twips.
    const QPointF twips = mapping.toTwips(QPointF(457 + 72, 60));
    EXPECT_NEAR(twips.x(), 720, 1e-9);
    EXPECT_NEAR(twips.y(), 600, 1e-9);
}

TEST(TwipsMapping, FontFollowsTheScaleAndStaysReadable)
{
    EXPECT_GT(TwipsMapping(QSize(2172, 1388), 10860, 6940).fontPixelSize(),
              TwipsMapping(QSize(1086, 694), 10860, 6940).fontPixelSize());
    // Even a tiny window keeps the font at 7 pixels or more.
    EXPECT_GE(TwipsMapping(QSize(100, 60), 10860, 6940).fontPixelSize(), 7);
}

TEST(TwipsMapping, CanvasLeavesOutTheTitleAndMenuBarsOfTheDesignWindow)
{
    // The lowest control of each state, "Add noise" (to 6375) and "Calculate" (to 7575), shows whole.
    EXPECT_GE(canvasDesignHeight(6940), 6375);
    EXPECT_GE(canvasDesignHeight(8270), 7575);
    EXPECT_LT(canvasDesignHeight(6940), 6940);
    // The same amount is taken off both design heights, so the canvas grows by exactly as much as
    // the form.
    EXPECT_DOUBLE_EQ(canvasDesignHeight(8270) - canvasDesignHeight(6940), 8270 - 6940);
}

// One case: the caption, the letters already used, the expected marked text and the used letters
// afterwards.
struct MnemonicCase {
    const char* caption;
    const char* used;
    const char* expected;
    const char* usedAfter;
};

// Lets googletest show each case by its caption and used letters in test names and failure output.
void PrintTo(const MnemonicCase& value, std::ostream* out)
{
    *out << '"' << value.caption << "\" after \"" << value.used << '"';
}

class Mnemonics : public testing::TestWithParam<MnemonicCase> {};

TEST_P(Mnemonics, MarksTheFirstFreeLetterPreferringWordStarts)
{
    // withMnemonic takes used by reference and adds the letter it marks.
    QString used = QString::fromUtf8(GetParam().used);
    const QString text = withMnemonic(QString::fromUtf8(GetParam().caption), used);
    EXPECT_EQ(text, QString::fromUtf8(GetParam().expected));
    EXPECT_EQ(used, QString::fromUtf8(GetParam().usedAfter));
    // Removing the marker must give back the caption unchanged, "&&" included.
    EXPECT_EQ(withoutMnemonic(text), QString::fromUtf8(GetParam().caption));
}

// Word starts come first ("Load &CL" when l is taken); otherwise the first free letter ("E&xit");
// digits count; a literal "&" is doubled; when every letter is used nothing is marked and used is
// unchanged; "-" is left alone.
INSTANTIATE_TEST_SUITE_P(Captions, Mnemonics,
                         testing::Values(MnemonicCase{"File", "", "&File", "f"},
                                         MnemonicCase{"Load CL Data File", "l", "Load &CL Data File", "lc"},
                                         MnemonicCase{"11 layers", "7", "&11 layers", "71"},
                                         MnemonicCase{"Exit", "e", "E&xit", "ex"},
                                         MnemonicCase{"Salt & Pepper", "", "&Salt && Pepper", "s"},
                                         MnemonicCase{"Pepper & Salt", "p", "Pepper && &Salt", "ps"},
                                         MnemonicCase{"A & B", "ab", "A && B", "ab"},
                                         MnemonicCase{"-", "", "-", ""}));

}  // namespace
}  // namespace kelvara
