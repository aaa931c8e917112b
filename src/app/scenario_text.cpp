// The text of a scenario file: written one key per line, read back with every value checked.
#include "app/scenario.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/fit_json.h"
#include "app/json_line.h"
#include "data/sample_file_kind.h"
#include "model/input_limits.h"
#include "model/nodes.h"
#include "platform/numbers.h"
#include "platform/utf8_text.h"

namespace kelvara {
namespace {

using Json = nlohmann::ordered_json;

// Both values are written at the top of every file, and read checks them before any other key: a
// document whose "format" differs is refused as "not a Kelvara scenario", and one whose "version"
// is not 1 as another version.
constexpr const char* kFormat = "Kelvara scenario";
constexpr int kVersion = 1;

// A path is kept as its text under its key ("data_file"). A path whose bytes are not UTF-8 cannot
// be a JSON text: its key then holds the path as displayText shows it, and the same key with
// "_bytes" appended ("data_file_bytes") holds the bytes themselves, "%" and every byte outside
// printable ASCII written as "%XX" (two upper-case hex digits). Reading takes the "_bytes" key
// when there is one. Files with UTF-8 paths are the files they always were.
constexpr const char* kBytesSuffix = "_bytes";

// Escapes '%' and every byte below 0x20 or above 0x7E as '%' followed by the byte's high and low
// nibble in hex, e.g. byte 0xE9 becomes "%E9" and '%' becomes "%25"; other bytes stay as they are.
std::string percentEscaped(const std::string& bytes)
{
    static const char* const digits = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        // The cast to unsigned char makes a byte above 0x7F compare as 128..255 and index digits
        // without going negative.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '%' || byte < 0x20 || byte > 0x7E)
            text += {'%', digits[byte >> 4], digits[byte & 0xF]};
        else
            text += c;
    }
    return text;
}

// Reverses percentEscaped, taking hex digits of either case; gives nullopt when any '%' is not
// followed by two hex digits, so "%41" gives "A" but "%4" or "%G1" is refused.
std::optional<std::string> percentUnescaped(const std::string& text)
{
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string bytes;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '%') {
            bytes += text[at];
            continue;
        }
        // A '%' needs two more characters: in "%4", at + 2 equals the size, so the text is refused
        // instead of being read past its end.
        if (at + 2 >= text.size() || digit(text[at + 1]) < 0 || digit(text[at + 2]) < 0)
            return std::nullopt;
        bytes += static_cast<char>(digit(text[at + 1]) * 16 + digit(text[at + 2]));
        // Steps over the two digits; the loop's ++at then moves past the second one.
        at += 2;
    }
    return bytes;
}

void writePath(Json& root, const std::string& key, const std::string& path)
{
    root[key] = displayText(path);
    // The "_bytes" key is added only when displayText alone could not give the path's bytes back.
    if (!isUtf8(path))
        root[key + kBytesSuffix] = percentEscaped(path);
}

// Checks the values of a parsed document one key at a time; the first fault is the reason given.
class ScenarioReader {
public:
    // Keeps a reference, so the Json must outlive the reader; catchment builds a second reader
    // over a member of this one's document.
    explicit ScenarioReader(const Json& root) : m_root(root) {}

    std::optional<std::string> read(Scenario& scenario);

private:
    // A missing key records a refusal and yields nullptr, so each getter below returns a default
    // and reading goes on; refuse keeps only the first reason.
    const Json* member(const char* key)
    {
        const auto found = m_root.find(key);
        if (found == m_root.end())
            refuse(std::string("the key \"") + key + "\" is missing");
        return found == m_root.end() ? nullptr : &*found;
    }

    // A value that is not a number or is outside low..high is refused and low is returned, so the
    // Scenario always holds an in-range value; read returns the reason before any check relies on
    // it.
    double number(const char* key, double low, double high)
    {
        const Json* value = member(key);
        if (value && value->is_number() && value->get<double>() >= low && value->get<double>() <= high)
            return value->get<double>();
        if (value)
            refuse(std::string(key) + " must be a number from " + plainText(low) + " to " + plainText(high));
        return low;
    }

    // Gives "" for a missing or non-text value, after recording why.
    std::string text(const char* key)
    {
        const Json* value = member(key);
        if (value && value->is_string())
            return value->get<std::string>();
        if (value)
            refuse(std::string(key) + " must be a text");
        return {};
    }

    // A path, from its "_bytes" key when there is one.
    std::string path(const char* key)
    {
        // The plain key is read first even when "_bytes" exists, so it must still be present and
        // be a text.
        std::string result = text(key);
        const std::string bytesKey = key + std::string(kBytesSuffix);
        if (m_root.contains(bytesKey)) {
            // When the "_bytes" value is not a text, text records that fault and gives "", which
            // unescapes to "", so the first reason stays the "must be a text" one.
            const auto bytes = percentUnescaped(text(bytesKey.c_str()));
            if (bytes)
                result = *bytes;
            else
                refuse(bytesKey + " must be a path with %XX escapes");
        }
        // The system would take the name as ending at the NUL and open another file.
        if (result.find('\0') != std::string::npos)
            refuse(std::string(key) + " holds a NUL character");
        return result;
    }

    // Only a JSON true gives true; 1 or "true" is refused and reads as false.
    bool truth(const char* key)
    {
        const Json* value = member(key);
        if (value && !value->is_boolean())
            refuse(std::string(key) + " must be true or false");
        return value && value->is_boolean() && value->get<bool>();
    }

    // The array must have exactly kNodeSlots numbers, each from 0 to twice the picture's width;
    // otherwise x is left untouched and the key is refused.
    void nodes(const char* key, std::array<double, kNodeSlots>& x, double width)
    {
        const Json* value = member(key);
        const auto onPicture = [&](const Json& node) {
            return node.is_number() && node.get<double>() >= 0 && node.get<double>() <= 2 * width;
        };
        if (value && value->is_array() && value->size() == kNodeSlots
            && std::all_of(value->begin(), value->end(), onPicture)) {
            for (std::size_t k = 0; k < kNodeSlots; ++k)
                x[k] = (*value)[k].get<double>();
        } else if (value) {
            refuse(std::string(key) + " must hold the x of 11 nodes, each from 0 to " + plainText(2 * width));
        }
    }

    // x may run to twice the picture's width and y to its height; both are checked as doubles and
    // only then narrowed to float.
    void click(const char* key, float& x, float& y, const Geometry& picture)
    {
        const Json* value = member(key);
        if (value && value->is_array() && value->size() == 2 && (*value)[0].is_number() && (*value)[1].is_number()
            && (*value)[0].get<double>() >= 0 && (*value)[0].get<double>() <= 2 * picture.width
            && (*value)[1].get<double>() >= 0 && (*value)[1].get<double>() <= picture.height) {
            x = (*value)[0].get<float>();
            y = (*value)[1].get<float>();
        } else if (value) {
            refuse(std::string(key) + " must be [x, y] on its picture");
        }
    }

    // The catchment's inputs, each path as the scenario's own paths are kept.
    void catchment(Scenario& scenario)
    {
        // read calls this only when "catchment" is present, so at cannot throw here.
        const Json& nested = m_root.at("catchment");
        if (!nested.is_object()) {
            refuse("catchment must be an object");
            return;
        }
        // The nested reader applies the same rules inside the object, "_bytes" keys included; its
        // first fault comes back prefixed, e.g. "catchment.area must be a text".
        ScenarioReader reader(nested);
        CatchmentInputs inputs;
        inputs.dem = reader.path("dem");
        inputs.area = reader.text("area");
        inputs.outline = reader.path("outline");
        // The outlet only has to be a number; the ±1e300 bounds exclude almost nothing.
        inputs.outlet = GridPoint{reader.number("outlet_x", -1e300, 1e300), reader.number("outlet_y", -1e300, 1e300)};
        inputs.erosion = reader.path("erosion");
        inputs.fertility = reader.path("fertility");
        inputs.bedrock = reader.path("bedrock");
        // The area's value is checked only when everything else passed, so this fault never hides
        // an earlier one.
        if (!reader.m_reason && !isCatchmentArea(inputs.area))
            reader.refuse("area must be whole, outline, outlet or outlet-lonlat");
        if (reader.m_reason)
            refuse("catchment." + *reader.m_reason);
        else
            scenario.catchment = std::move(inputs);
    }

    // Only the first reason is kept, so the message names the first bad key in read's order.
    void refuse(std::string reason)
    {
        if (!m_reason)
            m_reason = std::move(reason);
    }

    const Json& m_root;
    std::optional<std::string> m_reason;
};

std::optional<std::string> ScenarioReader::read(Scenario& scenario)
{
    // The comparison is JSON equality, so a "format" that is not a string fails as well.
    if (!m_root.is_object() || !m_root.contains("format") || m_root.at("format") != kFormat)
        return "not a Kelvara scenario";
    if (!m_root.contains("version") || m_root.at("version") != kVersion)
        return "a scenario of another version than " + std::to_string(kVersion);
    // The range check lets 7..11 through and the next line keeps only the ends: 9 passes the range
    // but is refused. sevenLayers is true for 7.
    const double resolution = number("resolution", 7, 11);
    if (resolution != 7 && resolution != 11)
        refuse("resolution must be 7 or 11");
    scenario.sevenLayers = resolution != 11;
    nodes("ElevNode", scenario.elevNodeX, layout::pictElev.width);
    nodes("ProfNode", scenario.profNodeX, layout::pictProf.width);
    click("ElevClick", scenario.ElevClickX, scenario.ElevClickY, layout::pictElev);
    click("ProfClick", scenario.ProfClickX, scenario.ProfClickY, layout::pictProf);
    scenario.synthesized = truth("synthesized");
    scenario.lblFTyoung = text("lblFTyoung");
    scenario.lblFTold = text("lblFTold");
    scenario.lblMAXelev = text("lblMAXelev");
    // Only a coarse bound here; the check against the age range comes once all values are read.
    scenario.BarWidth = number("BarWidth", 1, 1e9);
    // The cast truncates, e.g. 0.5 becomes 0; the comparison with the stored JSON value further
    // down refuses that.
    scenario.ShowHorizLines = static_cast<int>(number("ShowHorizLines", 0, 1));
    scenario.ShowFreqDist = static_cast<int>(number("ShowFreqDist", 0, 1));
    // Optional: a file without the key keeps the default 0.
    if (m_root.contains("ShowMeasuredBars"))
        scenario.ShowMeasuredBars = static_cast<int>(number("ShowMeasuredBars", 0, 1));
    scenario.elevationFile = path("elevation_file");
    scenario.dataFile = path("data_file");
    scenario.dataKind = text("data_kind");
    // Boxes absent from the file stay out of the map, so reopening leaves those boxes as they are.
    for (const char* box : kScenarioBoxes)
        if (m_root.contains(box))
            scenario.boxes[box] = text(box);
    // The checks below combine several values, so they run only when every single value was read.
    if (m_reason)
        return m_reason;

    // The age range and the bins as the Options dialog keeps them.
    const auto young = parseNumber(scenario.lblFTyoung);
    const auto old = parseNumber(scenario.lblFTold);
    // With young "100" and old "200" this passes; old equal to young, a negative young or an
    // unparsable text fails, and the !(>) form also refuses NaN.
    if (!young || !old || *young < 0 || !(*old > *young) || !withinAgeLimits(*old))
        return "lblFTyoung and lblFTold must be numbers with 0 <= young < old <= " + plainText(kMostAgeMa);
    // For an age range of 100, BarWidth must be above 1 and below 50: 50 is refused since 2 x 50
    // >= 100, and 1 passes number() but is refused here.
    if (!(scenario.BarWidth > 1) || 2 * scenario.BarWidth >= *old - *young)
        return "BarWidth must be above 1 and below half the age range";
    // An empty caption is allowed; a text that does not parse counts as 0 and is refused.
    if (!scenario.lblMAXelev.empty() && !(parseNumber(scenario.lblMAXelev).value_or(0) > 0))
        return "lblMAXelev must be a positive number";
    // The int kept above is compared with the stored JSON: 0.5 was truncated to 0, and 0 differs
    // from 0.5, so it is refused.
    if (scenario.ShowHorizLines != m_root.at("ShowHorizLines") || scenario.ShowFreqDist != m_root.at("ShowFreqDist"))
        return "ShowHorizLines and ShowFreqDist must be 0 or 1";
    // A missing key compares with 0, which is what the field kept.
    if (scenario.ShowMeasuredBars != m_root.value("ShowMeasuredBars", Json(0)))
        return "ShowMeasuredBars must be 0 or 1";
    // data_kind matters only when a data file is named.
    if (!scenario.dataFile.empty() && !isSampleKind(scenario.dataKind))
        return "data_kind must be cl, gra, ftz or ages";
    if (m_root.contains("catchment"))
        catchment(scenario);
    if (m_reason)
        return m_reason;
    // A fit that does not parse rejects the file, but one with a value out of range is only
    // dropped, its reason kept in fitLeftOut, so the scenario still opens.
    if (const auto found = m_root.find("profile_fit"); found != m_root.end()) {
        // The fit is read against the count of nodes in use at the scenario's resolution.
        auto fit = profileFitFromJson(*found, nodesInUse(scenario.sevenLayers).size());
        if (auto* reason = std::get_if<std::string>(&fit))
            return std::move(*reason);
        if (auto fault = keptFitRangeFault(std::get<ProfileFit>(fit)))
            scenario.fitLeftOut = std::move(*fault);
        else
            scenario.fit = std::make_shared<const ProfileFit>(std::move(std::get<ProfileFit>(fit)));
    }
    return std::nullopt;
}

// The line of a byte offset, from 1.
int lineOf(const std::string& text, std::size_t offset)
{
    // The offset is clamped to the text's size, so a parse error reported at the end still gives a
    // line.
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

}  // namespace

std::string scenarioText(const Scenario& scenario)
{
    // ordered_json keeps insertion order, so keys appear in the file in the order they are set
    // here.
    Json root;
    root["format"] = kFormat;
    root["version"] = kVersion;
    root["resolution"] = scenario.sevenLayers ? 7 : 11;
    root["ElevNode"] = scenario.elevNodeX;
    root["ProfNode"] = scenario.profNodeX;
    // Each click becomes an [x, y] array, the form click() reads back.
    root["ElevClick"] = {scenario.ElevClickX, scenario.ElevClickY};
    root["ProfClick"] = {scenario.ProfClickX, scenario.ProfClickY};
    root["synthesized"] = scenario.synthesized;
    root["lblFTyoung"] = scenario.lblFTyoung;
    root["lblFTold"] = scenario.lblFTold;
    root["lblMAXelev"] = scenario.lblMAXelev;
    root["BarWidth"] = scenario.BarWidth;
    root["ShowHorizLines"] = scenario.ShowHorizLines;
    root["ShowFreqDist"] = scenario.ShowFreqDist;
    // Written only when on: a scenario without the red bars stays the file it always was.
    if (scenario.ShowMeasuredBars != 0)
        root["ShowMeasuredBars"] = scenario.ShowMeasuredBars;
    writePath(root, "elevation_file", scenario.elevationFile);
    writePath(root, "data_file", scenario.dataFile);
    root["data_kind"] = scenario.dataKind;
    for (const char* box : kScenarioBoxes)
        if (const auto found = scenario.boxes.find(box); found != scenario.boxes.end())
            root[box] = found->second;
    // Written only with a catchment or a fit, so that files without them stay as they were.
    if (const auto& inputs = scenario.catchment) {
        Json catchment;
        writePath(catchment, "dem", inputs->dem);
        catchment["area"] = inputs->area;
        writePath(catchment, "outline", inputs->outline);
        catchment["outlet_x"] = inputs->outlet.x;
        catchment["outlet_y"] = inputs->outlet.y;
        writePath(catchment, "erosion", inputs->erosion);
        writePath(catchment, "fertility", inputs->fertility);
        writePath(catchment, "bedrock", inputs->bedrock);
        root["catchment"] = catchment;
    }
    if (scenario.fit)
        root["profile_fit"] = profileFitJson(*scenario.fit);
    // Every top-level key goes on its own line as two spaces, the quoted key, ": " and jsonLine of
    // its value, with ",\n" between keys, e.g. "{\n  \"format\": ...,\n  \"version\": 1\n}\n".
    std::string text;
    for (const auto& [key, value] : root.items())
        text += (text.empty() ? "{\n  " : ",\n  ") + jsonLine(Json(key)) + ": " + jsonLine(value);
    return text + "\n}\n";
}

Result<Scenario> parseScenario(const std::string& text, const std::string& path)
{
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& error) {
        // A syntax error gives the line of the byte where parsing failed.
        return LoadError{path, lineOf(text, error.byte), "not a JSON document"};
    } catch (const Json::exception&) {
        // A number such as 1e400, beyond the range of a double.
        return LoadError{path, 0, "a number beyond the range of the program's numbers"};
    }
    Scenario scenario;
    if (const auto reason = ScenarioReader(root).read(scenario))
        return LoadError{path, 0, *reason};
    return scenario;
}

}  // namespace kelvara
