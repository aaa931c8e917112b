/*
 * Checks the catchment dialog's fields when OK is pressed. It returns either the inputs for a load
 * or the first refusal as a message, and hides the dialog only on success.
 */
#include "app/catchment_dialog_form.h"

#include "platform/numbers.h"

namespace kelvara {
namespace {

Message refusal(const std::string& text)
{
    return Message{text, "Load Catchment", MessageIcon::Exclamation};
}

}  // namespace

std::variant<CatchmentInputs, Message> CatchmentDialogForm::pressOk()
{
    if (fields.dem.empty())
        return refusal("Choose the elevation model (DEM) of the catchment.");
    if (!isCatchmentArea(fields.area))
        return refusal("The catchment is the whole raster, an outline or the area above an outlet.");
    // Outline and outlet start empty and are filled below only for the areas that use them, so an
    // outline typed earlier is not carried into a "whole" load.
    CatchmentInputs inputs{fields.dem, fields.area, {}, {}, fields.erosion, fields.fertility, fields.bedrock};
    if (fields.area == "outline") {
        if (fields.outline.empty())
            return refusal("Choose the outline file of the catchment.");
        inputs.outline = fields.outline;
    }
    if (fields.area == "outlet" || fields.area == "outlet-lonlat") {
        // X is the text before the first comma, or the whole text when there is none; without a
        // comma Y is absent, so "12.5" is refused.
        const auto comma = fields.outlet.find(',');
        const auto x = parseNumber(fields.outlet.substr(0, comma));
        const auto y = comma == std::string::npos ? std::nullopt : parseNumber(fields.outlet.substr(comma + 1));
        if (!x || !y)
            return refusal(fields.area == "outlet" ? "Give the outlet as X,Y in the DEM's coordinates."
                                                   : "Give the outlet as longitude,latitude in degrees.");
        inputs.outlet = GridPoint{*x, *y};
    }
    m_visible = false;
    return inputs;
}

}  // namespace kelvara
