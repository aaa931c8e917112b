// File > Export from the desktop program: the PNG, SVG and PDF files open in an image viewer, a
// browser's renderer and a PDF renderer and show the plots; the comparison window follows the form.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <algorithm>

#include "app/comparison_form.h"
#include "desktop/comparison_window.h"
#include "desktop/form_canvas.h"
#include "desktop/qt_picture_renderer.h"
#include "window_fixture.h"

namespace kelvara {
namespace {

// Pixels that are neither white nor the background of the scale bars: what the plot drew.
int drawnPixels(const QImage& image)
{
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor color = image.pixelColor(x, y); color.lightness() < 200)
                ++drawn;
    return drawn;
}

// A figure shows its plot (enough drawn pixels) on a page that stays mostly white: a picture
// covered in black (a clip rectangle drawn instead of used, say) is not a figure.
testing::AssertionResult showsAFigure(const QImage& image, int fewestDrawn)
{
    const int drawn = drawnPixels(image);
    if (drawn > fewestDrawn && drawn < image.width() * image.height() / 2)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << drawn << " of " << image.width() * image.height() << " pixels drawn";
}

class ExportPicturesTest : public WindowTest {
protected:
    ExportPicturesTest()
    {
        form.pictureRenderer = &m_renderer;
        clickPlot("pictElev", 1500, 700);
    }

    // Exports every plot in one format into the scratch folder (kelvara-bench times this).
    void exportPlots(const char* caption)
    {
        host.queueDialogAnswer(m_folder.path().toStdString());
        EXPECT_TRUE(form.chooseMenu({"File", "Export", caption}));
        EXPECT_TRUE(host.messages.empty());
    }

    QString file(const std::string& name, const char* extension) const
    {
        return m_folder.filePath(QString::fromStdString(name) + QLatin1Char('.') + QLatin1String(extension));
    }

    // The figures that show something before any analysis is run.
    std::vector<std::string> drawnFigures() const
    {
        return {"elevation", "profile", "histogram", "pearson", "radial", "cdf", "density"};
    }

    QtPictureRenderer m_renderer;
    QTemporaryDir m_folder;
};

TEST_F(ExportPicturesTest, PngFilesAreSharpAndShowThePlots)
{
    exportPlots("Plots as PNG");
    for (const Figure& figure : form.figures()) {
        const QImage image(file(figure.name, "png"));
        ASSERT_FALSE(image.isNull()) << figure.name;
        EXPECT_EQ(image.width(), std::lround(figure.width * kPngDotsPerInch / 1440.0)) << figure.name;
        EXPECT_EQ(image.height(), std::lround(figure.height * kPngDotsPerInch / 1440.0)) << figure.name;
    }
    for (const std::string& name : drawnFigures())
        EXPECT_TRUE(showsAFigure(QImage(file(name, "png")), 2000)) << name;
}

TEST_F(ExportPicturesTest, SvgFilesParseAndRenderThePlots)
{
    exportPlots("Plots as SVG");
    for (const Figure& figure : form.figures()) {
        QSvgRenderer renderer(file(figure.name, "svg"));
        ASSERT_TRUE(renderer.isValid()) << figure.name;
        EXPECT_NEAR(renderer.viewBoxF().width(), figure.width, 0.01) << figure.name;
    }
    for (const std::string& name : drawnFigures()) {
        QSvgRenderer renderer(file(name, "svg"));
        QImage image(renderer.defaultSize() * 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        EXPECT_TRUE(showsAFigure(image, 1000)) << name;
    }
}

TEST_F(ExportPicturesTest, PdfFilesOpenInAPdfRendererAndShowThePlots)
{
    exportPlots("Plots as PDF");
    const std::vector<Figure> figures = form.figures();
    for (const Figure& figure : figures) {
        QFile pdf(file(figure.name, "pdf"));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << figure.name;
        EXPECT_TRUE(pdf.read(5) == "%PDF-") << figure.name;
    }
    for (const std::string& name : drawnFigures()) {
        const QString prefix = m_folder.filePath(QString::fromStdString(name) + QStringLiteral("-page"));
        QProcess pdftoppm;
        pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                                                   QStringLiteral("-singlefile"), file(name, "pdf"), prefix});
        ASSERT_TRUE(pdftoppm.waitForFinished(20000)) << "pdftoppm (poppler-utils) must be installed";
        ASSERT_EQ(pdftoppm.exitCode(), 0) << pdftoppm.readAllStandardError().toStdString();
        const QImage page(prefix + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull()) << name;
        // The page is the figure's size: twips / 20 points, at 96 dots per 72 points.
        const auto figure = std::find_if(figures.begin(), figures.end(), [&](const Figure& f) { return f.name == name; });
        ASSERT_NE(figure, figures.end()) << name;
        EXPECT_NEAR(page.width(), figure->width / 20 * 96 / 72, 2) << name;
        EXPECT_TRUE(showsAFigure(page, 1000)) << name;
    }
}

using ComparisonWindowTest = WindowTest;

TEST_F(ComparisonWindowTest, ShowsTheFormsCaptionsFollowsClicksAndClosesWithTheMainWindow)
{
    ComparisonWindow& comparison = window->analysisView<ComparisonWindow>();
    EXPECT_FALSE(comparison.isVisible());
    form.chooseMenu({"Analysis", "Compare with Data File"});
    window->refresh();
    ASSERT_TRUE(comparison.isVisible());
    const auto shown = [&](const char* label) {
        return comparison.findChild<QLabel*>(QString::fromUtf8(label))->text().toStdString();
    };
    EXPECT_EQ(shown("lblComparisonStatus"), kNoSyntheticSample);
    EXPECT_EQ(shown("lblCentralAgeCaption"), "Central age:");
    EXPECT_EQ(shown("lblCentralAge"), form.windows.get<ComparisonForm>().caption("lblCentralAge"));

    clickPlot("pictElev", 1500, 700);
    EXPECT_EQ(shown("lblComparisonStatus"), "");
    EXPECT_NE(form.windows.get<ComparisonForm>().caption("lblKolmogorovSmirnov"), "");
    EXPECT_EQ(shown("lblKolmogorovSmirnov"), form.windows.get<ComparisonForm>().caption("lblKolmogorovSmirnov"));
    EXPECT_NE(comparison.findChild<PlotWidget*>(QStringLiteral("radial")), nullptr);
    EXPECT_NE(comparison.findChild<PlotWidget*>(QStringLiteral("cdf")), nullptr);
    // The comparison plots have no place on the main window.
    EXPECT_EQ(window->canvas().findChild<PlotWidget*>(QStringLiteral("radial")), nullptr);

    window->close();
    EXPECT_FALSE(comparison.isVisible());
}

TEST_F(ComparisonWindowTest, ClosingItTellsTheForm)
{
    form.chooseMenu({"Analysis", "Compare with Data File"});
    window->refresh();
    window->analysisView<ComparisonWindow>().close();
    EXPECT_FALSE(form.windows.get<ComparisonForm>().visible());
    form.chooseMenu({"Analysis", "Compare with Data File"});
    window->refresh();
    EXPECT_TRUE(window->analysisView<ComparisonWindow>().isVisible());
}

}  // namespace
}  // namespace kelvara
