#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plots/figure.h"

namespace kelvara {

// The picture files that need a toolkit to draw them: PNG (a raster at a sharp resolution) and
// PDF (vectors). SVG the core writes itself (plots/svg_writer.h).
enum class PictureFormat { Png, Pdf };

// Turns a figure's display lists into the bytes of a picture file. The desktop program draws with
// its painter; runs without a toolkit use SvgPictureRenderer.
class PictureRenderer {
public:
    virtual ~PictureRenderer() = default;
    // The file's bytes, or nothing when the picture could not be made.
    [[nodiscard]] virtual std::optional<std::string> render(const Figure& figure, PictureFormat format) = 0;
    // The files of several figures, in their order; one after the other unless a renderer can do better.
    [[nodiscard]] virtual std::vector<std::optional<std::string>> renderAll(std::span<const Figure> figures,
                                                                            PictureFormat format);
};

// A stand-in for runs without a toolkit (the replay driver, tests): every format comes out as
// the figure's SVG document, so that export writes real files with the names and the failures of
// the desktop program. Each request is kept.
class SvgPictureRenderer : public PictureRenderer {
public:
    struct Request {
        std::string figure;
        PictureFormat format;
    };

    [[nodiscard]] std::optional<std::string> render(const Figure& figure, PictureFormat format) override;

    std::vector<Request> requests;
};

}  // namespace kelvara
