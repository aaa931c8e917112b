#pragma once

#include "app/picture_renderer.h"

namespace kelvara {

// PNG and PDF files of a plot, painted from its display list as the window paints it: PNG at
// kPngDotsPerInch (sharp enough to print), PDF as vectors on a page of the plot's size.
class QtPictureRenderer : public PictureRenderer {
public:
    [[nodiscard]] std::optional<std::string> render(const Surface& surface, PictureFormat format) override;
};

inline constexpr int kPngDotsPerInch = 300;

}  // namespace kelvara
