#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/result.h"
#include "plots/figure.h"
#include "plots/surface.h"

namespace kelvara {

// A surface as a standalone SVG document. The user units are twips with y from the top edge
// (the surface's vertical scale applied to each operation), the document is as many pixels wide
// and high as the picture at 15 twips per pixel, and pen widths are pixels at that density.
[[nodiscard]] std::string svgDocument(const Surface& surface);

// A figure as a standalone SVG document in the same units, each panel a group moved to its place
// and clipped to its rectangle.
[[nodiscard]] std::string svgDocument(const Figure& figure);

// Writes each surface as "<name>.svg" into an existing folder with writeTextFile
// (platform/text_output.h); gives the paths written, or the first file that could not be written.
[[nodiscard]] Result<std::vector<std::string>> writeSvgFiles(std::span<const Surface* const> surfaces,
                                                             const std::string& folder);

}  // namespace kelvara
