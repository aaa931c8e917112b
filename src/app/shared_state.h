#pragma once

#include <string>

#include "data/age_equation.h"
#include "data/measured_data.h"
#include "data/age_summary.h"
#include "data/measured_statistics.h"
#include "data/settings.h"
#include "elevation/elevation_file.h"
#include "plots/display_switches.h"

namespace kelvara {

// What the program's windows share for the whole run: paths, the settings tables, the measured
// sample and its statistics, the hypsometry, the display switches and the age-equation constants.
// The bin width of the histogram is settings.BarWidth.
struct SharedState {
    std::string AppPath;
    std::string FilePath;
    std::string ElevFileName = "gurktal.csv";
    std::string DatFileName = "Untitled.dat";
    Settings settings;
    MeasuredData sample;
    MeasuredStatistics statistics;
    // The central and pooled ages of the sample, computed with its statistics, once per load.
    AgeSummary ageSummary;
    // The hypsometry of the loaded elevation file, the highest elevation so far and its captions.
    ElevationFile elevation;
    DisplaySwitches switches;
    AgeConstants constants;
    // The file that keeps File ▸ Recent Files between runs; "" keeps the list for this run only,
    // as the replay driver and the tests do.
    std::string RecentFilesPath;
};

}  // namespace kelvara
