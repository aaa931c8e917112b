#include "app/picture_renderer.h"

#include "plots/svg_writer.h"

namespace kelvara {

std::vector<std::optional<std::string>> PictureRenderer::renderAll(std::span<const Figure> figures,
                                                                  PictureFormat format)
{
    std::vector<std::optional<std::string>> pictures;
    // One result per figure, so index i answers figure i even when a render gives nothing.
    for (const Figure& figure : figures)
        pictures.push_back(render(figure, format));
    return pictures;
}

std::optional<std::string> SvgPictureRenderer::render(const Figure& figure, PictureFormat format)
{
    // The format is only recorded; the bytes come from svgDocument whatever the format.
    requests.push_back({figure.name, format});
    return svgDocument(figure);
}

}  // namespace kelvara
