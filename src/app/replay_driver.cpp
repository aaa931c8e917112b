/*
 * Plays a replay script against the form without a toolkit. Each line's first word picks a
 * handler, which checks its arguments, feeds the form or queues answers on the scripted host, and
 * returns a problem text or an empty string. run stops at the first problem, prefixed with its
 * line number, or when the form asks to exit. Events the form declines go into the ignored list
 * instead of failing. dump writes the form state, plus the host's messages, dialogs, questions and
 * beeps since the previous dump, as one JSON line.
 */
#include "app/replay_driver.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "app/json_line.h"
#include "app/power_form.h"
#include "app/replay_dump.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/utf8_text.h"

namespace kelvara {
namespace {

// Strips one pair of surrounding double quotes, so "" gives an empty value; a lone quote or inner
// quotes are kept.
std::string unquote(std::string text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

// Only exclamation is told apart; every other icon is written as none.
const char* iconText(MessageIcon icon)
{
    return icon == MessageIcon::Exclamation ? "exclamation" : "none";
}

const char* dialogKindName(FileDialogKind kind)
{
    switch (kind) {
    case FileDialogKind::Save:
        return "save";
    case FileDialogKind::Folder:
        return "folder";
    case FileDialogKind::Open:
        break;
    }
    // Open, and any value outside the listed cases, come out as open.
    return "open";
}

}  // namespace

ReplaySession::ReplaySession(std::string scriptFolder) : form(workspace, host), m_scriptFolder(std::move(scriptFolder))
{
    form.pictureRenderer = &pictures;
}

std::string ReplaySession::run(const std::vector<ReplayLine>& lines, std::ostream& out)
{
    for (const ReplayLine& line : lines) {
        const std::string problem = runLine(line, out);
        if (!problem.empty())
            return "line " + std::to_string(line.number) + ": " + problem;
        // An exit request ends the script early but counts as success.
        if (form.exitRequested)
            break;
    }
    return {};
}

// Starts the program once, with the program folder and no data file, for scripts that do not begin
// with start.
void ReplaySession::ensureStarted()
{
    if (!m_started) {
        m_started = true;
        form.startUp(programFolder());
    }
}

std::string ReplaySession::runLine(const ReplayLine& line, std::ostream& out)
{
    using Handler = std::string (ReplaySession::*)(const std::vector<std::string>&);
    // The events of a script and their handlers; each gets the words of its line.
    static const std::map<std::string, Handler> handlers{{"start", &ReplaySession::runStart},
        {"dialog", &ReplaySession::runDialog}, {"answer", &ReplaySession::runAnswer},
        {"click", &ReplaySession::runClick},
        {"drag", &ReplaySession::runMove}, {"release", &ReplaySession::runRelease}, {"hover", &ReplaySession::runMove}, {"menu", &ReplaySession::runMenu},
        {"options", &ReplaySession::runOptions}, {"check", &ReplaySession::runCheck},
        {"text", &ReplaySession::runText}, {"press", &ReplaySession::runPress}, {"help", &ReplaySession::runHelp},
        {"power", &ReplaySession::runPower}, {"fit", &ReplaySession::runFit},
        {"catchment", &ReplaySession::runCatchment}, {"dump", &ReplaySession::runDump}};
    const std::vector<std::string>& words = line.words;
    // Assumes every line has at least one word.
    const auto handler = handlers.find(words[0]);
    if (handler == handlers.end())
        return "unknown event " + words[0];
    // Every event but these starts the program first, as a user's first action would.
    if (words[0] != "start" && words[0] != "dialog" && words[0] != "answer")
        ensureStarted();
    // Stored for runDump, which writes to the stream of the current run.
    m_out = &out;
    return (this->*handler->second)(words);
}

std::string ReplaySession::resolve(const std::string& path) const
{
    // Relative paths are taken from the script's folder, not from the working directory.
    return std::filesystem::path(path).is_absolute() ? path : joinPath(m_scriptFolder, path);
}

std::string ReplaySession::runStart(const std::vector<std::string>& words)
{
    const std::size_t arguments = words.size() - 1;
    // Every other started event sets m_started, so start is refused after any event except dialog
    // and answer.
    if (m_started)
        return "start may come only once, before the other events";
    if (arguments > 2)
        return "start takes [APPDIR] [DATAFILE]";
    m_started = true;
    // With one argument the data file is ""; both given paths are resolved.
    form.startUp(arguments >= 1 ? resolve(words[1]) : programFolder(), arguments == 2 ? resolve(words[2]) : "");
    return {};
}

std::string ReplaySession::runDialog(const std::vector<std::string>& words)
{
    if (words.size() != 2)
        return "dialog takes PATH or cancel";
    // Only queued: the host hands it to the next file dialog the form opens, and "cancel" queues
    // an empty path.
    host.queueDialogAnswer(words[1] == "cancel" ? "" : resolve(words[1]));
    return {};
}

// Queues the answer to the next question about unsaved changes (none queued: discard).
std::string ReplaySession::runAnswer(const std::vector<std::string>& words)
{
    static const std::map<std::string, SaveAnswer> answers{
        {"save", SaveAnswer::Save}, {"discard", SaveAnswer::Discard}, {"cancel", SaveAnswer::Cancel}};
    // The contains check guards at(), which would throw on an unknown answer.
    if (words.size() != 2 || !answers.contains(words[1]))
        return "answer takes save, discard or cancel";
    host.queueSaveAnswer(answers.at(words[1]));
    return {};
}

std::string ReplaySession::runClick(const std::vector<std::string>& words)
{
    static const std::set<std::string> targets{"pictElev", "pictProf", "pictDist", "form"};
    const std::size_t arguments = words.size() - 1;
    // Three or four arguments: the target, X, Y and an optional button.
    if (arguments < 3 || arguments > 4 || !targets.contains(words[1]))
        return "click takes pictElev|pictProf|pictDist|form X Y [left|right]";
    const auto x = parseNumber(words[2]);
    const auto y = parseNumber(words[3]);
    const std::string button = arguments == 4 ? words[4] : "left";
    if (!x || !y || (button != "left" && button != "right"))
        return "click takes numbers X Y and the button left or right";
    // Left maps to button 1 and right to 2; a left click on the form itself also fires formClick.
    form.mouseDown(words[1], *x, *y, button == "left" ? 1 : 2);
    if (words[1] == "form" && button == "left")
        form.formClick();
    return {};
}

// A drag is a move with the left button held since the last click on that picture; a hover is a
// move without a button.
std::string ReplaySession::runMove(const std::vector<std::string>& words)
{
    const std::string& event = words[0];
    if (words.size() != 4 || (words[1] != "pictElev" && words[1] != "pictProf"))
        return event + " takes pictElev|pictProf X Y";
    const auto x = parseNumber(words[2]);
    const auto y = parseNumber(words[3]);
    if (!x || !y)
        return event + " takes numbers X Y";
    if (event == "hover")
        form.mouseHover(words[1], *x, *y);
    else if (!form.mouseMove(words[1], *x, *y))
        m_ignored.push_back("drag " + words[1]);
    return {};
}

// The left button let go: the end of a drag.
std::string ReplaySession::runRelease(const std::vector<std::string>& words)
{
    if (words.size() != 1)
        return "release takes nothing";
    form.mouseUp();
    return {};
}

std::string ReplaySession::runMenu(const std::vector<std::string>& words)
{
    if (words.size() < 2)
        return "menu takes the captions of an item";
    const std::vector<std::string> captions(words.begin() + 1, words.end());
    // A menu path the form does not know is logged under its last caption.
    if (!form.chooseMenu(captions))
        m_ignored.push_back("menu " + captions.back());
    return {};
}

std::string ReplaySession::runCheck(const std::vector<std::string>& words)
{
    if (words.size() != 3 || (words[2] != "0" && words[2] != "1"))
        return "check takes chkRandom|chkAddErr 0|1";
    // Names the form does not accept go to the ignored list.
    if (!form.setChecked(words[1], words[2] == "1"))
        m_ignored.push_back(words[1]);
    return {};
}

std::string ReplaySession::runText(const std::vector<std::string>& words)
{
    if (words.size() != 3)
        return "text takes txtNrandSel|txtExtrPois|txtEnvRuns VALUE";
    // The value may be quoted, for example "" to empty the box.
    if (!form.setText(words[1], unquote(words[2])))
        m_ignored.push_back(words[1]);
    return {};
}

std::string ReplaySession::runPress(const std::vector<std::string>& words)
{
    if (words.size() != 2)
        return "press takes a button name";
    if (!form.press(words[1]))
        m_ignored.push_back(words[1]);
    return {};
}

std::string ReplaySession::runHelp(const std::vector<std::string>& words)
{
    // Exactly one digit from 0 to 3, which indexes the four Help captions: "help 2" opens "Online
    // Explanation and Download".
    if (words.size() != 2 || words[1].size() != 1 || words[1][0] < '0' || words[1][0] > '3')
        return "help takes 0|1|2|3";
    static const char* const captions[] = {"Scope of the Program", "Color Key", "Online Explanation and Download",
                                           "Thanks"};
    // The result of chooseMenu is not recorded here.
    form.chooseMenu({"Help", captions[words[1][0] - '0']});
    return {};
}

std::string ReplaySession::runDump(const std::vector<std::string>& words)
{
    if (words.size() > 2 || (words.size() == 2 && words[1] != "surfaces"))
        return "dump takes [surfaces]";
    // The optional surfaces word adds every surface's contents to the line.
    dump(*m_out, words.size() == 2);
    return {};
}

std::string ReplaySession::runOptions(const std::vector<std::string>& words)
{
    if (words.size() < 2 || (words.back() != "ok" && words.back() != "cancel"))
        return "options takes KEY=VALUE ... ok|cancel";
    // Opened only when hidden, so after a refused OK the next options line edits what the dialog
    // still holds.
    if (!form.options.visible())
        form.openOptions();
    OptionsFields& fields = form.options.fields;
    std::map<std::string, std::string*> texts{{"txtMinFT", &fields.txtMinFT}, {"txtMaxFT", &fields.txtMaxFT},
                                              {"txtBarW", &fields.txtBarW}, {"txtMaxElev", &fields.txtMaxElev}};
    std::map<std::string, bool*> checks{{"chkFreqDist", &fields.chkFreqDist}, {"chkHorizLines", &fields.chkHorizLines},
                                     {"chkMeasuredBars", &fields.chkMeasuredBars}};
    // The words between the event name and the final ok or cancel are KEY=VALUE pairs, applied in
    // order.
    for (std::size_t index = 1; index + 1 < words.size(); ++index) {
        const std::size_t equals = words[index].find('=');
        if (equals == std::string::npos)
            return "options takes KEY=VALUE ... ok|cancel";
        const std::string key = words[index].substr(0, equals);
        const std::string value = unquote(words[index].substr(equals + 1));
        // Text keys take any value. Check keys take only 0 or 1, and anything else is reported as
        // an unknown field.
        if (texts.contains(key))
            *texts[key] = value;
        else if (checks.contains(key) && (value == "0" || value == "1"))
            *checks[key] = value == "1";
        else
            return "unknown options field " + words[index];
    }
    // OK runs the form's checks; a refusal shows up as a message and a dialog that is still
    // visible.
    if (words.back() == "ok")
        form.pressOptionsOk();
    else
        form.pressOptionsCancel();
    return {};
}

namespace {

// A replay's lock list "I,..." (node positions from 1, bottom to top) as the dialog's locks; a
// fault for a position outside the nodes.
std::optional<std::string> readLocks(const std::string& key, const std::string& value, std::vector<bool>& locks)
{
    // The list replaces all locks rather than adding to them, so an empty value unlocks every
    // node.
    std::fill(locks.begin(), locks.end(), false);
    for (std::size_t start = 0; start < value.size();) {
        // A missing comma ends the segment at the end of the string.
        const std::size_t comma = std::min(value.find(',', start), value.size());
        const auto position = parseNumber(value.substr(start, comma - start));
        // Positions must be whole and within 1..size. With four nodes, "1,3" locks the first and
        // third, while "5" or "1.5" is a fault.
        if (!position || *position < 1 || *position > static_cast<double>(locks.size()) || *position != std::floor(*position))
            return "fit " + key + " takes node positions from 1 to " + std::to_string(locks.size());
        locks[static_cast<std::size_t>(*position) - 1] = true;
        // After the last segment start passes the size and the loop ends; a trailing comma leaves
        // nothing more to read.
        start = comma + 1;
    }
    return std::nullopt;
}

}  // namespace

std::string ReplaySession::runFit(const std::vector<std::string>& words)
{
    static const char* const usage
        = "fit takes free=profile|elevation|both steps=N chains=C seed=S lock=I,... elock=I,... bedrock=yes|no ok|cancel";
    if (words.size() < 2 || (words.back() != "ok" && words.back() != "cancel"))
        return usage;
    // The form may refuse, and then leaves the dialog hidden.
    if (!form.fitDialog.visible())
        form.openFitDialog();
    // Refused with a message: there is no dialog to fill.
    if (!form.fitDialog.visible())
        return {};
    FitDialogFields& fields = form.fitDialog.fields;
    std::map<std::string, std::string*> texts{
        {"free", &fields.free}, {"steps", &fields.steps}, {"chains", &fields.chains}, {"seed", &fields.seed}};
    const std::map<std::string, std::vector<bool>*> locks{{"lock", &fields.locked}, {"elock", &fields.elevationLocked}};
    for (std::size_t index = 1; index + 1 < words.size(); ++index) {
        const std::size_t equals = words[index].find('=');
        const std::string key = words[index].substr(0, equals);
        // A word without = gives its key an empty value: a text key is emptied, a lock key clears
        // every lock, and bedrock is refused.
        const std::string value = equals == std::string::npos ? std::string() : unquote(words[index].substr(equals + 1));
        if (texts.contains(key))
            *texts[key] = value;
        else if (locks.contains(key)) {
            // A bad lock list stops the line with its own fault text.
            if (auto fault = readLocks(key, value, *locks.at(key)))
                return *fault;
        } else if (key == "bedrock" && (value == "yes" || value == "no"))
            fields.bedrock = value == "yes";
        else
            return usage;
    }
    // OK runs the fit through the form; cancel closes the dialog.
    if (words.back() == "ok")
        form.runFit();
    else
        form.pressFitCancel();
    return {};
}

std::string ReplaySession::runCatchment(const std::vector<std::string>& words)
{
    static const char* const usage = "catchment takes dem= area= outline= outlet= erosion= fertility= bedrock= ok|cancel";
    if (words.size() < 2 || (words.back() != "ok" && words.back() != "cancel"))
        return usage;
    // Refilled on every line, unlike the options and fit dialogs, before the given keys are
    // applied.
    form.catchmentDialog.activate();
    CatchmentDialogFields& fields = form.catchmentDialog.fields;
    // The flag marks fields that hold file paths. These are resolved against the script folder
    // unless empty, while area and outlet are kept as typed.
    const std::map<std::string, std::pair<std::string*, bool>> keys{
        {"dem", {&fields.dem, true}},         {"area", {&fields.area, false}},
        {"outline", {&fields.outline, true}}, {"outlet", {&fields.outlet, false}},
        {"erosion", {&fields.erosion, true}}, {"fertility", {&fields.fertility, true}},
        {"bedrock", {&fields.bedrock, true}}};
    for (std::size_t index = 1; index + 1 < words.size(); ++index) {
        const std::size_t equals = words[index].find('=');
        const auto key = keys.find(words[index].substr(0, equals));
        if (equals == std::string::npos || key == keys.end())
            return usage;
        const std::string value = unquote(words[index].substr(equals + 1));
        const auto [field, isPath] = key->second;
        *field = isPath && !value.empty() ? resolve(value) : value;
    }
    if (words.back() == "ok")
        form.runCatchmentLoad();
    else
        form.pressCatchmentCancel();
    return {};
}

std::string ReplaySession::runPower(const std::vector<std::string>& words)
{
    static const char* const usage = "power takes measured|scenario|calculate|close or runs K";
    // runs takes exactly one value; the other commands take none.
    const bool runs = words.size() == 3 && words[1] == "runs";
    if (words.size() != 2 && !runs)
        return usage;
    PowerForm& power = form.windows.get<PowerForm>();
    // A power event while the window is hidden is logged and has no other effect.
    if (!power.visible()) {
        m_ignored.push_back("power " + words[1]);
        return {};
    }
    // The runs text is stored as given and checked only when calculate builds a request.
    if (runs)
        power.setRunsText(unquote(words[2]));
    else if (words[1] == "measured")
        power.againstMeasured();
    else if (words[1] == "scenario")
        power.againstScenario();
    else if (words[1] == "calculate")
        power.calculate();
    else if (words[1] == "close")
        power.close();
    else
        return usage;
    return {};
}

void ReplaySession::dump(std::ostream& out, bool withSurfaces)
{
    // Windows are refreshed first, so their dumps reflect the latest workspace.
    form.windows.refresh();
    nlohmann::json state = formJson(form);
    nlohmann::json messages = nlohmann::json::array();
    // Each host log is reported only from where the previous dump stopped, and then the marker
    // moves to its end.
    for (std::size_t index = m_messagesDumped; index < host.messages.size(); ++index) {
        const Message& message = host.messages[index];
        messages.push_back({{"title", message.title}, {"text", message.text}, {"icon", iconText(message.icon)}});
    }
    m_messagesDumped = host.messages.size();
    nlohmann::json dialogs = nlohmann::json::array();
    for (std::size_t index = m_dialogsDumped; index < host.dialogs.size(); ++index) {
        const FileDialogRequest& dialog = host.dialogs[index];
        dialogs.push_back(
            {{"kind", dialogKindName(dialog.kind)},
             {"filter", dialog.filter},
             {"filter_index", dialog.filterIndex},
             {"start_folder", displayText(dialog.startFolder)},
             {"suggested_name", dialog.suggestedName}});
    }
    m_dialogsDumped = host.dialogs.size();
    nlohmann::json questions = nlohmann::json::array();
    for (std::size_t index = m_questionsDumped; index < host.questions.size(); ++index)
        questions.push_back({{"title", host.questions[index].title}, {"text", host.questions[index].text}});
    m_questionsDumped = host.questions.size();
    state["questions"] = questions;
    state["messages"] = messages;
    state["dialogs"] = dialogs;
    // Beeps are a count, reported as the increase since the last dump.
    state["beeps"] = host.beeps - m_beepsDumped;
    m_beepsDumped = host.beeps;
    // Opened URLs and ignored events are not reset, so they repeat in every dump.
    state["opened_urls"] = host.openedUrls;
    state["ignored"] = m_ignored;
    if (withSurfaces) {
        nlohmann::json surfaces = nlohmann::json::object();
        // The form supplies the surface names, and each named surface is looked up and serialized.
        for (const std::string& name : form.surfaceNames())
            surfaces[name] = surfaceJson(*form.surface(name));
        state["surfaces"] = surfaces;
    }
    // One JSON object per line.
    out << jsonLine(state) << "\n";
}

}  // namespace kelvara
