/*
 * Shared steps of the sample-file readers: spotting the version-3.3 first record, checking the
 * grain count and a grain's counts, refusing a sample without induced tracks, and the settings
 * made once a sample is read. Each check returns the record's error at the first failure, so
 * callers stop there.
 */
#include "data/grain_records.h"

#include <cmath>

#include "platform/paths.h"
#include "platform/utf8_text.h"

namespace kelvara {

bool marksVersion33(const Record& first)
{
    return first[1].isEmpty() && first[2].isText() && first[2].toText() == "3.3 CL version";
}

Result<int> grainCountOf(const Record& record, std::size_t index)
{
    auto count = record.numberWithin(index, "the grain count", 1, kMaxGrains);
    if (!count)
        return count.error();
    // numberWithin has already held the count to 1..kMaxGrains; this refuses a fraction such as
    // 12.5, which the int cast would silently turn into 12.
    if (std::floor(count.value()) != count.value())
        return record.error("the grain count must be a whole number, not " + record[index].toText());
    return static_cast<int>(count.value());
}

Result<bool> storeGrainCounts(const Record& record, std::size_t first, int grain, MeasuredData& sample)
{
    auto ns = record.numberWithin(first, "Ns", 0, kMaxGrainCount);
    if (!ns)
        return ns.error();
    auto ni = record.numberWithin(first + 1, "Ni", 0, kMaxGrainCount);
    if (!ni)
        return ni.error();
    auto squares = record.numberWithin(first + 2, "the number of squares", 0, kMaxGrainCount);
    if (!squares)
        return squares.error();
    // Nothing is stored until all three fields pass, so a refused record leaves the grain as it
    // was; an Ns of 0 is kept as kZeroTrackNs.
    sample.DATns[grain] = ns.value() == 0 ? kZeroTrackNs : ns.value();
    sample.DATni[grain] = ni.value();
    sample.DATsq[grain] = static_cast<float>(squares.value());
    return true;
}

Result<bool> requireInducedTracks(const MeasuredData& sample, const LoadError& firstGrain)
{
    for (int grain = 1; grain <= sample.Ngrain; ++grain)
        if (sample.DATni[grain] > 0)
            return true;
    // No single grain is at fault, so the error is placed where the grain records begin.
    return LoadError{firstGrain.file, firstGrain.line, "no grain has induced tracks (Ni above 0), so none has an age"};
}

void finishSample(MeasuredData& sample, const std::string& path, int kind)
{
    sample.NgrainUsed = sample.Ngrain;
    sample.FileTitle = displayText(fileNameOf(path));
    sample.SampleKind = kind;
}

void storeExtraColumns(const Record& record, std::size_t first, int grain, MeasuredData& sample)
{
    // Copies as many fields as the grain has DATcol columns, taken in order from field `first`.
    for (std::size_t column = 0; column < sample.DATcol[grain].size(); ++column)
        sample.DATcol[grain][column] = record[first + column];
}

}  // namespace kelvara
