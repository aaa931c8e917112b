#pragma once

#include "desktop/analysis_view.h"

class QLabel;

namespace kelvara {

class MapForm;
class PlotWidget;

// The window "Catchment Map" over the MapForm: the map and a line on what it shows.
class MapWindow : public AnalysisView {
    Q_OBJECT
public:
    explicit MapWindow(MapForm& map, QWidget* parent = nullptr);

protected:
    void showState() override;

private:
    MapForm& m_map;
    PlotWidget* m_plot;
    QLabel* m_status;
};

}  // namespace kelvara
