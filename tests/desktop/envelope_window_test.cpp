/*
 * Tests the envelope calculation on the main window. prepare clicks a synthesis onto the elevation
 * plot, adds noise, checks both degradation boxes and types a run count. Then either the Command2
 * button or calculateEnvelopeInBackground runs the calculation. Results are checked in the
 * workspace, in label captions, and by counting exact colours in the plots as the window grabs
 * them.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <chrono>

#include "desktop/envelope_run.h"
#include "plots/envelope_plot.h"
#include "window_fixture.h"

namespace kelvara {
namespace {

using namespace std::chrono_literals;

class EnvelopeWindowTest : public WindowTest {
protected:
    // A synthesis, the band revealed and both degradations checked.
    void prepare(const char* runs)
    {
        clickPlot("pictElev", 2892, 10);
        QTest::mouseClick(&find<QPushButton>("cmdAddNoise"), Qt::LeftButton);
        QTest::mouseClick(&find<QCheckBox>("chkRandom"), Qt::LeftButton);
        QTest::mouseClick(&find<QCheckBox>("chkAddErr"), Qt::LeftButton);
        QLineEdit& field = find<QLineEdit>("txtEnvRuns");
        ASSERT_TRUE(field.isEnabled());
        field.selectAll();
        QTest::keyClicks(&field, runs);
        // Confirms that the typed count reached the form model, not only the widget.
        ASSERT_EQ(form.controls.at("txtEnvRuns").text, runs);
    }

    // Pixels of the colour on a plot as the window shows it.
    int pixelsOf(const char* plotName, Rgb color) const
    {
        // grab renders the plot as it is shown. Rgb packs red in bits 16 to 23, green in 8 to 15
        // and blue in 0 to 7; for example 0x3366CC unpacks to 0x33, 0x66 and 0xCC.
        const QImage image = plot(plotName).grab().toImage();
        const QColor wanted(static_cast<int>(color >> 16), static_cast<int>((color >> 8) & 0xFF),
                            static_cast<int>(color & 0xFF));
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == wanted ? 1 : 0;
        return count;
    }
};

TEST_F(EnvelopeWindowTest, TheButtonShowsBandsCloudAndRanges)
{
    prepare("400");
    QPushButton& button = find<QPushButton>("Command2");
    ASSERT_TRUE(button.isEnabled());
    // There are no band pixels before the run, so the count after it comes from the envelope.
    EXPECT_EQ(pixelsOf("pictDist", envelope_colors::kBand), 0);
    QTest::mouseClick(&button, Qt::LeftButton);

    ASSERT_TRUE(form.workspace.envelope());
    EXPECT_EQ(form.workspace.envelope()->runs, 400);
    EXPECT_TRUE(find<QLabel>("lblEnvMean").text().startsWith(QString::fromUtf8("Mean age 5\xE2\x80\x93" "95 %: ")));
    EXPECT_FALSE(find<QLabel>("lblEnvKurt").text().isEmpty());
    // More than 100 band pixels on the distribution plot and more than 20 cloud pixels on
    // pictRethati show that both were drawn.
    EXPECT_GT(pixelsOf("pictDist", envelope_colors::kBand), 100);
    EXPECT_GT(pixelsOf("pictRethati", envelope_colors::kCloud), 20);

    // A model edit takes it away.
    clickPlot("pictElev", 1500, 1000);
    EXPECT_FALSE(form.workspace.envelope());
    EXPECT_TRUE(find<QLabel>("lblEnvMean").text().isEmpty());
    EXPECT_EQ(pixelsOf("pictDist", envelope_colors::kBand), 0);
}

// The dialog shows at once here, so that Cancel comes long before the runs could end on any
// machine; a press of the button goes through the same run with the dialog after 0.2 s.
TEST_F(EnvelopeWindowTest, CancelLeavesTheWindowAsItWas)
{
    // 100000 runs keep the work going well past the first tick of the timer.
    prepare("100000");
    const auto before = form.surface("pictDist")->operations().size();
    bool dialogShown = false;
    QTimer watch;
    // Ticks every 1 ms and clicks Cancel on any visible progress dialog until the timer is stopped
    // after the call.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible()) {
                dialogShown = true;
                if (auto* cancel = dialog->findChild<QPushButton*>())
                    QTest::mouseClick(cancel, Qt::LeftButton);
            }
    });
    watch.start(1ms);
    // A zero delay shows the dialog at once, and cancelling makes the call return false.
    EXPECT_FALSE(calculateEnvelopeInBackground(form, &*window, 0ms));
    watch.stop();
    EXPECT_TRUE(dialogShown);
    EXPECT_FALSE(form.workspace.envelope());
    EXPECT_TRUE(find<QLabel>("lblEnvMean").text().isEmpty());
    // An unchanged count of drawing operations shows that the cancelled run drew nothing on the
    // distribution plot.
    EXPECT_EQ(form.surface("pictDist")->operations().size(), before);
}

}  // namespace
}  // namespace kelvara
