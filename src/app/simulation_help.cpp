/*
 * Builds the Help text on the simulation models from fixed strings: three helpers each give one
 * section, and simulationModelsText joins them with the profile fit's text from fit_help, in a
 * fixed order with a blank line between sections.
 */
#include "app/simulation_help.h"

#include "app/fit_help.h"

namespace kelvara {
namespace {

// Every paragraph break in these texts is two carriage returns, with no line feed.
constexpr const char* CR = "\r";

std::string trackCountText()
{
    // The worked example in this text follows from its own formulas: with LambdaD = 1.55125e-10
    // and T = 100 Ma, F = exp(0.0155125) - 1 = 0.0156334, and with g = 0.5 and zeta 124.6, RhoD =
    // 0.0156334 / (0.5 x 1.55125e-10 x 124.6 x 1e5) = 16.1765.
    return std::string("Track-count simulation (Analysis, Track-Count Simulation). The window grows to show the panel "
                       "'Computing synthetic single grain age distribution'. 'Simulate' counts a zircon sample on "
                       "the CN_1 dosimeter glass, with squares of 100 square micrometres, as a laboratory would "
                       "count it.")
        + CR + CR
        + "Calibration: zeta is the settings' zeta of zircon on CN_1 (120 when the settings give none), g the "
          "geometry factor of the settings, LambdaD = 1.55125e-10 per year. For the one-to-one age T: F = exp(LambdaD "
          "x T x 1e6) - 1 and RhoD = F / (g x LambdaD x zeta x 1e5) (1e5 tracks per square cm), so that Ns/Ni = 1 "
          "gives the age T."
        + CR + CR
        + "One crystal, from the window's random numbers u (uniform in 0..1) in this order: 1. its age t = the "
          "synthetic age number Int(u x 100) + 1; 2. its uranium = U x L(V. C. of Uranium); 3. its squares = "
          "Round(S x L(V. C. of Grid Number)), at least 1; 4. its ratio factor R = L(Extra-Poissonal Error), exactly 1 "
          "for 0 %; 5. Ni, then Ns, Poisson numbers of the expected counts. L(c) is a log-normal factor of mean 1: "
          "exp(s z - s x s / 2) with s x s = ln(1 + c x c) and z a standard normal number (c as a fraction)."
        + CR + CR
        + "Expected counts: RhoI = RhoD x uranium / 39.8; expected Ni = RhoI x squares x 100 x 0.001; expected Ns = "
          "expected Ni x (exp(LambdaD x t x 1e6) - 1) / F x R. Example: T = 100 Ma, zeta 124.6, g = 0.5 give F = "
          "0.0156334 and RhoD = 16.1765; a crystal of 150 Ma with 300 ppm over 20 squares has RhoI = 121.933, "
          "expected Ni = 243.867 and expected Ns = 367.226, whose zeta age is 150 Ma again."
        + CR + CR
        + "The counted sample goes through the same computation as a data file: single-grain ages, mean age, "
          "standard deviation, skewness, kurtosis, dispersion and chi-square probability, shown in the column "
          "'Simulated:' and as the light magenta point of the Pearson plot. 'Save simulated sample' writes it as a "
          "CL data file (version 3.3) that 'Load CL Data File' reads back."
        + CR + CR
        + "' Age [Ma]:' shows the mean of the synthetic ages the crystals are drawn from; it is not an input. In "
          "the lower band, 'V. C. of Area [%]:' is the panel's 'V. C. of Grid Number:' and 'V. C. of U [%]:' its "
          "'Var. Coef. of Uranium:' (one value, two places); 'Average Ns:' and 'Ns/Ni:' show the expected Ns and "
          "Ns/Ni of a crystal of the mean uranium over the mean number of squares, averaged over the synthetic ages.";
}

std::string powerCurveText()
{
    // A single paragraph: the grain counts, the two samples drawn with replacement, the
    // Kolmogorov-Smirnov test and the 5 % and 80 % levels.
    return std::string("Power curve (Analysis, Power Curve). For N = 20, 40, 60, 80, 100 and 120 grains, each run "
                       "draws N ages from the synthetic sample (with the random error of 'Add error' when it is "
                       "checked) and N ages from the second sample (the measured sample's single-grain ages, or the "
                       "synthetic ages of a saved scenario with the same error), both with replacement, and tests "
                       "them with the two-sample Kolmogorov-Smirnov test (exact p-value). The power is the share of "
                       "runs whose p-value is at most 5 %; the grey line marks 80 %. Every calculation starts from the "
                       "seed shown in the window, so the same two samples give the same curve.");
}

std::string envelopeText()
{
    // Two paragraphs: how the runs are made and seeded, then how the histogram, Pearson plot and
    // rows show their spread and when the envelope is dropped.
    return std::string("Envelope (Calculate envelope). The button repeats the random degradation that the checked "
                       "boxes of the lower band describe: a random selection of the number of crystals given beside "
                       "'Select randomly', and/or the extra-Poissonian error of 'Extra-Poiss. Error [%]:'. It repeats "
                       "it as many times as 'Runs:' says (10 to 100000, default 1000), each time from the noise-free "
                       "synthetic sample, run r with its own random numbers from the fixed seed 20261212, so the same "
                       "scenario and settings always give the same envelope on any number of threads, and "
                       "kelvara-cli envelope with the same options prints the same numbers. The window's own random "
                       "draws are not disturbed.")
        + CR + CR
        + "On the histogram, the pale blue box behind each bar spans the 5 % to 95 % range of that bar's count over "
          "the runs and the darker line marks the median count (quantiles interpolated linearly between neighbouring "
          "sorted values); the bars in front are the working set as shown. On the Pearson plot the pale dots are the "
          "runs' points, under the two main points: where a sample of this size and error may fall. The three rows "
          "under the plot give the 5-95 % ranges of the mean age, skewness and kurtosis. The envelope goes when the "
          "model, the age axis, the bin width, the measured sample or the degradation (check boxes, crystals, error) "
          "changes. A long calculation shows a progress window with Cancel.";
}

}  // namespace

std::string simulationModelsText()
{
    // Order of the help: track count, power curve, envelope, then the profile fit.
    return trackCountText() + CR + CR + powerCurveText() + CR + CR + envelopeText() + CR + CR + profileFitText();
}

}  // namespace kelvara
