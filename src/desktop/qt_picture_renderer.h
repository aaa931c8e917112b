#pragma once

#include "app/picture_renderer.h"

class QImage;

namespace kelvara {

// PNG and PDF files of a figure, painted from its display lists as the window paints them: PNG at
// kPngDotsPerInch, twice the density of the screen reference (7.5 twips per pixel), sharp on
// high-density screens and in documents while all plots still export within a tenth of a second;
// PDF as vectors on a page of the figure's size, for print.
class QtPictureRenderer : public PictureRenderer {
public:
    [[nodiscard]] std::optional<std::string> render(const Figure& figure, PictureFormat format) override;
    // The figures painted on as many threads as the machine has cores (images and PDF pages may
    // be painted off the GUI thread), so that an export of every plot takes a fraction of the time.
    [[nodiscard]] std::vector<std::optional<std::string>> renderAll(std::span<const Figure> figures,
                                                                    PictureFormat format) override;
};

inline constexpr int kPngDotsPerInch = 192;

// The image as the bytes of a PNG file, quickly compressed; nothing when it cannot be encoded.
[[nodiscard]] std::optional<std::string> pngBytes(const QImage& image);

}  // namespace kelvara
