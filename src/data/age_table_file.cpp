/*
 * Reads a delimited text table of single-grain ages and errors into a sample of kind
 * kAgeTableSample. The text becomes rows of trimmed fields, and the separator is guessed from the
 * first data row. That row is a header when one field is not a number and it lacks two numeric
 * columns. A header's columns are found by normalised name; otherwise the first two numeric
 * columns are the age and its 1σ error. Each later row needs the first row's width, an age above 0
 * up to kMostAgeMa, and an error above 0, which is converted to 1σ. The first fault ends the load
 * with its line.
 */
#include "data/age_table_file.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "data/grain_records.h"
#include "platform/age_limits.h"
#include "platform/numbers.h"
#include "platform/text_file.h"

namespace kelvara {
namespace {

// How the error column states the error.
enum class ErrorScale { OneSigma, TwoSigma, OneSigmaPercent, TwoSigmaPercent };

// These are indexes into Row.fields; namedColumns or numericColumns always replaces the defaults.
struct Columns {
    std::size_t age = 0;
    std::size_t error = 1;
    ErrorScale scale = ErrorScale::OneSigma;
};

struct Row {
    // The file's own line number, blank and "#" lines included, so that errors point at the right
    // line.
    int line = 0;
    std::vector<std::string> fields;
};

std::string_view trimmed(std::string_view text)
{
    // Only spaces and tabs are trimmed, and a field made only of them becomes empty.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A field without blanks around it and without the quotes around a quoted one.
std::string fieldText(std::string_view text)
{
    std::string_view field = trimmed(text);
    // Quotes are removed only as a pair at both ends, and the inside is trimmed again, so "\" 12.5
    // \"" gives "12.5".
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
        field = trimmed(field.substr(1, field.size() - 2));
    return std::string(field);
}

// The rows that hold data, with their line numbers: blank lines and "#" comments left out.
std::vector<Row> contentRows(const std::string& text, char& separator, int& lines)
{
    std::vector<Row> rows;
    int line = 0;
    std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;  // a byte-order mark
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        ++line;
        const std::string content(trimmed(std::string_view(text).substr(start, end - start)));
        // CRLF is stepped over as one line end; a lone CR or LF also ends one line.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        if (content.empty() || content.front() == '#')
            continue;
        // The separator is chosen once, from the first data row: tab before semicolon before
        // comma. For example, "age;1s" gives ';', and every later row is split on that character.
        if (rows.empty())
            separator = content.find('\t') != std::string::npos ? '\t'
                : content.find(';') != std::string::npos        ? ';'
                                                                : ',';
        Row row{line, {}};
        std::size_t fieldStart = 0;
        // Each separator ends a field, so "a,,b" gives three fields with an empty middle one, and
        // a trailing separator gives an empty last field.
        for (std::size_t cut; (cut = content.find(separator, fieldStart)) != std::string::npos; fieldStart = cut + 1)
            row.fields.push_back(fieldText(std::string_view(content).substr(fieldStart, cut - fieldStart)));
        row.fields.push_back(fieldText(std::string_view(content).substr(fieldStart)));
        rows.push_back(std::move(row));
    }
    // The total line count, used as the error line when no data row exists.
    lines = line;
    return rows;
}

// A column name in lower case without blanks, brackets, underscores, "±" and a trailing unit "ma";
// "σ", "sigma", "sd" and "se" all become "s".
std::string normalName(const std::string& name)
{
    std::string normal;
    for (std::size_t index = 0; index < name.size(); ++index) {
        // The two-byte sequence is skipped whole, which is why index advances by one more.
        if (name.compare(index, 2, "\xc2\xb1") == 0) {  // ±
            ++index;
            continue;
        }
        if (name.compare(index, 2, "\xcf\x83") == 0) {  // σ
            normal += 's';
            ++index;
            continue;
        }
        const auto c = static_cast<unsigned char>(name[index]);
        // For example, "Age (Ma)" becomes "agema" here and "age" after the unit is dropped, and
        // "1σ [Ma]" becomes "1s".
        if (std::isspace(c) || std::string_view("()[]_-").find(name[index]) != std::string_view::npos)
            continue;
        normal += static_cast<char>(std::tolower(c));
    }
    // "sigma" is tested before "ma" because it also ends in "ma". A name of just "ma" is kept,
    // since its size is not above 2. After that, "2 SD" becomes "2sd" and then "2s".
    if (normal.ends_with("sigma"))
        normal.replace(normal.size() - 5, 5, "s");
    else if (normal.size() > 2 && normal.ends_with("ma"))
        normal.resize(normal.size() - 2);
    for (const std::string_view word : {"sd", "se"})
        if (normal.ends_with(word))
            normal.replace(normal.size() - 2, 2, "s");
    return normal;
}

std::optional<ErrorScale> errorScaleOf(std::string name)
{
    // The percent suffix is cut at its first '%' or 'p': "2s%" gives "2s", and "err%" gives "err".
    const bool percent = name.ends_with('%') || name.ends_with("pct") || name.ends_with("percent");
    if (percent)
        name = name.substr(0, name.find_first_of("%p"));
    const bool twoSigma = name == "2s";
    // A column named only "%" (empty once stripped) is read as a 1σ percentage.
    const bool oneSigma = name == "1s" || name == "s" || name == "err" || name == "error" || name == "uncertainty"
        || (percent && name.empty());
    if (twoSigma)
        return percent ? ErrorScale::TwoSigmaPercent : ErrorScale::TwoSigma;
    if (oneSigma)
        return percent ? ErrorScale::OneSigmaPercent : ErrorScale::OneSigma;
    return std::nullopt;
}

LoadError errorAt(const std::string& path, int line, std::string reason)
{
    return LoadError{path, line, std::move(reason)};
}

// The age and error columns by header names.
Result<Columns> namedColumns(const Row& header, const std::string& path)
{
    std::optional<std::size_t> age;
    std::optional<std::size_t> error;
    ErrorScale scale = ErrorScale::OneSigma;
    for (std::size_t column = 0; column < header.fields.size(); ++column) {
        const std::string name = normalName(header.fields[column]);
        // The first column named "age" or "t" is the age. The first column with a recognised error
        // name is the error, and later matches are ignored.
        if (!age && (name == "age" || name == "t")) {
            age = column;
        } else if (const auto named = errorScaleOf(name); !error && named) {
            error = column;
            scale = *named;
        }
    }
    if (!age)
        return errorAt(path, header.line, "the header names no age column (\"age\")");
    if (!error)
        return errorAt(path, header.line, "the header names no error column (\"1s\", \"2s\" or \"err%\")");
    return Columns{*age, *error, scale};
}

// Without a header: the first two columns of the first row that hold numbers.
Result<Columns> numericColumns(const Row& first, const std::string& path)
{
    std::vector<std::size_t> numeric;
    for (std::size_t column = 0; column < first.fields.size(); ++column)
        if (parseNumber(first.fields[column]))
            numeric.push_back(column);
    // The same test decides in OpenAgeTableFile whether the first row is a header, so a row with
    // two numbers is never one.
    if (numeric.size() < 2)
        return errorAt(path, first.line, "expected an age and its error, two numbers");
    return Columns{numeric[0], numeric[1], ErrorScale::OneSigma};
}

// Percentages are taken of the row's own age. For example, age 50 with "4" under "2s%" gives
// 50·4/200 = 1.
double oneSigma(double age, double error, ErrorScale scale)
{
    switch (scale) {
    case ErrorScale::OneSigma:
        return error;
    case ErrorScale::TwoSigma:
        return error / 2;
    case ErrorScale::OneSigmaPercent:
        return age * error / 100;
    case ErrorScale::TwoSigmaPercent:
        return age * error / 200;
    }
    return error;
}

Result<double> positiveNumber(const Row& row, std::size_t column, const char* what, const std::string& path)
{
    const auto number = parseNumber(row.fields[column]);
    if (!number)
        return errorAt(path, row.line, std::string("the ") + what + " \"" + row.fields[column] + "\" is not a number");
    // Written as !(x > 0), so NaN is refused as well as zero and negatives.
    if (!(*number > 0))
        return errorAt(path, row.line, std::string("the ") + what + " must be above 0");
    return *number;
}

// An age above 0 and at most kMostAgeMa, as every age of the program is.
Result<double> ageOf(const Row& row, std::size_t column, const std::string& path)
{
    auto age = positiveNumber(row, column, "age", path);
    // This adds only the upper bound to positiveNumber's check, and the message quotes the field
    // as written.
    if (age && age.value() > kMostAgeMa)
        return errorAt(path, row.line, "the age must be above 0 and at most " + plainText(kMostAgeMa) + " Ma, not "
                                           + row.fields[column]);
    return age;
}

}  // namespace

Result<SampleLoad> OpenAgeTableFile(const std::string& path)
{
    auto text = readTextFile(path);
    if (!text)
        return text.error();
    char separator = ',';
    int lines = 0;
    const std::vector<Row> rows = contentRows(text.value(), separator, lines);
    if (rows.empty())
        return errorAt(path, std::max(lines, 1), "no ages in the file");
    // For example, "grain,age,1s" is a header. "G1,12.3,0.8" is not, because columns 1 and 2 are
    // numbers, so it is read as data.
    const bool hasHeader = std::any_of(rows.front().fields.begin(), rows.front().fields.end(),
                                       [](const std::string& field) { return !parseNumber(field); })
        && !numericColumns(rows.front(), path).ok();
    const auto columns = hasHeader ? namedColumns(rows.front(), path) : numericColumns(rows.front(), path);
    if (!columns)
        return columns.error();

    SampleLoad load;
    MeasuredData& sample = load.sample;
    // The width comes from the first row, header included, so every data row must have the same
    // number of fields as the header.
    const std::size_t width = rows.front().fields.size();
    for (std::size_t index = hasHeader ? 1 : 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        if (row.fields.size() != width)
            return errorAt(path, row.line, std::to_string(row.fields.size()) + " fields where the first row has "
                                               + std::to_string(width));
        // Tested before the count grows, so the row that would exceed kMaxGrains is refused at its
        // own line.
        if (sample.Ngrain == kMaxGrains)
            return errorAt(path, row.line, "more than " + std::to_string(kMaxGrains) + " grains");
        const auto age = ageOf(row, columns.value().age, path);
        if (!age)
            return age.error();
        const auto error = positiveNumber(row, columns.value().error, "error", path);
        if (!error)
            return error.error();
        // Grains are stored from index 1.
        ++sample.Ngrain;
        sample.DATage[sample.Ngrain] = age.value();
        sample.DATageSE[sample.Ngrain] = oneSigma(age.value(), error.value(), columns.value().scale);
    }
    // Only a header can get here, since without one the first row is itself data.
    if (sample.Ngrain == 0)
        return errorAt(path, rows.back().line, "a header but no ages");
    finishSample(sample, path, kAgeTableSample);
    sample.DAThdr1 = Value::text(sample.FileTitle);
    return load;
}

}  // namespace kelvara
