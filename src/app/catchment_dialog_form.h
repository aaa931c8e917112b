#pragma once

#include <string>
#include <variant>

#include "app/catchment_inputs.h"
#include "platform/host.h"

namespace kelvara {

// What the dialog of Catchment ▸ "Load Catchment" shows and edits.
struct CatchmentDialogFields {
    std::string dem;
    // "whole", "outline", "outlet" or "outlet-lonlat".
    std::string area = "whole";
    std::string outline;
    // "X,Y" in the DEM's coordinates, or "LON,LAT".
    std::string outlet;
    std::string erosion;
    std::string fertility;
    std::string bedrock;
};

// The catchment's dialog without a toolkit. Opening keeps what was typed last; OK checks the
// fields and closes on success.
class CatchmentDialogForm {
public:
    void activate() { m_visible = true; }
    // The inputs, or the message that refuses a field (the dialog then stays open).
    [[nodiscard]] std::variant<CatchmentInputs, Message> pressOk();
    void pressCancel() { m_visible = false; }
    [[nodiscard]] bool visible() const { return m_visible; }

    CatchmentDialogFields fields;

private:
    bool m_visible = false;
};

}  // namespace kelvara
