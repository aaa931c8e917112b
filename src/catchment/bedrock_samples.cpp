#include "catchment/bedrock_samples.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <sstream>

#include "catchment/gdal_support.h"
#include "catchment/grid_sampling.h"
#include "platform/age_limits.h"
#include "platform/numbers.h"
#include "platform/text_file.h"
#include "platform/utf8_text.h"

namespace kelvara {
namespace {

// Elevations a rock on Earth may have been sampled at, in metres.
constexpr double kLowestElevation = -11000;
constexpr double kHighestElevation = 9000;

// The fields of a line split at commas, without surrounding blanks and double quotes.
std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ','))
        fields.push_back(field);
    if (!line.empty() && line.back() == ',')
        fields.emplace_back();
    for (std::string& text : fields) {
        const auto first = text.find_first_not_of(" \t\r\"");
        const auto last = text.find_last_not_of(" \t\r\"");
        text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    }
    return fields;
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Where each named column is in the header.
struct Columns {
    std::map<std::string, std::size_t> index;
    std::size_t count = 0;
    bool lonLat = false;

    [[nodiscard]] std::optional<std::size_t> of(const std::string& name) const
    {
        const auto found = index.find(name);
        return found == index.end() ? std::nullopt : std::optional(found->second);
    }
};

Result<Columns> columnsOf(const std::string& header, const std::string& path)
{
    Columns columns;
    const auto names = fieldsOf(header);
    columns.count = names.size();
    for (std::size_t i = 0; i < names.size(); ++i)
        columns.index.emplace(lowered(names[i]), i);
    const bool xy = columns.of("x") && columns.of("y");
    columns.lonLat = !xy && columns.of("lon") && columns.of("lat");
    if (!xy && !columns.lonLat)
        return LoadError{path, 1, "the header names neither columns x and y (the DEM's coordinates) nor lon and lat"};
    for (const char* name : {"age", "age_se"})
        if (!columns.of(name))
            return LoadError{path, 1, std::string("the header names no column ") + name};
    return columns;
}

// The elevation of a point off the DEM; nothing outside it or on NODATA.
std::optional<double> demElevation(const Dem& dem, GridPoint point)
{
    const auto position = dem.grid.cellPosition(point);
    if (!position)
        return std::nullopt;
    float elevation = bilinearAt(dem.elevation, dem.grid, *position);
    if (std::isnan(elevation))
        elevation = cellValueAt(dem.elevation, dem.grid, *position);
    if (std::isnan(elevation))
        return std::nullopt;
    return elevation;
}

class SampleRow {
public:
    SampleRow(std::vector<std::string> fields, const Columns& columns, std::string path, int line)
        : m_fields(std::move(fields)), m_columns(columns), m_path(std::move(path)), m_line(line)
    {
    }

    // The number in the named column; nothing for an empty field or a missing column.
    Result<std::optional<double>> number(const std::string& name) const
    {
        const auto column = m_columns.of(name);
        if (!column || m_fields[*column].empty())
            return std::optional<double>();
        const auto number = parseNumber(m_fields[*column]);
        if (!number || !std::isfinite(*number))
            return LoadError{m_path, m_line, name + " is not a number: \"" + m_fields[*column] + "\""};
        return std::optional<double>(*number);
    }

    Result<double> required(const std::string& name) const
    {
        auto value = number(name);
        if (!value)
            return value.error();
        if (!value.value())
            return LoadError{m_path, m_line, name + " is empty"};
        return *value.value();
    }

    Result<BedrockSample> sample(const Dem& dem) const
    {
        const auto first = required(m_columns.lonLat ? "lon" : "x");
        const auto second = required(m_columns.lonLat ? "lat" : "y");
        const auto age = required("age");
        const auto ageSe = required("age_se");
        const auto elevation = number("elevation");
        for (const auto* value : {&first, &second, &age, &ageSe})
            if (!*value)
                return value->error();
        if (!elevation)
            return elevation.error();
        if (age.value() < 0 || age.value() > kMostAgeMa)
            return LoadError{m_path, m_line, "age must be from 0 to " + plainText(kMostAgeMa) + " Ma"};
        if (ageSe.value() <= 0 || ageSe.value() > kMostAgeMa)
            return LoadError{m_path, m_line, "age_se must be above 0 and at most " + plainText(kMostAgeMa) + " Ma"};
        if (elevation.value() && (*elevation.value() < kLowestElevation || *elevation.value() > kHighestElevation))
            return LoadError{m_path, m_line, "elevation must be from " + plainText(kLowestElevation) + " to "
                                                 + plainText(kHighestElevation) + " m"};
        GridPoint point{first.value(), second.value()};
        if (m_columns.lonLat) {
            const auto projected = gdal::fromLonLat(point, dem.grid);
            if (!projected)
                return LoadError{m_path, m_line, "longitude and latitude cannot be transformed to the DEM's coordinate system"};
            point = *projected;
        }
        const auto height = elevation.value() ? elevation.value() : demElevation(dem, point);
        if (!height)
            return LoadError{m_path, m_line, "no elevation is given and the sample lies outside the DEM or on its NODATA area"};
        return BedrockSample{point.x, point.y, *height, age.value(), ageSe.value()};
    }

private:
    std::vector<std::string> m_fields;
    const Columns& m_columns;
    std::string m_path;
    int m_line;
};

}  // namespace

Result<std::vector<BedrockSample>> readBedrockSamples(const std::string& path, const Dem& dem)
{
    auto text = readTextFile(path);
    if (!text)
        return text.error();
    std::string& content = text.value();
    if (!isUtf8(content))
        return LoadError{path, 0, "the file is not UTF-8 text"};
    if (content.starts_with("\xEF\xBB\xBF"))
        content.erase(0, 3);
    std::istringstream lines(content);
    std::string line;
    if (!std::getline(lines, line) || fieldsOf(line).empty())
        return LoadError{path, 0, "the file is empty: a header line naming the columns is needed"};
    const auto columns = columnsOf(line, path);
    if (!columns)
        return columns.error();
    std::vector<BedrockSample> samples;
    for (int number = 2; std::getline(lines, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        auto fields = fieldsOf(line);
        if (fields.size() != columns.value().count)
            return LoadError{path, number, std::to_string(fields.size()) + " fields where the header names "
                                               + std::to_string(columns.value().count)};
        auto sample = SampleRow(std::move(fields), columns.value(), path, number).sample(dem);
        if (!sample)
            return sample.error();
        samples.push_back(sample.value());
    }
    if (samples.empty())
        return LoadError{path, 0, "no samples below the header"};
    return samples;
}

}  // namespace kelvara
