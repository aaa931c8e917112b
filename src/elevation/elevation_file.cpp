/*
 * Loads an elevation file into a hypsometry record. readRows parses elevation and frequency pairs
 * into rows 1..HypsoN along with their running sum. OpenELEVATIONfile then raises the carried
 * highest elevation, derives the axis maximum and has placeHypsometry place the rows on the
 * picture. loadElevationFile writes the result into the caller's state only when every step
 * succeeds.
 */
#include "elevation/elevation_file.h"

#include <cmath>

#include "data/load_messages.h"
#include "platform/field_reader.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "platform/utf8_text.h"
#include "plots/rounding.h"

namespace kelvara {
namespace {

// The axis maximum is kept as a 16-bit whole number of metres.
constexpr double kSmallestShort = -32768;
constexpr double kLargestShort = 32767;

bool fitsShort(double value)
{
    return value >= kSmallestShort && value <= kLargestShort;
}

// Rows 1..HypsoN with their running sum, until the end of the text.
Result<Hypsometry> readRows(FieldReader& reader)
{
    Hypsometry hypsometry;
    // rows aliases HypsoN, so the record's count grows as each row is stored.
    int& rows = hypsometry.HypsoN;
    while (!reader.atEnd()) {
        // Tested before reading, so exactly 1000 records load and one more fails.
        if (rows == kMaxHypsoRows)
            return reader.errorHere("more than " + std::to_string(kMaxHypsoRows) + " records");
        // Taken before the two reads so that a negative frequency is reported at the line where
        // its record starts.
        const int line = reader.line();
        const auto elevation = reader.readNumber("elevation");
        if (!elevation)
            return elevation.error();
        const auto frequency = reader.readNumber("frequency");
        if (!frequency)
            return frequency.error();
        if (frequency.value() < 0)
            return LoadError{reader.fileName(), line, "negative frequency " + plainText(frequency.value())};
        // Pre-increment makes the first row slot 1, so row - 1 reads slot 0, which stays 0 and
        // makes HypsoCum[1] equal the first frequency.
        const auto row = static_cast<std::size_t>(++rows);
        hypsometry.HypsoElev[row] = elevation.value();
        hypsometry.HypsoFreq[row] = frequency.value();
        hypsometry.HypsoCum[row] = frequency.value() + hypsometry.HypsoCum[row - 1];
        // The sum can overflow to infinity even when no single frequency does.
        if (!std::isfinite(hypsometry.HypsoCum[row]))
            return LoadError{reader.fileName(), line, "the frequencies add up beyond the number range"};
    }
    if (rows == 0)
        return LoadError{reader.fileName(), 0, "no records"};
    return hypsometry;
}

}  // namespace

std::optional<int> elevationAxisMaximum(double HypsoElevMax)
{
    // Worked: 1000 m gives 1.5, rounded to 2, so 2000; 2000 m gives 2.5, rounded half to even to
    // 2, so 2000; 2400 m gives 2.9, so 3000.
    const double thousands = roundHalfToEven(HypsoElevMax / 1000 + 0.5);
    // 32 thousands gives 32000 and passes; 33 fits 16 bits itself but 33000 does not, so the
    // product is tested too.
    if (!fitsShort(thousands) || !fitsShort(thousands * 1000))
        return std::nullopt;
    return static_cast<int>(thousands) * 1000;
}

Result<ElevationFile> OpenELEVATIONfile(const std::string& path, double HypsoElevMax, double width, double height)
{
    auto text = readTextFile(path);
    if (!text)
        return text.error();
    FieldReader reader(std::move(text.value()), path);
    auto rows = readRows(reader);
    if (!rows)
        return rows.error();

    // The carried HypsoElevMax seeds the record, so the loop below can only raise it.
    ElevationFile file{std::move(rows.value()), HypsoElevMax, "", displayText(fileNameOf(path))};
    Hypsometry& hypsometry = file.hypsometry;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(hypsometry.HypsoN); ++i) {
        file.HypsoElevMax = std::fmax(file.HypsoElevMax, hypsometry.HypsoElev[i]);
        hypsometry.HypsoFreqMax = std::fmax(hypsometry.HypsoFreqMax, hypsometry.HypsoFreq[i]);
    }
    const auto axisMaximum = elevationAxisMaximum(file.HypsoElevMax);
    if (!axisMaximum)
        return LoadError{path, 0, "highest elevation " + plainText(file.HypsoElevMax) + " m is beyond the axis range"};
    // 0 m gives 0.5, which rounds half to even to 0.
    if (*axisMaximum == 0)
        return LoadError{path, 0, "no elevation above 0 m: the elevation axis has no length"};
    if (!placeHypsometry(hypsometry, *axisMaximum, width, height))
        return LoadError{path, 0, "all frequencies are 0"};
    file.maxCaption = std::to_string(*axisMaximum);
    return file;
}

Message elevationLoadMessage(const std::string& path)
{
    return loadErrorMessage(path, kProgramTitle);
}

std::optional<ElevationLoadFailure> loadElevationFile(ElevationFile& state, const std::string& path, double width,
                                                      double height)
{
    auto loaded = OpenELEVATIONfile(path, state.HypsoElevMax, width, height);
    if (!loaded)
        return ElevationLoadFailure{elevationLoadMessage(path), loaded.error()};
    state = std::move(loaded.value());
    return std::nullopt;
}

}  // namespace kelvara
