#pragma once

#include <optional>
#include <vector>

#include "data/age_equation.h"
#include "data/measured_data.h"
#include "data/settings.h"
#include "platform/host.h"
#include "platform/random.h"

namespace kelvara {

// The inputs of the panel "Computing synthetic single grain age distribution": a zircon sample
// as a fission-track laboratory would count it with the external detector method.
struct TrackCountModel {
    // "Crystals:", a whole number 1..300. Checked bounds of the others: uranium up to 10000 ppm, squares 1 to
    // 10000, variations and error 0 to 200 %, one-to-one age up to 10000 Ma.
    double crystals = 40;
    // "Uranium [ppm]:", the mean uranium content, and "Var. Coef. of Uranium:" in percent.
    double uranium = 300;
    double uraniumVariation = 50;
    // "No. of Grid Squares:", the mean counted area in grid squares, and "V. C. of Grid Number:"
    // in percent.
    double squares = 20;
    double squaresVariation = 50;
    // "One-to-one age of irradiation:", Ma: the age whose expected Ns/Ni is 1.
    double oneToOneAge = 100;
    // "Extra-Poissonal Error [%]:", the spread of the count ratio beyond counting statistics.
    double extraPoissonError = 0;
};

// The simulated sample is zircon on the CN_1 dosimeter glass, counted in squares of 100 µm².
inline constexpr double kSimulatedSquareArea = 100;
// Uranium content of the CN_1 glass: a crystal with this much uranium induces as many tracks in
// its detector per area as the glass does in its own (the dosimeter density RhoD).
inline constexpr double kDosimeterUranium = 39.8;
// The zeta of the simulated sample when the settings do not give one for zircon on CN_1.
inline constexpr double kSimulatedZeta = 120;

// The calibration the simulated sample carries, chosen so that its zeta ages come out in Ma:
// zeta is the settings' zeta for zircon on CN_1 when the settings' zetas are in use and that
// zeta is positive (so that loading the sample back keeps it), else kSimulatedZeta; then
// RhoD = F / (g × LambdaD × zeta × 1e5) (in 10^5 per cm²) with F = exp(LambdaD × T × 1e6) - 1
// for the one-to-one age T, so that the age equation's factor g × LambdaD × zeta × RhoD × 1e5 is
// F and a ratio Ns/Ni of 1 gives the age T.
struct SimulatedCalibration {
    double zeta = 0;
    // True when the zeta is the settings' (as a loaded data file's would be).
    bool zetaFromSettings = false;
    double rhoD = 0;
    // F, the expected Ns/Ni at age t is (exp(LambdaD × t × 1e6) - 1) / F.
    double oneToOneFactor = 0;
};

[[nodiscard]] SimulatedCalibration simulatedCalibration(double oneToOneAge, const Settings& settings,
                                                        const AgeConstants& constants);

// Expected counts of one crystal.
struct ExpectedCounts {
    double ns = 0;
    double ni = 0;
};

// A crystal of age t (Ma) with `uranium` ppm counted over `squares` squares, whose count ratio is
// multiplied by ratioFactor (its extra-Poissonian error, 1 without):
//   induced density  RhoI = RhoD × uranium / 39.8            (10^5 per cm²)
//   expected Ni      = RhoI × squares × 100 µm² × 0.001
//   expected Ns      = expected Ni × (exp(LambdaD × t × 1e6) - 1) / F × ratioFactor
// Example, T = 100 Ma, zeta 124.6, g = 0.5: F = 0.0156334..., RhoD = 16.1765...; a grain of
// 150 Ma with 300 ppm over 20 squares has RhoI = 121.933..., expected Ni = 243.867... and
// expected Ns = 367.226... (ratio 1.50585...), whose zeta age is 150 Ma again.
[[nodiscard]] ExpectedCounts expectedCounts(const SimulatedCalibration& calibration, const AgeConstants& constants,
                                            double age, double uranium, double squares, double ratioFactor);

// The same inputs seen from the counts side, as the lower band's "Average Ns:" and "Ns/Ni:" can
// show them: the expected Ns and Ns/Ni of a crystal of the mean uranium content over the mean
// number of squares, each averaged over the synthetic ages (no extra error). The inputs must pass
// checkTrackCountModel.
struct CountsOverview {
    double averageNs = 0;
    double ratio = 0;
};

[[nodiscard]] CountsOverview countsOverview(const TrackCountModel& model, const std::vector<double>& syntheticAges,
                                            const Settings& settings, const AgeConstants& constants);

// Why the panel's inputs are out of their bounds (message for the window), or nothing.
[[nodiscard]] std::optional<Message> checkTrackCountInputs(const TrackCountModel& model);

// Why the inputs cannot be simulated (message for the window), or nothing when they can: the
// synthetic ages, then checkTrackCountInputs, then the settings' geometry factor.
[[nodiscard]] std::optional<Message> checkTrackCountModel(const TrackCountModel& model,
                                                          const std::vector<double>& syntheticAges,
                                                          const Settings& settings);

// Draws the sample, crystal by crystal, each from the generator in this order:
//  1. its age: syntheticAges[Int(u × n)] for the n synthetic ages (u uniform in [0, 1));
//  2. its uranium: uranium × a log-normal factor of mean 1 and the uranium's variation;
//  3. its squares: squares × such a factor of the squares' variation, rounded to a whole number,
//     at least 1;
//  4. its ratio factor: a log-normal factor of mean 1 and the extra-Poissonian error (exactly 1,
//     no draw, for an error of 0);
//  5. Ni, then Ns: Poisson deviates of the expected counts above.
// Ns = 0 is stored as 1e-7, as the loaders do; a count (or number of squares) above 1e9, the most
// a data file holds, is held at 1e9. The header names the sample "SIM", records the
// inputs as text and takes the settings' first irradiation code ("SIM" without one). The inputs
// must pass checkTrackCountModel. Ages and statistics follow from CALCnumbersDAT.
[[nodiscard]] MeasuredData simulateTrackCounts(const TrackCountModel& model, const std::vector<double>& syntheticAges,
                                               const Settings& settings, const AgeConstants& constants,
                                               UniformGenerator& generator);

}  // namespace kelvara
