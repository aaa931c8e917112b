/*
 * Reads a CSV file of bedrock samples and places each sample on a DEM or, without one, takes it as
 * written. readTable checks the header through columnsOf and each data line through SampleRow,
 * stopping at the first error with its file and line. placed projects lon and lat when needed and
 * looks up the DEM elevation, and the two readBedrockSamples overloads gather the results.
 * bedrockAgesOnAxis turns accepted samples into percentages of an elevation axis for a fit.
 */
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

// The highest elevation a rock on Earth may have been sampled at, in metres.
constexpr double kHighestElevation = 9000;

std::string elevationRange()
{
    return "elevation must be from 0 to " + plainText(kHighestElevation) + " m";
}

// The fields of a line split at commas, without surrounding blanks and double quotes.
std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ','))
        fields.push_back(field);
    // getline yields no field after a trailing comma, so an empty one is added: "a,b," has three
    // fields, matching a three-column header.
    if (!line.empty() && line.back() == ',')
        fields.emplace_back();
    for (std::string& text : fields) {
        // Only the ends are trimmed of blanks, tabs, carriage returns and double quotes; a field
        // holding nothing else becomes empty.
        const auto first = text.find_first_not_of(" \t\r\"");
        const auto last = text.find_last_not_of(" \t\r\"");
        text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    }
    return fields;
}

std::string lowered(std::string text)
{
    // The cast to unsigned char keeps tolower defined for the bytes above 127 that UTF-8 text
    // holds.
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
    // count covers every header field, named or not, and each data line must have exactly that
    // many.
    columns.count = names.size();
    for (std::size_t i = 0; i < names.size(); ++i)
        columns.index.emplace(lowered(names[i]), i);
    const bool xy = columns.of("x") && columns.of("y");
    // x and y win when the header names both pairs; lon and lat are used only without them.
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
    const float elevation = bilinearAt(dem.elevation, dem.grid, *position);
    // A NaN from the interpolation is taken as NODATA, just as a point that cellPosition places
    // outside the grid is.
    if (std::isnan(elevation))
        return std::nullopt;
    return elevation;
}

// One line of the file, checked: the coordinates as written (x and y, or lon and lat), the
// elevation when given, the age and its error.
struct Row {
    GridPoint point;
    std::optional<double> elevation;
    double age = 0;
    double ageSe = 0;
    int line = 0;
};

struct Table {
    Columns columns;
    std::vector<Row> rows;
};

class SampleRow {
public:
    // m_columns is a reference, so the Columns must outlive the row; readTable makes each
    // SampleRow and calls row() in one statement while its table lives.
    SampleRow(std::vector<std::string> fields, const Columns& columns, std::string path, int line)
        : m_fields(std::move(fields)), m_columns(columns), m_path(std::move(path)), m_line(line)
    {
    }

    // The number in the named column; nothing for an empty field or a missing column.
    Result<std::optional<double>> number(const std::string& name) const
    {
        const auto column = m_columns.of(name);
        // A column the header lacks and an empty field both read as no value, which only elevation
        // may have; required turns it into an error.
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

    Result<Row> row() const
    {
        const auto first = required(m_columns.lonLat ? "lon" : "x");
        const auto second = required(m_columns.lonLat ? "lat" : "y");
        const auto age = required("age");
        const auto ageSe = required("age_se");
        const auto elevation = number("elevation");
        // Every field is read first and errors are reported in a fixed order (coordinates, age,
        // age_se, then elevation), so a line with several bad fields reports the first of these.
        for (const auto* value : {&first, &second, &age, &ageSe})
            if (!*value)
                return value->error();
        if (!elevation)
            return elevation.error();
        if (age.value() < 0 || age.value() > kMostAgeMa)
            return LoadError{m_path, m_line, "age must be from 0 to " + plainText(kMostAgeMa) + " Ma"};
        // age_se must be above 0 because the fit weights each sample by 1 / age_se².
        if (ageSe.value() <= 0 || ageSe.value() > kMostAgeMa)
            return LoadError{m_path, m_line, "age_se must be above 0 and at most " + plainText(kMostAgeMa) + " Ma"};
        // A given elevation is checked here; one taken off the DEM is checked in placed.
        if (elevation.value() && !onElevationAxis(*elevation.value(), kHighestElevation))
            return LoadError{m_path, m_line, elevationRange()};
        return Row{{first.value(), second.value()}, elevation.value(), age.value(), ageSe.value(), m_line};
    }

private:
    std::vector<std::string> m_fields;
    const Columns& m_columns;
    std::string m_path;
    int m_line;
};

Result<Table> readTable(const std::string& path)
{
    auto text = readTextFile(path);
    if (!text)
        return text.error();
    std::string& content = text.value();
    if (!isUtf8(content))
        return LoadError{path, 0, "the file is not UTF-8 text"};
    // The UTF-8 byte order mark is dropped so that it does not become part of the first column
    // name.
    if (content.starts_with("\xEF\xBB\xBF"))
        content.erase(0, 3);
    std::istringstream lines(content);
    std::string line;
    // A first line of blanks still yields one empty field, so only an empty file or an empty first
    // line fails here.
    if (!std::getline(lines, line) || fieldsOf(line).empty())
        return LoadError{path, 0, "the file is empty: a header line naming the columns is needed"};
    auto columns = columnsOf(line, path);
    if (!columns)
        return columns.error();
    Table table{std::move(columns.value()), {}};
    for (int number = 2; std::getline(lines, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        auto fields = fieldsOf(line);
        if (fields.size() != table.columns.count)
            return LoadError{path, number, std::to_string(fields.size()) + " fields where the header names "
                                               + std::to_string(table.columns.count)};
        auto row = SampleRow(std::move(fields), table.columns, path, number).row();
        if (!row)
            return row.error();
        table.rows.push_back(row.value());
    }
    if (table.rows.empty())
        return LoadError{path, 0, "no samples below the header"};
    return table;
}

// A row placed on the DEM: its point in the DEM's coordinates, its elevation off the DEM when not
// given; a warning when it lies off the DEM with an elevation of its own.
Result<BedrockSample> placed(const Row& row, bool lonLat, const Dem& dem, const std::string& path,
                             std::vector<std::string>& warnings)
{
    GridPoint point = row.point;
    if (lonLat) {
        const auto projected = gdal::fromLonLat(point, dem.grid);
        if (!projected)
            return LoadError{path, row.line, "longitude and latitude cannot be transformed to the DEM's coordinate system"};
        point = *projected;
    }
    // The DEM is looked up even when the row gives an elevation, only to decide whether to warn.
    const auto onDem = demElevation(dem, point);
    if (!row.elevation && !onDem)
        return LoadError{path, row.line, "no elevation is given and the sample lies outside the DEM or on its NODATA area"};
    // onDem is present here, since the test above fails a row that has neither.
    if (!row.elevation && !onElevationAxis(*onDem, kHighestElevation))
        return LoadError{path, row.line, "the DEM gives the sample " + plainText(*onDem) + " m: " + elevationRange()};
    if (!onDem)
        warnings.push_back("the bedrock sample of line " + std::to_string(row.line) + " of " + path
                           + " lies outside the DEM or on its NODATA area: its own elevation is taken");
    // A given elevation always takes precedence over the DEM's.
    const double height = row.elevation ? *row.elevation : *onDem;
    return BedrockSample{point.x, point.y, height, row.age, row.ageSe, row.line};
}

}  // namespace

bool onElevationAxis(double elevation, double axisMax)
{
    return elevation >= 0 && elevation <= axisMax;
}

Result<PlacedSamples> readBedrockSamples(const std::string& path, const Dem& dem)
{
    const auto table = readTable(path);
    if (!table)
        return table.error();
    PlacedSamples placedSamples;
    // The first sample that cannot be placed fails the whole file, while warnings gather over all
    // samples placed before it.
    for (const Row& row : table.value().rows) {
        const auto sample = placed(row, table.value().columns.lonLat, dem, path, placedSamples.warnings);
        if (!sample)
            return sample.error();
        placedSamples.samples.push_back(sample.value());
    }
    return placedSamples;
}

Result<std::vector<BedrockSample>> readBedrockSamples(const std::string& path)
{
    const auto table = readTable(path);
    if (!table)
        return table.error();
    // Without a DEM nothing else can supply an elevation, so the column and each of its fields are
    // required, and lon and lat are left unprojected.
    if (!table.value().columns.of("elevation"))
        return LoadError{path, 1, "the header names no column elevation, which samples need without a DEM"};
    std::vector<BedrockSample> samples;
    for (const Row& row : table.value().rows) {
        if (!row.elevation)
            return LoadError{path, row.line, "elevation is empty, which a sample needs without a DEM"};
        samples.push_back(BedrockSample{row.point.x, row.point.y, *row.elevation, row.age, row.ageSe, row.line});
    }
    return samples;
}

Result<std::vector<BedrockAge>> bedrockAgesOnAxis(const std::vector<BedrockSample>& samples, double elevationAxisMax,
                                                  const std::string& path)
{
    std::vector<BedrockAge> ages;
    for (const BedrockSample& sample : samples) {
        if (!onElevationAxis(sample.elevation, elevationAxisMax))
            return LoadError{path, sample.line,
                             "elevation " + plainText(sample.elevation) + " m lies outside the elevation axis, 0 to "
                                 + plainText(elevationAxisMax) + " m, which the model's curves span"};
        // An elevation of 1500 m on an axis with a maximum of 3000 m, for example, becomes 50.
        ages.push_back(BedrockAge{sample.elevation / elevationAxisMax * 100, sample.age, sample.ageSe});
    }
    return ages;
}

}  // namespace kelvara
