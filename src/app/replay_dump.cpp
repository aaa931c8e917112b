/*
 * Turns the replay session's visible state into JSON for the dumps. surfaceJson walks a surface's
 * draw operations in order and converts each variant alternative into one object, with colours as
 * "#rrggbb" text. formJson gathers the labels, controls, flattened menu tree, model arrays,
 * Options fields, fit dialog, catchment, highlight, help and envelope into one object, then adds
 * each window from the form's window list under its own name. The helpers in the anonymous
 * namespace shape single values for these two functions.
 */
#include "app/replay_dump.h"

#include <cstdio>

#include "app/envelope_json.h"
#include "app/simulation_dump.h"

namespace kelvara {
namespace {

std::string colorText(Rgb color)
{
    char text[8];
    // Only the low 24 bits are printed, so bits above the three colour bytes are dropped; for
    // example 0x01FF8000 gives "#ff8000". The 8-byte buffer holds the '#', six digits and the
    // terminator.
    std::snprintf(text, sizeof text, "#%06x", color & 0xFFFFFFu);
    return text;
}

const char* kindText(LineKind kind)
{
    // Plain lines get an empty kind code; only the two box kinds get a code.
    switch (kind) {
    case LineKind::Plain:
        return "";
    case LineKind::Box:
        return "B";
    case LineKind::BoxFilled:
        return "BF";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

nlohmann::json operationJson(const DrawOp& operation)
{
    // Each alternative is tried in turn; the first match builds the object.
    if (const auto* line = std::get_if<LineOp>(&operation))
        return {{"op", "line"}, {"x1", line->x1}, {"y1", line->y1}, {"x2", line->x2}, {"y2", line->y2},
                {"color", colorText(line->color)}, {"kind", kindText(line->kind)}, {"width", line->width}};
    if (const auto* circle = std::get_if<CircleOp>(&operation))
        return {{"op", "circle"}, {"x", circle->x}, {"y", circle->y}, {"r", circle->radius},
                {"color", colorText(circle->color)}, {"width", circle->width}};
    if (const auto* text = std::get_if<TextOp>(&operation))
        return {{"op", "text"}, {"x", text->x}, {"y", text->y}, {"text", text->text}, {"color", colorText(text->color)}};
    // An image is recorded by its column and row counts and the result of imageChecksum, not by
    // its pixels.
    if (const auto* image = std::get_if<ImageOp>(&operation))
        return {{"op", "image"}, {"x1", image->x1}, {"y1", image->y1}, {"x2", image->x2}, {"y2", image->y2},
                {"columns", image->image->columns}, {"rows", image->image->rows},
                {"crc32", imageChecksum(*image->image)}};
    // Anything that is none of the four kinds above is taken as a ScaleOp; std::get throws
    // std::bad_variant_access if it is not one.
    const auto& scale = std::get<ScaleOp>(operation);
    return {{"op", "scale"}, {"scale_top", scale.scaleTop}, {"scale_height", scale.scaleHeight}};
}

template <class Array>
nlohmann::json elements(const Array& values, int count)
{
    nlohmann::json result = nlohmann::json::array();
    // Index 0 is skipped, and the loop stops at count or at the array's end, whichever comes
    // first. With count 3, a 10-element array gives elements 1, 2 and 3, and a 3-element array
    // gives only 1 and 2.
    for (int index = 1; index <= count && index < static_cast<int>(values.size()); ++index)
        result.push_back(values[static_cast<std::size_t>(index)]);
    return result;
}

nlohmann::json nodesJson(const NodeArray& nodes)
{
    // Only the first two entries of the node array are dumped.
    return nlohmann::json::array({nodes[0], nodes[1]});
}

void addMenus(nlohmann::json& menus, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        // Separators captioned "-" get no entry, but their children are still walked. The
        // recursion flattens submenus into one object keyed by caption, so a later item with the
        // same caption replaces an earlier one.
        if (item.caption != "-")
            menus[item.caption] = {{"checked", item.checked}, {"enabled", item.enabled}};
        addMenus(menus, item.items);
    }
}

// The node ringed under the pointer: {target, node}, or null.
nlohmann::json highlightJson(const std::optional<MainForm::Highlight>& highlight)
{
    if (!highlight)
        return nullptr;
    return {{"target", highlight->target}, {"node", highlight->node}};
}

}  // namespace

nlohmann::json surfaceJson(const Surface& surface)
{
    nlohmann::json operations = nlohmann::json::array();
    for (const DrawOp& operation : surface.operations())
        operations.push_back(operationJson(operation));
    return {{"width", surface.width()}, {"height", surface.height()}, {"operations", operations}};
}

// The loaded catchment's figures and bedrock samples; null without one.
nlohmann::json catchmentJson(const Workspace& workspace)
{
    const LoadedCatchment* loaded = workspace.catchment();
    if (!loaded)
        return nullptr;
    const CatchmentCurve& curve = loaded->catchment.curve;
    nlohmann::json bedrock = nlohmann::json::array();
    // Each sample is written with its elevation, age and ageSe.
    for (const BedrockSample& sample : loaded->bedrock)
        bedrock.push_back({{"elevation", sample.elevation}, {"age", sample.age}, {"age_se", sample.ageSe}});
    return {{"dem", loaded->inputs.dem},   {"area", loaded->inputs.area},       {"cells", curve.cells},
            {"area_km2", curve.areaKm2},   {"elev_mean", curve.elevMean},       {"elev_axis_max", curve.elevAxisMax},
            {"nodes7", curve.nodes7},      {"nodes11", curve.nodes11},          {"bedrock", bedrock}};
}

nlohmann::json formJson(const MainForm& form)
{
    nlohmann::json captions = nlohmann::json::object();
    nlohmann::json controls = nlohmann::json::object();
    // A label fills both a caption and an enabled/visible entry under its name. A control of the
    // same name, written later, replaces that entry.
    for (const auto& [name, label] : form.labels) {
        captions[name] = label.caption;
        controls[name] = {{"enabled", label.enabled}, {"visible", label.visible}};
    }
    for (const auto& [name, control] : form.controls) {
        nlohmann::json state = {{"enabled", control.enabled}, {"visible", control.visible}};
        // Only check boxes carry "checked" and only text boxes carry "text".
        if (control.kind == ControlKind::CheckBox)
            state["checked"] = control.checked;
        if (control.kind == ControlKind::TextBox)
            state["text"] = control.text;
        controls[name] = state;
    }
    nlohmann::json menus = nlohmann::json::object();
    addMenus(menus, form.menus);
    const SynthesisModel& model = form.workspace.model;
    const OptionsFields& fields = form.options.fields;
    // "envelope" is null when the workspace has none, and "catchment" is null without a loaded
    // catchment.
    nlohmann::json state = {
        {"captions", captions},
        {"controls", controls},
        {"menus", menus},
        {"window_height", form.windowHeight},
        {"window_caption", form.windowCaption},
        {"unsaved_changes", form.unsavedChanges()},
        {"model",
         {{"ElevNode", nodesJson(model.ElevNode)}, {"ProfNode", nodesJson(model.ProfNode)},
          {"GrainElev", elements(model.GrainElev, kSyntheticGrains)},
          {"SyntAge", elements(model.SyntAge, kSyntheticGrains)}, {"SelAge", elements(model.SelAge, model.Nsel)},
          {"Nsel", model.Nsel}, {"Ngrain", form.workspace.sample.Ngrain}}},
        {"options",
         {{"visible", form.options.visible()}, {"txtMaxElev", fields.txtMaxElev},
          {"txtMaxFT", fields.txtMaxFT}, {"txtMinFT", fields.txtMinFT}, {"txtBarW", fields.txtBarW},
          {"chkFreqDist", fields.chkFreqDist}, {"chkHorizLines", fields.chkHorizLines},
          {"chkMeasuredBars", fields.chkMeasuredBars}}},
        {"focus", form.options.focus()},
        {"catchment", catchmentJson(form.workspace)},
        {"fit_dialog",
         {{"visible", form.fitDialog.visible()}, {"free", form.fitDialog.fields.free},
          {"locked", form.fitDialog.fields.locked}, {"elevation_locked", form.fitDialog.fields.elevationLocked},
          {"bedrock", form.fitDialog.fields.bedrock}, {"steps", form.fitDialog.fields.steps},
          {"chains", form.fitDialog.fields.chains}, {"seed", form.fitDialog.fields.seed}}},
        {"highlight", highlightJson(form.highlight())},
        {"help", {{"visible", form.help.visible()}, {"text", form.help.text()}}},
        {"envelope", form.workspace.envelope() ? nlohmann::json(envelopeJson(*form.workspace.envelope())) : nlohmann::json(nullptr)},
        {"tracks", trackCountJson(form)},
    };
    // Windows are added after the fixed keys, so a window whose name equals one of them takes its
    // place.
    for (const auto& window : form.windows.all())
        state[window->name()] = window->dump();
    return state;
}

}  // namespace kelvara
