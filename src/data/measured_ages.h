#pragma once

#include "data/age_equation.h"
#include "data/measured_data.h"
#include "data/measured_statistics.h"
#include "data/settings.h"

namespace kelvara {

// CALCnumbersDAT: track densities and single-grain ages of grains 1..Ngrain from their counts,
// then the statistics of the sample (STATnumbersDAT). A composite sample keeps the densities
// and ages it was imported with.
MeasuredStatistics CALCnumbersDAT(MeasuredData& sample, const Settings& settings, const AgeConstants& constants);

}  // namespace kelvara
