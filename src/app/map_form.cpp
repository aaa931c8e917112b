/*
 * Draws the catchment map window. prepareGround caches the averaged DEM grid, its hillshade, its
 * outline and the bedrock sample markers, and rebuilds them only when the workspace hands out a
 * different catchment. update calls prepareGround first, because predictedAges reads the cached
 * grid. It then recomputes each cell's age from the current profile, rounds the colour scale,
 * draws, and writes the status line. dump and figures report only what the last update drew.
 */
#include "app/map_form.h"

#include <algorithm>
#include <cmath>

#include "app/workspace.h"
#include "model/curve_readings.h"
#include "model/layout.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/utf8_text.h"

namespace kelvara {
namespace {

// Turns each segment into one MapLine, one for one and in the same order.
std::vector<MapLine> mapLines(const std::vector<MapSegment>& segments)
{
    std::vector<MapLine> lines;
    lines.reserve(segments.size());
    for (const auto& [from, to] : segments)
        lines.push_back({{from.x, from.y}, {to.x, to.y}});
    return lines;
}

// Each bedrock sample where it lies on the map, labelled with its age.
std::vector<MapSample> mapSamples(const LoadedCatchment& loaded, const MapGrid& grid)
{
    // Samples that fall outside the DEM's grid get no cell and are left off the map. A sample's
    // cell is divided by the averaging factor to land on the coarser grid; for example, cell (30,
    // 12) with factor 3 lands at (10, 4).
    std::vector<MapSample> samples;
    for (const BedrockSample& sample : loaded.bedrock)
        if (const auto cell = loaded.catchment.dem->grid.cellPosition({sample.x, sample.y}))
            samples.push_back({{cell->x / grid.factor, cell->y / grid.factor}, formatMask(sample.age, "0.0")});
    return samples;
}

// The ends of the colour scale: the ages' range, rounded outward to round numbers.
std::pair<double, double> colorScale(const std::vector<float>& ages)
{
    // Both ends start at opposite infinities, so the first age that is not NaN sets both. NaN
    // cells, which lie outside the catchment, are skipped.
    double low = INFINITY, high = -INFINITY;
    for (const float age : ages)
        if (!std::isnan(age)) {
            low = std::min(low, static_cast<double>(age));
            high = std::max(high, static_cast<double>(age));
        }
    // When the list is empty or holds only NaN, low stays above high and the scale falls back to 0
    // to 1.
    if (!(low <= high))
        return {0, 1};
    // The span passed to niceStep is at least 1e-3 and at least 0.1% of |high|. This keeps equal
    // ages from giving a zero span: if all ages are 12, the span passed is 0.012.
    const double step = niceStep(std::max(high - low, std::max(1e-3, std::abs(high) * 1e-3)), 5);
    // Rounds outward to multiples of the step. For example, ages from 3.2 to 7.9 with a step of 1
    // give a scale of 3 to 8.
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;
    // If both ends round to the same multiple, high is moved one step up so the scale never has
    // zero width.
    return {low, high > low ? high : low + step};
}

}  // namespace

// Only a reference to the workspace is kept, so the workspace must outlive the form.
MapForm::MapForm(const Workspace& workspace) : m_workspace(workspace) {}

void MapForm::prepareGround()
{
    const auto& loaded = m_workspace.sharedCatchment();
    // The shared catchment pointers are compared, not their contents. The same pointer keeps the
    // cached ground; a different or cleared one resets everything.
    if (loaded == m_ground.catchment)
        return;
    m_ground = Ground{};
    m_ground.catchment = loaded;
    if (!loaded)
        return;
    const Catchment& catchment = loaded->catchment;
    m_ground.grid = mapGrid(*catchment.dem, catchment.inside, kMapLongestSide);
    m_ground.shade = hillshade(m_ground.grid);
    m_ground.outline = mapLines(outlineSegments(m_ground.grid));
    m_ground.samples = mapSamples(*loaded, m_ground.grid);
}

// Only cells inside the catchment that have an elevation are read, and all of them in one
// readProfileAt call.
std::vector<float> MapForm::predictedAges() const
{
    const MapGrid& grid = m_ground.grid;
    const double maxElevation = val(m_workspace.axes.maxElevation);
    std::vector<std::size_t> cells;
    std::vector<double> levels;
    for (std::size_t cell = 0; cell < grid.elevation.size(); ++cell)
        if (grid.inside[cell] && !std::isnan(grid.elevation[cell])) {
            cells.push_back(cell);
            // As for the catchment's curve, ground below sea level is read at 0.
            levels.push_back(std::max(0.0, static_cast<double>(grid.elevation[cell])) / maxElevation * 100);
        }
    const SynthesisModel& model = m_workspace.model;
    const AgeAxis axis = m_workspace.ageAxis();
    std::vector<CurveReading> readings(levels.size());
    readProfileAt(model.sevenLayers, levels, readings);
    // Every other cell stays NaN, which colorScale and dump both skip.
    std::vector<float> ages(grid.elevation.size(), NAN);
    for (std::size_t k = 0; k < cells.size(); ++k)
        ages[cells[k]] = static_cast<float>(
            axis.young + readings[k].at(model.ProfNode[0]) / layout::pictProf.width * (axis.old - axis.young));
    return ages;
}

void MapForm::update()
{
    prepareGround();
    // The picture starts from scratch on each update, so nothing from an earlier catchment or
    // profile remains.
    m_picture = MapPicture{};
    m_picture.legendTitle = "Bedrock age (Ma)";
    m_picture.emptyText = "No catchment: load one with Catchment > Load Catchment.";
    if (!m_ground.catchment) {
        m_status = "No catchment loaded.";
        drawMapPlot(m_surface, m_picture);
        return;
    }
    const MapGrid& grid = m_ground.grid;
    m_picture.columns = grid.columns;
    m_picture.rows = grid.rows;
    m_picture.shade = m_ground.shade;
    m_picture.value = predictedAges();
    std::tie(m_picture.low, m_picture.high) = colorScale(m_picture.value);
    // The ratio of cell height to width lets cells that are not square be drawn in proportion.
    m_picture.cellAspect = grid.cellHeight / grid.cellWidth;
    m_picture.cellWidthMetres = grid.cellWidth;
    m_picture.outline = m_ground.outline;
    m_picture.samples = m_ground.samples;
    drawMapPlot(m_surface, m_picture);

    const RasterGrid& dem = m_ground.catchment->catchment.dem->grid;
    // Reports the full DEM size rather than the averaged grid's size, and mentions the averaging
    // only when the factor is above 1.
    m_status = displayText(fileNameOf(m_ground.catchment->inputs.dem)) + ": " + std::to_string(dem.columns) + " x "
        + std::to_string(dem.rows) + " cells"
        + (grid.factor > 1 ? ", shown averaged " + std::to_string(grid.factor) + " x " + std::to_string(grid.factor) : "")
        + "; predicted bedrock age on a scale of " + plainText(m_picture.low) + " to " + plainText(m_picture.high) + " Ma";
}

nlohmann::json MapForm::dump() const
{
    std::size_t coloured = 0;
    // Counts the coloured cells as those with an age that is not NaN.
    for (const float value : m_picture.value)
        coloured += std::isnan(value) ? 0 : 1;
    return {{"visible", visible()},
            {"columns", m_picture.columns},
            {"rows", m_picture.rows},
            {"factor", m_ground.grid.factor},
            {"coloured_cells", coloured},
            {"low", m_picture.low},
            {"high", m_picture.high},
            {"outline_segments", m_picture.outline.size()},
            {"samples", m_picture.samples.size()},
            {"lblMapStatus", m_status}};
}

std::vector<Figure> MapForm::figures() const
{
    // Without a catchment there is no map to put in a paper.
    if (!m_ground.catchment)
        return {};
    return {titledFigure(m_surface, "Catchment map: predicted bedrock age")};
}

}  // namespace kelvara
