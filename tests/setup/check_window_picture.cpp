// check_window_picture PICTURE REFERENCE
// Checks the picture of the window that the run command writes without a display: a PNG of the
// same size as the reference picture of the start-up window, and not blank. Exit 0 when it is,
// 1 with the reason otherwise.
#include <QGuiApplication>
#include <QImage>
#include <iostream>
#include <unordered_map>

namespace {

// A window shows text, frames and curves: many colours, none covering nearly all of it.
bool looksDrawn(const QImage& image)
{
    std::unordered_map<QRgb, long> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    long largest = 0;
    for (const auto& [colour, count] : counts)
        largest = std::max(largest, count);
    const long pixels = static_cast<long>(image.width()) * image.height();
    return counts.size() >= 16 && largest < pixels * 95 / 100;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: check_window_picture PICTURE REFERENCE\n";
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QImage picture(QString::fromLocal8Bit(argv[1]), "PNG");
    const QImage reference(QString::fromLocal8Bit(argv[2]), "PNG");
    if (picture.isNull() || reference.isNull()) {
        std::cerr << "check_window_picture: " << (picture.isNull() ? argv[1] : argv[2]) << " is not a PNG picture\n";
        return 1;
    }
    if (picture.size() != reference.size()) {
        std::cerr << "check_window_picture: " << argv[1] << " is " << picture.width() << " x " << picture.height()
                  << " pixels, the window " << reference.width() << " x " << reference.height() << "\n";
        return 1;
    }
    if (!looksDrawn(picture)) {
        std::cerr << "check_window_picture: " << argv[1] << " is blank\n";
        return 1;
    }
    std::cout << "check_window_picture: " << argv[1] << ": " << picture.width() << " x " << picture.height()
              << " pixels, drawn\n";
    return 0;
}
