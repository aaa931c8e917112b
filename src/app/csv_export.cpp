/*
 * Builds the spreadsheet tables for the synthetic sample, the working set, the measured grains and
 * the fitted peaks. Each public function writes its header line, then one line per item through
 * row(), which puts the 1-based grain or peak number first and ends the line with CR LF. field()
 * turns an absent optional value into an empty field, so undefined values still keep the columns
 * in place.
 */
#include "app/csv_export.h"

#include <algorithm>

#include "data/grain_records.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

constexpr const char* kLineEnd = "\r\n";

std::string field(const std::optional<double>& value)
{
    return value ? plainText(*value) : std::string();
}

// One row: the grain number, then the values.
std::string row(int grain, std::initializer_list<std::string> values)
{
    // The first column is the number itself, so each value gets a leading comma and no line ends
    // in a trailing comma.
    std::string line = std::to_string(grain);
    for (const std::string& value : values)
        line += "," + value;
    return line + kLineEnd;
}

}  // namespace

std::string syntheticSampleCsv(const SynthesisModel& model)
{
    std::string table = std::string("grain,GrainElev,SyntAge") + kLineEnd;
    for (int grain = 1; grain <= kSyntheticGrains; ++grain) {
        // The model's arrays are read from index 1 up to kSyntheticGrains, so element 0 never
        // reaches the table.
        const auto index = static_cast<std::size_t>(grain);
        table += row(grain, {plainText(model.GrainElev[index]), plainText(model.SyntAge[index])});
    }
    return table;
}

std::string workingSetCsv(const SynthesisModel& model)
{
    std::string table = std::string("grain,SelAge") + kLineEnd;
    // The clamp keeps the row count within 0..kMaxWorkingSet: a negative Nsel gives only the
    // header, and a larger one stops at kMaxWorkingSet rows.
    const int size = std::clamp(model.Nsel, 0, kMaxWorkingSet);
    for (int grain = 1; grain <= size; ++grain)
        table += row(grain, {plainText(model.SelAge[static_cast<std::size_t>(grain)])});
    return table;
}

std::string measuredGrainsCsv(const MeasuredData& sample, const AgeSummary& ages)
{
    std::string table = std::string("grain,Ns,Ni,squares,RhoS,RhoI,age,age_se") + kLineEnd;
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        // A grain stored with the kZeroTrackNs marker is written with an Ns of 0 instead of the
        // marker.
        const double ns = sample.DATns[grain] == kZeroTrackNs ? 0 : sample.DATns[grain];
        table += row(grain, {plainText(ns), plainText(sample.DATni[grain]), plainText(sample.DATsq[grain]),
                             field(sample.DATrhoS[grain]), field(sample.DATrhoI[grain]), field(sample.DATage[grain]),
                             field(ages.ageSE[grain])});
    }
    return table;
}

std::string peaksCsv(const SamplePeaks& fitted)
{
    std::string table
        = std::string("peak,age,age_se,age_se_with_calibration,proportion,proportion_se,sigma,mu") + kLineEnd;
    // Peaks are numbered from 1 in the order fitted.peaks holds them.
    int number = 0;
    for (const AgePeak& peak : fitted.peaks)
        table += row(++number, {plainText(peak.age), field(peak.ageSE), field(peak.ageSEWithCalibration),
                                plainText(peak.proportion), field(peak.proportionSE), field(fitted.sigma),
                                field(fitted.muAge)});
    return table;
}

}  // namespace kelvara
