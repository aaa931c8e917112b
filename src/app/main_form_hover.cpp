// The pointer over the model plots without a pressed button: the node that a click would move
// is ringed, so that the gaps between the "7 layers" bands, where a click moves nothing, show
// before the click.
#include "app/main_form.h"
#include "elevation/elevation_plot.h"
#include "plots/profile_plot.h"

namespace kelvara {
namespace {

// A ring of 6 pixels' radius at the reference density, drawn with a 2 pixel pen.
constexpr double kRingRadius = 90;
constexpr int kRingPen = 2;

bool isModelPlot(const std::string& target)
{
    return target == "pictElev" || target == "pictProf";
}

Surface& modelPlot(PlotSurfaces& surfaces, const std::string& target)
{
    return target == "pictElev" ? surfaces.pictElev : surfaces.pictProf;
}

}  // namespace

std::optional<int> MainForm::mouseHover(const std::string& target, double /*x*/, double y)
{
    eraseRing();
    m_hover.reset();
    if (isModelPlot(target)) {
        m_hover = Hover{target, static_cast<float>(y)};
        ringHoveredNode(target);
    }
    const auto ringed = highlight();
    return ringed ? std::optional<int>(ringed->node) : std::nullopt;
}

void MainForm::mouseLeave()
{
    eraseRing();
    m_hover.reset();
}

std::optional<MainForm::Highlight> MainForm::highlight() const
{
    if (!m_hover)
        return std::nullopt;
    const auto node = nodeUnder(m_hover->target, m_hover->y);
    if (!node)
        return std::nullopt;
    return Highlight{m_hover->target, *node};
}

std::optional<int> MainForm::nodeUnder(const std::string& target, double y) const
{
    if (target == "pictElev")
        return nodeOfClick(elevationBands(workspace.model.sevenLayers), y, plots.surfaces.pictElev.height());
    if (target == "pictProf")
        return nodeOfClick(profileBands(workspace.model.sevenLayers), y, plots.surfaces.pictProf.height());
    return std::nullopt;
}

void MainForm::ringHoveredNode(const std::string& redrawn)
{
    const auto ringed = highlight();
    if (!ringed || ringed->target != redrawn)
        return;
    const bool elevation = redrawn == "pictElev";
    Surface& plot = elevation ? plots.surfaces.pictElev : plots.surfaces.pictProf;
    const NodeArray& nodes = elevation ? workspace.model.ElevNode : workspace.model.ProfNode;
    const auto node = static_cast<std::size_t>(ringed->node);
    const int pen = plot.drawWidth();
    plot.setDrawWidth(kRingPen);
    plot.circle(nodes[0][node], nodes[1][node], kRingRadius, colors::kBlack);
    plot.setDrawWidth(pen);
    m_ring = std::get<CircleOp>(plot.operations().back());
}

void MainForm::eraseRing()
{
    if (m_hover && m_ring)
        modelPlot(plots.surfaces, m_hover->target).eraseLastCircle(*m_ring);
    m_ring.reset();
}

MainPlots MainForm::plotsWithoutRing() const
{
    MainPlots copy = plots;
    if (m_hover && m_ring)
        modelPlot(copy.surfaces, m_hover->target).eraseLastCircle(*m_ring);
    return copy;
}

}  // namespace kelvara
