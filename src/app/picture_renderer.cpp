#include "app/picture_renderer.h"

#include "plots/svg_writer.h"

namespace kelvara {

std::optional<std::string> SvgPictureRenderer::render(const Figure& figure, PictureFormat format)
{
    requests.push_back({figure.name, format});
    return svgDocument(figure);
}

}  // namespace kelvara
