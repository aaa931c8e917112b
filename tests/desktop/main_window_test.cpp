#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "desktop/form_canvas.h"
#include "desktop/twips_mapping.h"
#include "window_fixture.h"

namespace kelvara {
namespace {

constexpr double kWidth = 2892;
constexpr double kHeight = 2172;

bool isBlue(const QColor& color)
{
    return color.blue() > 200 && color.red() < 90 && color.green() < 90;
}

// Whether a blue pixel lies within two pixels of the point (antialiasing spreads thin lines).
bool blueNear(const QImage& image, QPoint point)
{
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (image.rect().contains(point + QPoint(dx, dy)) && isBlue(image.pixelColor(point + QPoint(dx, dy))))
                return true;
    return false;
}

using MainWindowTest = WindowTest;

TEST_F(MainWindowTest, ShowsTheFormsCaptionAndStartState)
{
    // "[*]" is where Qt shows the mark of unsaved changes.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kelvara -- version 1.A[*]"));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_TRUE(find<QLabel>("lblClickHere").isVisible());
    EXPECT_EQ(find<QLabel>("lblClickHere").text(), QStringLiteral("Click here to start"));
    EXPECT_FALSE(find<QLabel>("lblJustAge").isVisible());
    EXPECT_EQ(find<QLabel>("lblFTold").text(), QStringLiteral("200"));
    EXPECT_EQ(find<QLabel>("lblRizsa(15)").text(), QString::fromUtf8("\xC2\xB1 1 s. d. :"));
    EXPECT_FALSE(find<QLabel>("lblRizsa(25)").isEnabled());
    EXPECT_FALSE(find<QCheckBox>("chkRandom").isEnabled());
    EXPECT_EQ(find<QLineEdit>("txtNrandSel").text(), QStringLiteral("20"));
    EXPECT_EQ(find<QPushButton>("cmdCalcOne").text(), QStringLiteral("Calc. one distribution"));
    const QFont font = find<QLabel>("lblRizsa(13)").font();
    EXPECT_TRUE(QFontMetrics(font).inFont(QChar(u'A'))) << "no usable font: texts would be empty boxes";
}

TEST_F(MainWindowTest, ClickOnTheElevationPlotMovesTheNode)
{
    // 7 layers, diagonal curve: a click at half height moves node 6, clamped by node 8 at 0.7 W.
    clickPlot("pictElev", 0.8 * kWidth, 0.5 * kHeight);
    EXPECT_NEAR(form.workspace.model.ElevNode[0][6], 0.7 * kWidth, 1e-6);
    EXPECT_TRUE(form.workspace.model.synthesized);
    EXPECT_FALSE(find<QLabel>("lblClickHere").isVisible());
    EXPECT_TRUE(find<QCheckBox>("chkRandom").isEnabled());
    EXPECT_EQ(find<QLabel>("lblSynN").text(), QStringLiteral("100"));

    // A click in the gap between the bands of nodes 4 and 6 moves none.
    const auto before = form.workspace.model.ElevNode;
    clickPlot("pictElev", 0.1 * kWidth, 0.6 * kHeight);
    EXPECT_EQ(form.workspace.model.ElevNode, before);
}

TEST_F(MainWindowTest, ClickHereToStartPassesTheClickToThePlotBeneath)
{
    const QLabel& clickHere = find<QLabel>("lblClickHere");
    const QPoint centre = clickHere.mapTo(window.operator->(), clickHere.rect().center());
    // Through the window, as the desktop delivers it, so the label's place decides who gets it.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(form.workspace.model.synthesized);
    const QPoint inPlot = plot("pictElev").mapFrom(window.operator->(), centre);
    EXPECT_NEAR(form.workspace.model.ElevNode[0][6], inPlot.x() * kWidth / plot("pictElev").width(), 1e-3);
    EXPECT_FALSE(clickHere.isVisible());
}

TEST_F(MainWindowTest, ClickOnTheProfileShowsThePopUpsAndAClickOnThemHidesThem)
{
    // The bottom node goes to the left edge unclamped: the pop-ups show the click.
    clickPlot("pictProf", 0, 0.98 * kHeight);
    QLabel& age = find<QLabel>("lblJustAge");
    ASSERT_TRUE(age.isVisible());
    EXPECT_EQ(age.text(), QStringLiteral("100 Ma"));
    QTest::mouseClick(&age, Qt::LeftButton);
    EXPECT_FALSE(form.labels.at("lblJustAge").visible);
    EXPECT_FALSE(age.isVisible());
    EXPECT_FALSE(find<QLabel>("lblJustElev").isVisible());
}

TEST_F(MainWindowTest, RenderedPlotHasBluePixelsWhereTheCurveIs)
{
    clickPlot("pictElev", 0.8 * kWidth, 0.5 * kHeight);
    const QImage image = plot("pictElev").grab().toImage();
    const Surface& surface = *form.surface("pictElev");
    // Nodes 6 and 8 now share their x: the curve runs straight up between them.
    const auto& node = form.workspace.model.ElevNode;
    const double x = (node[0][6] + node[0][8]) / 2;
    const double y = surface.twipsFromTop((node[1][6] + node[1][8]) / 2);
    EXPECT_TRUE(blueNear(image, pixelOf("pictElev", x, y)));
    // Far from the curve, at the top left, nothing is blue.
    EXPECT_FALSE(blueNear(image, pixelOf("pictElev", 0.05 * kWidth, 0.15 * kHeight)));
}

TEST_F(MainWindowTest, AddNoiseGrowsTheWindowAtItsScale)
{
    const int heightBefore = window->height();
    const double scale = window->canvas().mapping().scale();
    QPushButton& addNoise = find<QPushButton>("cmdAddNoise");
    QTest::mouseClick(&addNoise, Qt::LeftButton);
    EXPECT_EQ(form.windowHeight, 8270);
    EXPECT_FALSE(addNoise.isVisible());
    EXPECT_NEAR(window->height() - heightBefore, (8270 - 6940) * scale, 1);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(window->canvas().mapping().scale(), scale);
    // The lower band now lies inside the canvas.
    const QWidget& calculate = find<QPushButton>("cmdSelRand");
    EXPECT_LE(calculate.geometry().bottom(), window->canvas().height());
}

TEST_F(MainWindowTest, ControlsSendTheirEventsToTheForm)
{
    clickPlot("pictElev", 0.8 * kWidth, 0.5 * kHeight);
    QTest::mouseClick(&find<QPushButton>("cmdAddNoise"), Qt::LeftButton);
    QCheckBox& random = find<QCheckBox>("chkRandom");
    QTest::mouseClick(&random, Qt::LeftButton, Qt::NoModifier, QPoint(5, random.height() / 2));
    EXPECT_TRUE(form.controls.at("chkRandom").checked);
    QLineEdit& count = find<QLineEdit>("txtNrandSel");
    ASSERT_TRUE(count.isEnabled());
    count.selectAll();
    QTest::keyClicks(&count, "50");
    EXPECT_EQ(form.controls.at("txtNrandSel").text, "50");
    QTest::mouseClick(&find<QPushButton>("cmdSelRand"), Qt::LeftButton);
    EXPECT_EQ(form.workspace.model.Nsel, 50);
    EXPECT_EQ(find<QLabel>("lblSynN").text(), QStringLiteral("50"));

    // A refused count shows the form's message and leaves Nsel as it was.
    count.selectAll();
    QTest::keyClicks(&count, "2");
    QTest::mouseClick(&find<QPushButton>("cmdSelRand"), Qt::LeftButton);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(form.workspace.model.Nsel, 50);
}

TEST_F(MainWindowTest, LabelsShowCarriageReturnsAsLineBreaks)
{
    form.labels.at("lblDATfile").caption = "first\rsecond";
    form.labels.at("lblDATfile").height = 600;
    window->refresh();
    EXPECT_EQ(find<QLabel>("lblDATfile").text(), QStringLiteral("first\nsecond"));
}

TEST_F(MainWindowTest, ResizingKeepsTheDesignProportions)
{
    window->resize(window->width() * 2, window->height());
    QApplication::processEvents();
    const QRect plotArea = plot("pictRethati").geometry();
    EXPECT_NEAR(static_cast<double>(plotArea.width()) / plotArea.height(), 2892.0 / 4801.0, 0.01);
    // The press position still maps to the same twips.
    clickPlot("pictElev", 0.8 * kWidth, 0.5 * kHeight);
    EXPECT_NEAR(form.workspace.model.ElevNode[0][6], 0.7 * kWidth, 1e-6);
}

}  // namespace
}  // namespace kelvara
