#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plots/surface.h"

namespace kelvara {

// The picture files that need a toolkit to draw them: PNG (a raster at a sharp resolution) and
// PDF (vectors). SVG the core writes itself (plots/svg_writer.h).
enum class PictureFormat { Png, Pdf };

// Turns a plot's display list into the bytes of a picture file. The desktop program draws with
// its painter; runs without a toolkit use SvgPictureRenderer.
class PictureRenderer {
public:
    virtual ~PictureRenderer() = default;
    // The file's bytes, or nothing when the picture could not be made.
    [[nodiscard]] virtual std::optional<std::string> render(const Surface& surface, PictureFormat format) = 0;
};

// A stand-in for runs without a toolkit (the replay driver, tests): every format comes out as
// the plot's SVG document, so that export writes real files with the names and the failures of
// the desktop program. Each request is kept.
class SvgPictureRenderer : public PictureRenderer {
public:
    struct Request {
        std::string surface;
        PictureFormat format;
    };

    [[nodiscard]] std::optional<std::string> render(const Surface& surface, PictureFormat format) override;

    std::vector<Request> requests;
};

}  // namespace kelvara
