#pragma once

#include <string>
#include <vector>

#include "plots/raster_image.h"
#include "plots/surface.h"

namespace kelvara {

// A place on a map: column and row of the map's cells, from its top left corner.
struct MapPoint {
    double column = 0;
    double row = 0;
};

struct MapSample {
    MapPoint at;
    std::string label;
};

struct MapLine {
    MapPoint from;
    MapPoint to;
};

// A shaded map with one value per cell shown by colour: cell (column, row) at index
// row × columns + column.
struct MapPicture {
    int columns = 0;
    int rows = 0;
    // Light on each cell, 0 to 1; NaN where there is no ground.
    std::vector<float> shade;
    // The coloured value; NaN leaves the cell grey (ground outside what is coloured).
    std::vector<float> value;
    // The values at the two ends of the colour scale.
    double low = 0;
    double high = 1;
    // A cell's height on the ground over its width, and its width in metres (for the scale bar).
    double cellAspect = 1;
    double cellWidthMetres = 1;
    std::vector<MapLine> outline;
    std::vector<MapSample> samples;
    std::string legendTitle;
    // Shown instead of a map when there are no cells.
    std::string emptyText;
};

inline constexpr double kMapPlotWidth = 9000;
inline constexpr double kMapPlotHeight = 7200;

// The colour of a share 0..1 of the colour scale: dark violet through blue and green to yellow,
// growing lighter all the way so that the order reads in grey too.
[[nodiscard]] Rgb rampColor(double share);

// The map's pixels: the value's colour darkened by the shade, grey shade outside, white without ground.
[[nodiscard]] RasterImage shadedImage(const MapPicture& picture);

// The map, as large as the plot allows at its true proportions, framed, with the outline, the
// samples (rings with labels), a scale bar under it and the colour scale with ticks on the right.
void drawMapPlot(Surface& surface, const MapPicture& picture);

}  // namespace kelvara
