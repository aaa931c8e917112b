#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/following_window.h"
#include "catchment/map_grid.h"
#include "plots/map_plot.h"

namespace kelvara {

class Workspace;
struct LoadedCatchment;

// The longer side of the map in cells: the DEM is averaged down to it, which keeps redraws during
// a drag of the profile quick and is finer than the window shows.
inline constexpr int kMapLongestSide = 400;

// The window "Catchment Map": the loaded catchment's DEM as shaded relief, its outline, the bedrock
// samples, and in every cell of the catchment the bedrock age the profile predicts at its
// elevation, on a colour scale with its legend. It follows the profile while open.
class MapForm final : public FollowingWindow {
public:
    explicit MapForm(const Workspace& workspace);

    [[nodiscard]] std::string name() const override { return "map"; }
    [[nodiscard]] std::string menuCaption() const override { return "Catchment Map"; }
    [[nodiscard]] std::vector<const Surface*> surfaces() const override { return {&m_surface}; }
    [[nodiscard]] std::vector<Figure> figures() const override;
    [[nodiscard]] nlohmann::json dump() const override;

    // lblMapStatus: what the map shows, or how to get a catchment.
    [[nodiscard]] const std::string& status() const { return m_status; }
    [[nodiscard]] const Surface& surface() const { return m_surface; }
    // The picture drawn last (the predicted ages per cell, the colour scale's ends).
    [[nodiscard]] const MapPicture& picture() const { return m_picture; }
    // The averaged DEM under it.
    [[nodiscard]] const MapGrid& grid() const { return m_ground.grid; }

private:
    // What stays while only the profile changes: the averaged DEM, its relief, outline and samples.
    struct Ground {
        std::shared_ptr<const LoadedCatchment> catchment;
        MapGrid grid;
        std::vector<float> shade;
        std::vector<MapLine> outline;
        std::vector<MapSample> samples;
    };

    void update() override;
    void prepareGround();
    // The age the profile gives each catchment cell with ground (NaN elsewhere).
    [[nodiscard]] std::vector<float> predictedAges() const;

    const Workspace& m_workspace;
    Ground m_ground;
    MapPicture m_picture;
    std::string m_status;
    Surface m_surface{"map", kMapPlotWidth, kMapPlotHeight};
};

}  // namespace kelvara
