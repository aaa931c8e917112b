/*
 * Scores a scenario's synthetic grain ages against a measured sample as a log-likelihood. make
 * builds, once, a grid of per-grain densities from track counts or log ages, refusing uncalibrated
 * counts and samples with too few grains. logLikelihood places the synthetic ages on that grid
 * with cubic or linear weights, smooths them with a Gaussian of width σ, and adds, for each grain,
 * the log of the dot product of the grain's row with that mixture. The kernel, deposit and mixing
 * buffers are members rewritten on each call, so one instance should serve one call at a time.
 */
#include "analysis/scenario_likelihood.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <string>

#include "analysis/binomial_family.h"
#include "analysis/log_age_family.h"

namespace kelvara {
namespace {

// The kernel is cut at 4.5 σ: with σ 0.1 and a grid step of 0.02, reach = ceil(4.5 × 0.1 / 0.02) =
// 23 points on each side.
constexpr double kKernelReach = 4.5;
// Below this share of its largest density a grain is read with the linear sharing.
constexpr double kTrustCubicFrom = 1e-6;

LoadError tooFew(std::size_t grains, const std::string& noun)
{
    return LoadError{"", 0,
        "a fit needs at least " + std::to_string(kFewestFitGrains) + " " + noun + ", the sample has "
            + std::to_string(grains)};
}

Result<GrainGrid> gridOf(const CountData& data)
{
    if (!data.equation.calibrated())
        return LoadError{"", 0, "the sample's glass code selects no calibration: its counts have no ages"};
    const BinomialFamily family(data.grains);
    if (family.grains() < kFewestFitGrains)
        return tooFew(family.grains(), "grains with tracks");
    std::vector<double> estimates;
    std::vector<double> errors;
    double induced = 0;
    for (const TrackCounts& grain : data.grains) {
        // Grains without any track add nothing to the estimates.
        if (grain.ns + grain.ni < 1)
            continue;
        // Adding 0.5 to each count keeps the log ratio and its error finite for zero counts: ns 0
        // and ni 4 give log(0.5 / 4.5) ≈ −2.20 with error √(2 + 0.22) ≈ 1.49.
        estimates.push_back(std::log((grain.ns + 0.5) / (grain.ni + 0.5)));
        errors.push_back(std::sqrt(1 / (grain.ns + 0.5) + 1 / (grain.ni + 0.5)));
        induced += grain.ni;
    }
    // The negated test also catches a total that is not a number.
    if (!(induced > 0))
        return LoadError{"", 0, "no grain has an induced track: the sample's ratio has no bound"};
    return makeGrainGrid(family, estimates, errors);
}

Result<GrainGrid> gridOf(const LogAges& ages)
{
    if (ages.z.size() < kFewestFitGrains)
        return tooFew(ages.z.size(), "ages with errors");
    return makeGrainGrid(LogAgeFamily(ages), ages.z, ages.se);
}

// Σ a_g b_g in four running sums, so that the compiler may use vector registers.
double dot(std::span<const double> a, std::span<const double> b)
{
    std::array<double, 4> sums{};
    std::size_t g = 0;
    for (; g + 4 <= a.size(); g += 4)
        for (std::size_t k = 0; k < 4; ++k)
            sums[k] += a[g + k] * b[g + k];
    // The one to three products left over go into the first sum.
    for (; g < a.size(); ++g)
        sums[0] += a[g] * b[g];
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

}  // namespace

Result<ScenarioLikelihood> ScenarioLikelihood::make(const PeakData& data)
{
    auto grid = std::visit([](const auto& grains) { return gridOf(grains); }, data);
    if (!grid)
        return grid.error();
    return ScenarioLikelihood(std::make_shared<const GrainGrid>(std::move(grid.value())), AgeScale(data));
}

ScenarioLikelihood::ScenarioLikelihood(std::shared_ptr<const GrainGrid> grid, AgeScale scale)
    : m_grid(std::move(grid)), m_scale(std::move(scale))
{
}

double ScenarioLikelihood::logLikelihood(std::span<const double> modelAges, double sigma) const
{
    const GrainGrid& grid = *m_grid;
    // σ = 0 gives a reach of 0: a one-point kernel of weight 1, so the ages are placed without
    // smoothing.
    const auto reach = static_cast<std::size_t>(sigma > 0 ? std::ceil(kKernelReach * sigma / grid.step) : 0);

    // The Gaussian of σ on the grid, offsets -reach..reach.
    m_kernel.assign(2 * reach + 1, 0);
    double kernelSum = 0;
    for (std::size_t j = 0; j <= 2 * reach; ++j) {
        const double z = (static_cast<double>(j) - static_cast<double>(reach)) * grid.step;
        // Setting the centre to 1 directly avoids 0 / 0 when σ is 0.
        m_kernel[j] = j == reach ? 1 : std::exp(-0.5 * (z / sigma) * (z / sigma));
        kernelSum += m_kernel[j];
    }

    const auto spreadOver = spread(modelAges, reach, kernelSum, Sharing::Cubic, m_mixing);
    const std::size_t first = spreadOver.first;
    const std::size_t last = spreadOver.second;
    // No synthetic age landed where it reaches the grid, so the scenario gives the data no chance.
    if (first > last)
        return -std::numeric_limits<double>::infinity();
    const auto inRange = [first, last](std::span<const double> values) { return values.subspan(first, last - first + 1); };
    bool linearMade = false;
    // The score starts from the grid's logScale, and each grain adds the log of its density below.
    double total = grid.logScale;
    for (std::size_t i = 0; i < grid.grains; ++i) {
        double sum = dot(inRange(grid.row(i)), inRange(m_mixing));
        // Far out in a grain's tail the cubic's small negative weights can outweigh what the
        // model leaves there; the linear sharing, never negative, reads such grains.
        if (sum < kTrustCubicFrom) {
            // The linear mixing is built at most once per call and reused for every later grain
            // that needs it.
            if (!linearMade)
                spread(modelAges, reach, kernelSum, Sharing::Linear, m_linearMixing);
            linearMade = true;
            sum = dot(inRange(grid.row(i)), inRange(m_linearMixing));
        }
        total += std::log(sum);
    }
    return total;
}

std::pair<std::size_t, std::size_t> ScenarioLikelihood::spread(std::span<const double> modelAges, std::size_t reach,
                                                               double kernelSum, Sharing sharing,
                                                               std::vector<double>& mixing) const
{
    const GrainGrid& grid = *m_grid;
    // The grid widened by the reach: a location beyond it lies more than the reach from every
    // point and adds nothing. Cell c sits at grid point c - reach.
    const std::size_t cells = grid.points + 2 * reach;
    m_deposit.assign(cells, 0);
    // Each age's weights sum to 1 and the kernel's points to kernelSum, so after smoothing each
    // age contributes 1/n in total.
    const double weight = 1 / (static_cast<double>(modelAges.size()) * kernelSum);
    for (const double age : modelAges) {
        const double u = (m_scale.valueOf(age) - grid.origin) / grid.step + static_cast<double>(reach);
        // The cubic writes cells cell − 1..cell + 2, so u must lie in [1, cells − 2); other ages,
        // including non-numbers, are dropped.
        if (!(u >= 1 && u < static_cast<double>(cells - 2)))
            continue;
        const auto cell = static_cast<std::size_t>(u);
        const double f = u - static_cast<double>(cell);
        if (sharing == Sharing::Linear) {
            m_deposit[cell] += weight * (1 - f);
            m_deposit[cell + 1] += weight * f;
            continue;
        }
        // These are cubic Lagrange weights at cells −1, 0, 1 and 2: f = 0 puts all weight on cell,
        // and f = 0.5 gives −1/16, 9/16, 9/16, −1/16.
        m_deposit[cell - 1] -= weight * f * (f - 1) * (f - 2) / 6;
        m_deposit[cell] += weight * (f + 1) * (f - 1) * (f - 2) / 2;
        m_deposit[cell + 1] -= weight * (f + 1) * f * (f - 2) / 2;
        m_deposit[cell + 2] += weight * (f + 1) * f * (f - 1) / 6;
    }

    // Cell c reaches the points c - 2 reach..c, kernel offsets g - c + 2 reach.
    mixing.assign(grid.points, 0);
    std::size_t first = grid.points;
    std::size_t last = 0;
    for (std::size_t cell = 0; cell < cells; ++cell) {
        const double mass = m_deposit[cell];
        if (mass == 0)
            continue;
        // Points are clipped to the grid. With reach 2, cell 1 sits at point −1, reaches points 0
        // and 1, and reads kernel entries 3 and 4.
        const std::size_t from = cell >= 2 * reach ? cell - 2 * reach : 0;
        const std::size_t to = std::min(cell, grid.points - 1);
        const double* kernel = m_kernel.data() + (from + 2 * reach - cell);
        double* out = mixing.data() + from;
        for (std::size_t g = 0; g <= to - from; ++g)
            out[g] += mass * kernel[g];
        // first and last bound the points any deposit touched, so logLikelihood takes dot products
        // over that range only.
        first = std::min(first, from);
        last = std::max(last, to);
    }
    return {first, last};
}

}  // namespace kelvara
