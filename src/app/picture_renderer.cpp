#include "app/picture_renderer.h"

#include "plots/svg_writer.h"

namespace kelvara {

std::optional<std::string> SvgPictureRenderer::render(const Surface& surface, PictureFormat format)
{
    requests.push_back({surface.name(), format});
    return svgDocument(surface);
}

}  // namespace kelvara
