#pragma once

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "data/age_equation.h"
#include "data/central_age.h"
#include "data/measured_data.h"
#include "data/settings.h"

namespace kelvara::track_count_samples {

// A named set of grain counts for the central-age tests.
struct Dataset {
    std::string name;
    std::vector<TrackCounts> grains;
    // How close the central age comes to the maximum of the normal random-effects likelihood.
    double likelihoodTolerance = 1e-3;
};

// Samples of the kind a laboratory counts, drawn from the binomial-logit-normal model of the
// counts with a known spread of the grains' ratios (in brackets: grains, true σ, typical tracks).
inline const std::vector<Dataset>& realisticDatasets()
{
    static const std::vector<Dataset> datasets{
        {"dispersed_30_grains",  // 30, 0.25, 150
            {{33, 73}, {194, 224}, {113, 95}, {52, 88}, {47, 53}, {68, 162}, {85, 158}, {74, 91}, {18, 38},
                {97, 131}, {16, 23}, {98, 154}, {38, 60}, {40, 57}, {87, 139}, {61, 121}, {46, 96}, {36, 60},
                {59, 55}, {157, 202}, {98, 107}, {21, 78}, {45, 93}, {147, 251}, {135, 175}, {36, 55}, {43, 76},
                {76, 89}, {45, 77}, {29, 84}}},
        {"nearly_poissonian_40_grains",  // 40, 0.1, 80
            {{100, 78}, {71, 43}, {68, 44}, {42, 30}, {84, 74}, {13, 10}, {36, 14}, {61, 33}, {29, 17}, {34, 30},
                {44, 29}, {24, 27}, {36, 26}, {42, 30}, {51, 31}, {180, 164}, {14, 14}, {25, 23}, {55, 57},
                {155, 142}, {66, 46}, {20, 9}, {70, 47}, {22, 25}, {49, 41}, {34, 22}, {22, 26}, {67, 48},
                {93, 77}, {53, 31}, {23, 22}, {28, 20}, {18, 12}, {28, 21}, {44, 35}, {55, 35}, {98, 65},
                {22, 23}, {14, 18}, {11, 7}}},
        {"young_rich_25_grains",  // 25, 0.4, 300
            {{247, 312}, {62, 187}, {79, 242}, {73, 302}, {98, 295}, {38, 83}, {44, 292}, {114, 470}, {96, 168},
                {213, 659}, {70, 101}, {95, 332}, {27, 62}, {115, 361}, {99, 232}, {58, 182}, {64, 199},
                {105, 220}, {197, 270}, {36, 204}, {171, 248}, {72, 197}, {27, 203}, {139, 230}, {9, 55}}},
        {"poor_60_grains",  // 60, 0.6, 40
            {{23, 21}, {5, 12}, {50, 30}, {12, 20}, {25, 28}, {11, 12}, {9, 10}, {29, 13}, {7, 10}, {67, 45},
                {130, 114}, {3, 12}, {64, 99}, {31, 50}, {38, 15}, {10, 13}, {5, 9}, {15, 52}, {12, 15}, {45, 51},
                {3, 7}, {26, 32}, {22, 19}, {34, 32}, {31, 19}, {17, 27}, {33, 46}, {17, 59}, {24, 27}, {20, 29},
                {17, 20}, {9, 14}, {15, 6}, {22, 9}, {20, 25}, {45, 15}, {41, 30}, {12, 16}, {17, 13}, {15, 17},
                {13, 21}, {90, 133}, {52, 38}, {9, 10}, {6, 11}, {7, 19}, {15, 19}, {19, 64}, {28, 18}, {7, 15},
                {11, 15}, {20, 15}, {40, 34}, {52, 39}, {12, 39}, {6, 17}, {11, 14}, {21, 11}, {19, 24},
                {16, 19}}},
        // With a zero-track grain (Ns stored as 1e-7) and a grain without induced tracks. With so
        // few tracks the normal likelihood is itself a rough approximation: 0.3 %.
        {"sparse_22_grains_with_zero_counts",  // 20, 0.15, 20
            {{30, 32}, {9, 10}, {18, 13}, {13, 8}, {9, 15}, {12, 11}, {10, 19}, {22, 36}, {6, 10}, {3, 5}, {14, 4},
                {11, 17}, {21, 13}, {5, 12}, {10, 10}, {7, 15}, {12, 8}, {4, 8}, {21, 22}, {6, 4}, {1e-7, 7},
                {4, 0}},
            3e-3},
    };
    return datasets;
}

inline void PrintTo(const Dataset& dataset, std::ostream* os)
{
    *os << dataset.name;
}

// A zircon sample on CN_1 (zeta 120, RhoD 4.85 × 10^5 cm^-2, ten squares of 76.56 µm² per grain).
inline MeasuredData sampleOf(const std::vector<TrackCounts>& grains)
{
    MeasuredData sample;
    sample.Ngrain = static_cast<int>(grains.size());
    sample.NgrainUsed = sample.Ngrain;
    sample.SampleKind = kSingleSample;
    sample.GlassCode = 1;
    sample.DATzeta = 120;
    sample.DATrhoD = 4.85;
    sample.DATsqArea = 76.56;
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        sample.DATns[grain] = grains[static_cast<std::size_t>(grain - 1)].ns;
        sample.DATni[grain] = grains[static_cast<std::size_t>(grain - 1)].ni;
        sample.DATsq[grain] = 10;
    }
    return sample;
}

inline Settings laboratory()
{
    Settings settings;
    settings.LambdaF = 0.846;
    return settings;
}

inline constexpr double kLambdaD = 1.55125e-10;

// The zeta age of a ratio Ns/Ni for sampleOf's calibration, written out.
inline double zetaAge(double ratio)
{
    return std::log1p(0.5 * ratio * kLambdaD * 120 * 4.85 * 1e5) / kLambdaD / 1e6;
}

}  // namespace kelvara::track_count_samples
