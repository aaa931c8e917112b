#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "plots/figure.h"
#include "plots/surface.h"

namespace kelvara {

// A window of the Analysis menu beside the main window. It shows something computed from the
// workspace and keeps its own state: it follows the workspace while it is open and is only marked
// out of date while it is closed, so that clicks and drags stay cheap.
class AnalysisWindow {
public:
    virtual ~AnalysisWindow() = default;

    // The name views, commands and replay dumps know it by ("comparison", "power").
    [[nodiscard]] virtual std::string name() const = 0;
    // Its item in the Analysis menu.
    [[nodiscard]] virtual std::string menuCaption() const = 0;

    virtual void open() = 0;
    virtual void close() = 0;
    [[nodiscard]] virtual bool visible() const = 0;

    // The synthesis or the measured sample changed.
    virtual void workspaceChanged() {}
    // Brings the pictures and captions up to date for whoever reads them while the window is closed
    // (exports, replay dumps).
    virtual void refresh() {}

    // Its plots, for the replay dumps, in a fixed order.
    [[nodiscard]] virtual std::vector<const Surface*> surfaces() const = 0;
    // Its plots as figures for File ▸ Export, in the same order.
    [[nodiscard]] virtual std::vector<Figure> figures() const = 0;
    // Its state in a replay dump.
    [[nodiscard]] virtual nlohmann::json dump() const = 0;
};

}  // namespace kelvara
