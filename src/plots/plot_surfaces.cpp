#include "plots/plot_surfaces.h"

namespace kelvara {
namespace {

constexpr double kVerticalBarWidth = 100;
// The bars run 20 twips past the end of their plot, so the last tick at the edge shows whole.
constexpr double kBarOverhang = 20;

// A surface whose y counts upwards from its bottom edge, |ScaleHeight| units over its height.
void countUpwards(Surface& surface)
{
    surface.setScale(surface.height(), -surface.height());
}

}  // namespace

PlotPlaces loadedPlotPlaces()
{
    using namespace layout;
    PlotPlaces places{pictElev, pictElevHoriBar, pictProf, pictProfVert, pictDist, pictVertBar, pictRethati};
    places.pictElevHoriBar.left = pictElev.left;
    places.pictElevHoriBar.width = pictElev.width + kBarOverhang;
    places.pictProfVert = {pictProf.left - kVerticalBarWidth, pictProf.top, kVerticalBarWidth,
                           pictProf.height + kBarOverhang};
    places.pictVertBar = {pictDist.left - kVerticalBarWidth, pictDist.top, kVerticalBarWidth, pictDist.height};
    return places;
}

PlotSurfaces makePlotSurfaces()
{
    const PlotPlaces places = loadedPlotPlaces();
    PlotSurfaces surfaces{
        Surface("pictElev", places.pictElev),
        Surface("pictElevHoriBar", places.pictElevHoriBar),
        Surface("pictProf", places.pictProf),
        Surface("pictProfVert", places.pictProfVert),
        Surface("pictDist", places.pictDist),
        Surface("pictVertBar", places.pictVertBar),
        Surface("pictRethati", places.pictRethati),
    };
    countUpwards(surfaces.pictDist);
    countUpwards(surfaces.pictVertBar);
    for (Surface* bar : {&surfaces.pictElevHoriBar, &surfaces.pictProfVert, &surfaces.pictVertBar})
        bar->setBackColor(colors::kLightYellow);
    return surfaces;
}

}  // namespace kelvara
