#pragma once

#include <cstddef>
#include <string>

#include "data/measured_data.h"
#include "data/record_fields.h"

namespace kelvara {

// Ns stored for a grain without spontaneous tracks.
inline constexpr double kZeroTrackNs = 1e-7;
// The largest track count or number of squares a grain record may hold.
inline constexpr double kMaxGrainCount = 1e9;

// True when the first record of a sample file marks the version-3.3 layout: its second field is
// empty and its third is the text "3.3 CL version".
[[nodiscard]] bool marksVersion33(const Record& first);

// The grain count in field `index` of a record: a whole number from 1 to kMaxGrains.
[[nodiscard]] Result<int> grainCountOf(const Record& record, std::size_t index);

// Stores Ns, Ni and the number of squares of grain `grain`, read from fields first..first + 2 of
// its record; each must be a number from 0 to kMaxGrainCount. Ns = 0 is stored as kZeroTrackNs.
[[nodiscard]] Result<bool> storeGrainCounts(const Record& record, std::size_t first, int grain, MeasuredData& sample);

// Refuses a sample of counted grains none of which has induced tracks (Ni above 0): no grain
// would have an age. The error is reported at firstGrain, where the grain records begin.
[[nodiscard]] Result<bool> requireInducedTracks(const MeasuredData& sample, const LoadError& firstGrain);

// What every reader sets once the grains are read: all of them enter the statistics, the
// sample is named by its file, and its kind is `kind`.
void finishSample(MeasuredData& sample, const std::string& path, int kind);

// Stores fields first..first + 8 of a version-3.3 grain record as columns 4 to 12.
void storeExtraColumns(const Record& record, std::size_t first, int grain, MeasuredData& sample);

}  // namespace kelvara
