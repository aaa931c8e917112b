/*
 * Simulates the track counts of a zircon sample on CN_1 glass from a list of synthetic ages and a
 * model of uranium, counting area and extra-Poissonal spread. simulatedCalibration fixes the zeta,
 * the one-to-one factor and a dosimeter density for the chosen one-to-one age. expectedCounts
 * turns an age, a uranium content and an area into expected Ns and Ni under that calibration.
 * simulateTrackCounts draws each grain from one UniformGenerator, while countsOverview averages
 * expected counts without any draws. The check functions refuse inputs outside their bounds;
 * simulateTrackCounts does not call them itself.
 */
#include "data/track_simulation.h"

#include <algorithm>
#include <cmath>

#include "data/grain_records.h"
#include "data/load_messages.h"
#include "data/sample_load.h"
#include "platform/age_limits.h"
#include "platform/numbers.h"
#include "platform/random_deviates.h"

namespace kelvara {
namespace {

// These agree with mineralCodeOf("Zircon") and glassCodeOf("CN_1"), the names the simulated header
// carries.
constexpr int kZircon = 2;
constexpr int kCN1 = 1;
// Bounds of the inputs: they keep every expected count finite and, but for far tails of the
// log-normal draws, below the largest count a data file holds.
constexpr double kMostUranium = 1e4;
constexpr double kMostSquares = 1e4;
constexpr double kMostVariation = 200;

// A count as a data file can hold it.
double storableCount(std::int64_t count)
{
    // Counts above the largest a data file holds are cut to that value.
    return std::fmin(static_cast<double>(count), kMaxGrainCount);
}

Message refusal(const std::string& text)
{
    return Message{text, kProgramTitle, MessageIcon::Exclamation};
}

bool within(double value, double low, double high)
{
    return value >= low && value <= high;
}

std::string inputsText(const TrackCountModel& model)
{
    return "Crystals " + plainText(model.crystals) + ", U " + plainText(model.uranium) + " ppm (V.C. "
        + plainText(model.uraniumVariation) + " %), squares " + plainText(model.squares) + " (V.C. "
        + plainText(model.squaresVariation) + " %)";
}

MeasuredData simulatedHeader(const TrackCountModel& model, const SimulatedCalibration& calibration,
                             const Settings& settings)
{
    MeasuredData sample;
    // The count is truncated. checkTrackCountInputs keeps it a whole number from 1 to kMaxGrains,
    // which the GrainArray indexing needs.
    sample.Ngrain = static_cast<int>(model.crystals);
    sample.NgrainUsed = sample.Ngrain;
    sample.DAThdr1 = Value::text("SIM");
    sample.DAThdr2 = Value::text("Simulated track counts");
    sample.DAThdr3 = Value::text(inputsText(model));
    sample.DAThdr4 = Value::text("One-to-one age " + plainText(model.oneToOneAge) + " Ma, extra-Poissonal error "
        + plainText(model.extraPoissonError) + " %");
    // The first irradiation of the settings labels the sample, or "SIM" when the list is empty.
    sample.DATirr = settings.IrrCode.empty() ? Value::text("SIM") : settings.IrrCode.front();
    sample.DATzeta = calibration.zeta;
    sample.DATzetaFromSettings = calibration.zetaFromSettings;
    sample.DATsqArea = kSimulatedSquareArea;
    sample.DATrhoD = calibration.rhoD;
    sample.DATglass = Value::text("CN_1");
    sample.DATmineral = Value::text("Zircon");
    sample.MineralCode = mineralCodeOf(sample.DATmineral);
    sample.GlassCode = glassCodeOf(sample.DATglass);
    // A single sample, so CALCnumbersDAT computes the densities and ages of the simulated grains.
    sample.SampleKind = kSingleSample;
    return sample;
}

}  // namespace

SimulatedCalibration simulatedCalibration(double oneToOneAge, const Settings& settings, const AgeConstants& constants)
{
    SimulatedCalibration calibration;
    const double tableZeta = settings.ZetaTab[kZircon][kCN1];
    // The table's zeta is used only when ZetaFromSetting is the integer 1 and the zircon/CN_1 cell
    // is above 0; otherwise kSimulatedZeta is used.
    const bool tableInUse = sameValue(settings.ZetaFromSetting, Value::integer(1));
    calibration.zetaFromSettings = tableInUse && tableZeta > 0;
    calibration.zeta = calibration.zetaFromSettings ? tableZeta : kSimulatedZeta;
    // The age in Ma times 1e6 gives years. expm1 gives e^(λt) − 1 without losing precision when λt
    // is small.
    calibration.oneToOneFactor = std::expm1(constants.LambdaD * oneToOneAge * 1e6);
    // This ρD makes the ratio Ns/Ni = 1 give the one-to-one age under t = ln(1 + λζgρD·Ns/Ni) / λ,
    // with ρD in 10^5 per cm². A geometry factor of 0 would divide by zero here.
    calibration.rhoD
        = calibration.oneToOneFactor / (settings.GeomFactor * constants.LambdaD * calibration.zeta * 1e5);
    return calibration;
}

ExpectedCounts expectedCounts(const SimulatedCalibration& calibration, const AgeConstants& constants, double age,
                              double uranium, double squares, double ratioFactor)
{
    // The induced density scales with the grain's uranium relative to the dosimeter glass's.
    const double rhoI = calibration.rhoD * uranium / kDosimeterUranium;
    // This is the same area-to-density conversion as CALCnumbersDAT, so recomputing from the
    // counts gives back rhoI.
    const double ni = rhoI * squares * kSimulatedSquareArea * 0.001;
    // At the one-to-one age the ratio is 1. For young ages expm1 is nearly linear, so twice that
    // age gives a ratio close to 2.
    const double ratio = std::expm1(constants.LambdaD * age * 1e6) / calibration.oneToOneFactor;
    // The extra-Poissonal factor scales only the expected Ns.
    return ExpectedCounts{ni * ratio * ratioFactor, ni};
}

CountsOverview countsOverview(const TrackCountModel& model, const std::vector<double>& syntheticAges,
                              const Settings& settings, const AgeConstants& constants)
{
    const SimulatedCalibration calibration = simulatedCalibration(model.oneToOneAge, settings, constants);
    CountsOverview overview;
    for (const double age : syntheticAges) {
        // A factor of 1 leaves out the extra-Poissonal spread, and the model's own uranium and
        // squares are used without variation.
        const ExpectedCounts counts = expectedCounts(calibration, constants, age, model.uranium, model.squares, 1);
        overview.averageNs += counts.ns;
        overview.ratio += counts.ns / counts.ni;
    }
    const auto count = static_cast<double>(syntheticAges.size());
    overview.averageNs /= count;
    overview.ratio /= count;
    return overview;
}

std::optional<Message> checkTrackCountInputs(const TrackCountModel& model)
{
    // Every check here is a comparison that fails on NaN, so NaN inputs are refused as well. The
    // floor test refuses counts such as 2.5.
    if (!within(model.crystals, 1, kMaxGrains) || model.crystals != std::floor(model.crystals))
        return refusal("The number of crystals must be a whole number from 1 to 300.");
    if (!(model.uranium > 0 && model.uranium <= kMostUranium))
        return refusal("The uranium content must be above 0 and at most 10000 ppm.");
    if (!(model.squares >= 1 && model.squares <= kMostSquares))
        return refusal("The number of grid squares must be from 1 to 10000.");
    if (!within(model.uraniumVariation, 0, kMostVariation) || !within(model.squaresVariation, 0, kMostVariation)
        || !within(model.extraPoissonError, 0, kMostVariation))
        return refusal("The coefficients of variation and the extra-Poissonal error must be from 0 to 200 %.");
    if (!within(model.oneToOneAge, kLeastAgeMa, kMostAgeMa))
        return refusal("The one-to-one age of the irradiation must be from " + plainText(kLeastAgeMa) + " to "
                       + plainText(kMostAgeMa) + " Ma.");
    return std::nullopt;
}

std::optional<Message> checkTrackCountModel(const TrackCountModel& model, const std::vector<double>& syntheticAges,
                                            const Settings& settings)
{
    if (syntheticAges.empty())
        return refusal("There is no synthetic age distribution yet: click on a plot to start.");
    for (const double age : syntheticAges)
        if (!within(age, -kMostAgeMa, kMostAgeMa))
            return refusal("The synthetic ages must lie between -10000 and 10000 Ma.");
    if (auto refused = checkTrackCountInputs(model))
        return refused;
    // The geometry factor divides in simulatedCalibration, so 0, a negative value or infinity is
    // refused.
    if (!(settings.GeomFactor > 0 && std::isfinite(settings.GeomFactor)))
        return refusal("The geometry factor of the settings must be above 0.");
    return std::nullopt;
}

MeasuredData simulateTrackCounts(const TrackCountModel& model, const std::vector<double>& syntheticAges,
                                 const Settings& settings, const AgeConstants& constants, UniformGenerator& generator)
{
    const SimulatedCalibration calibration = simulatedCalibration(model.oneToOneAge, settings, constants);
    MeasuredData sample = simulatedHeader(model, calibration, settings);
    const double count = static_cast<double>(syntheticAges.size());
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        // The index is floor(u × count), capped at count − 1 in case the generator returns 1. With
        // 4 ages, u = 0.999 picks index 3.
        const auto index = static_cast<std::size_t>(std::fmin(std::floor(generator.next() * count), count - 1));
        const double age = syntheticAges[index];
        // The coefficient of variation is given in percent, so 20 % becomes 0.2.
        const double uranium = model.uranium * lognormalFactor(model.uraniumVariation / 100, generator);
        // Squares are rounded and kept between 1 and kMaxGrainCount, so every grain has a counted
        // area above 0 and its densities are defined.
        const double squares = std::clamp(
            std::round(model.squares * lognormalFactor(model.squaresVariation / 100, generator)), 1.0, kMaxGrainCount);
        const double ratioFactor = lognormalFactor(model.extraPoissonError / 100, generator);
        const ExpectedCounts expected = expectedCounts(calibration, constants, age, uranium, squares, ratioFactor);
        // Draws happen in a fixed order: index, uranium, squares, extra factor, then Ni before Ns.
        // Reordering them changes the sample a given generator state produces.
        const double ni = storableCount(poissonDeviate(expected.ni, generator));
        const double ns = storableCount(poissonDeviate(expected.ns, generator));
        sample.DATni[grain] = ni;
        // A zero Ns is stored as kZeroTrackNs, just as CALCnumbersDAT does for a loaded file.
        sample.DATns[grain] = ns == 0 ? kZeroTrackNs : ns;
        sample.DATsq[grain] = static_cast<float>(squares);
    }
    return sample;
}

}  // namespace kelvara
