/*
 * Builds a catchment's elevation curve in two passes over the masked cells. Both passes go through
 * forEachCell, so they see the same cells, with elevations floored at 0 m and the same weights.
 * The first pass counts the cells, finds the lowest and highest elevation, the total weight and
 * the weighted mean, and refuses a curve that cannot exist. The second pass fills three histograms
 * at once: 65536 fine bins for the percentiles, and weighted and area rows of a round width for
 * the hypsometries. The rows become elevation files placed on the picture. The percentiles give
 * the model's node positions as a percent of the axis.
 */
#include "catchment/catchment_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/nodes.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

// Bins of the weight histogram the percentiles are read from: about 1/65536 of the relief wide.
constexpr std::size_t kFineBins = std::size_t{1} << 16;

// Calls visit(elevation, area, weight) for every cell of the mask with data and a weight, the
// elevation raised to 0 m when below; returns the number of cells left out for want of a weight.
template <class Visit>
std::size_t forEachCell(const Dem& dem, const CellMask& mask, const std::vector<float>* weights, Visit visit)
{
    const RasterGrid& grid = dem.grid;
    std::size_t unweighted = 0;
    for (int row = 0; row < grid.rows; ++row) {
        const double area = grid.cellArea(row);
        // Cells are stored row by row, so a row is the contiguous run that starts at index(0,
        // row); the area is taken once per row, because cellArea depends only on the row.
        const std::size_t first = grid.index(0, row);
        for (std::size_t cell = first; cell < first + static_cast<std::size_t>(grid.columns); ++cell) {
            if (!mask[cell] || !dem.hasData(cell))
                continue;
            // Without rasters a cell's weight is its area alone; a NaN weight is counted and the
            // cell is not visited.
            const double weight = weights != nullptr ? (*weights)[cell] : 1.0;
            if (std::isnan(weight)) {
                ++unweighted;
                continue;
            }
            // The third argument is the weight proper, the area times the raster product;
            // elevations below 0 m enter as 0.
            visit(std::max(0.0, static_cast<double>(dem.elevation[cell])), area, area * weight);
        }
    }
    return unweighted;
}

// Equal bins from low to high; a value goes into the bin that holds it, the highest into the last.
struct Bins {
    double low = 0;
    double width = 1;
    std::vector<double> totals;

    Bins(double from, double binWidth, std::size_t count) : low(from), width(binWidth), totals(count, 0) {}
    void add(double elevation, double weight)
    {
        // A value v goes into floor((v − low) / width), clamped to the bins. For example, with low
        // 100, width 50 and 3 bins, 249 lands in bin 2, and 250 gives 3, which is clamped to 2.
        // This is how the highest elevation, which sits exactly on the upper edge, ends up in the
        // last bin.
        const double position = std::floor((elevation - low) / width);
        const auto bin = static_cast<std::size_t>(std::clamp(position, 0.0, static_cast<double>(totals.size() - 1)));
        totals[bin] += weight;
    }
};

// The smallest width of 1, 2 or 5 times a power of ten that cuts low..high into at most
// kMaxHypsoRows rows starting at a multiple of it.
double rowWidth(double low, double high)
{
    // Tries the widths 0.001, 0.002, 0.005, 0.01 and so on. The rows are counted as floor(high/w)
    // − floor(low/w) + 1. For 120..1835 m, a width of 100 needs 18 − 1 + 1 = 18 rows, and a width
    // of 200 needs 9 − 0 + 1 = 10.
    for (double power = 1e-3;; power *= 10)
        for (const double multiple : {1.0, 2.0, 5.0}) {
            const double width = multiple * power;
            if (std::floor(high / width) - std::floor(low / width) + 1 <= kMaxHypsoRows)
                return width;
        }
}

std::array<double, kCurvePercentiles> percentiles(const Bins& bins, double total, double low, double high)
{
    // running is the cumulative weight up to and including each bin. It never decreases, so
    // lower_bound finds the first bin whose cumulative weight reaches the target.
    std::vector<double> running(bins.totals.size());
    double sum = 0;
    for (std::size_t bin = 0; bin < bins.totals.size(); ++bin)
        running[bin] = sum += bins.totals[bin];
    std::array<double, kCurvePercentiles> quantiles{};
    for (std::size_t percent = 0; percent < quantiles.size(); ++percent) {
        const double target = total * static_cast<double>(percent) / 100;
        // Inside that bin the elevation is linear in the share of the bin's weight still needed.
        // For example, with 100 of weight before it, a bin weight of 2 and a target of 101.5, the
        // share is 0.75 and the elevation is low + (bin + 0.75) · width.
        const auto bin = static_cast<std::size_t>(std::lower_bound(running.begin(), running.end(), target) - running.begin());
        // lower_bound returns the end when every running total lies below the target; min keeps
        // the index on the last bin.
        const std::size_t last = std::min(bin, running.size() - 1);
        const double before = last == 0 ? 0 : running[last - 1];
        const double share = bins.totals[last] > 0 ? (target - before) / bins.totals[last] : 0;
        quantiles[percent] = std::clamp(bins.low + (static_cast<double>(last) + share) * bins.width, low, high);
    }
    // The ends are set exactly, whatever the binning: 0 % is the lowest elevation and 100 % the
    // highest.
    quantiles.front() = low;
    quantiles.back() = high;
    return quantiles;
}

ElevationFile elevationFileOf(const Bins& rows, const CurvePicture& picture, double elevMax, int axisMaximum)
{
    // The file's highest elevation is the larger of the picture's HypsoElevMax and the data's; the
    // axis maximum is stored as text.
    ElevationFile file{{}, std::max(picture.HypsoElevMax, elevMax), std::to_string(axisMaximum), picture.title};
    Hypsometry& hypsometry = file.hypsometry;
    double total = 0;
    for (const double weight : rows.totals)
        total += weight;
    // Rows are filled from index 1, with entry 0 read as the start of the cumulative sum. A row's
    // elevation is its mid-point: a 100 m row starting at 100 m sits at 150 m. Its frequency is
    // its percent of all the rows' weight.
    hypsometry.HypsoN = static_cast<int>(rows.totals.size());
    for (std::size_t row = 1; row <= rows.totals.size(); ++row) {
        hypsometry.HypsoElev[row] = rows.low + (static_cast<double>(row) - 0.5) * rows.width;
        hypsometry.HypsoFreq[row] = rows.totals[row - 1] / total * 100;
        hypsometry.HypsoCum[row] = hypsometry.HypsoCum[row - 1] + hypsometry.HypsoFreq[row];
        hypsometry.HypsoFreqMax = std::max(hypsometry.HypsoFreqMax, hypsometry.HypsoFreq[row]);
    }
    // Cannot fail: the axis maximum and the total are above 0.
    static_cast<void>(placeHypsometry(hypsometry, axisMaximum, picture.width, picture.height));
    return file;
}

std::vector<double> nodesInPercent(const CatchmentCurve& curve, bool sevenLayers)
{
    std::vector<double> nodes;
    for (const double elevation : nodeElevations(curve, sevenLayers))
        nodes.push_back(elevation / curve.elevAxisMax * 100);
    return nodes;
}

}  // namespace

std::vector<double> nodeElevations(const CatchmentCurve& curve, bool sevenLayers)
{
    std::vector<double> elevations;
    // nodeLevel's result is used as the percentile index into quantiles.
    for (const int slot : nodesInUse(sevenLayers))
        elevations.push_back(curve.quantiles[static_cast<std::size_t>(nodeLevel(slot))]);
    return elevations;
}

Result<CatchmentCurve> catchmentCurve(const Dem& dem, const CellMask& mask, const std::vector<float>* weights,
                                      const CurvePicture& picture)
{
    CatchmentCurve curve;
    // Starting the minimum at +∞ and the maximum at −∞ lets the first cell set both.
    curve.elevMin = std::numeric_limits<double>::infinity();
    curve.elevMax = -curve.elevMin;
    double total = 0;
    double weightedSum = 0;
    double area = 0;
    std::size_t belowZero = 0;
    const std::size_t unweighted = forEachCell(dem, mask, weights, [&](double elevation, double cellArea, double weight) {
        ++curve.cells;
        // Elevations arrive already floored, so exactly 0 counts here; cells lying truly at 0 m
        // are counted too.
        belowZero += elevation == 0 ? 1 : 0;
        curve.elevMin = std::min(curve.elevMin, elevation);
        curve.elevMax = std::max(curve.elevMax, elevation);
        total += weight;
        weightedSum += weight * elevation;
        area += cellArea;
    });
    if (curve.cells == 0)
        return LoadError{dem.path, 0, "the catchment holds no cell with an elevation and a weight"};
    // The negated comparison also refuses a NaN total, and isfinite refuses a total that
    // overflowed to infinity.
    if (!(total > 0) || !std::isfinite(total))
        return LoadError{dem.path, 0, "the weights of the catchment's cells add up to " + plainText(total)};
    // The axis must reach the picture's HypsoElevMax as well as the data's highest point.
    const auto axisMaximum = elevationAxisMaximum(std::max(picture.HypsoElevMax, curve.elevMax));
    if (!axisMaximum || *axisMaximum == 0)
        return LoadError{dem.path, 0, "highest elevation " + plainText(curve.elevMax) + " m leaves the elevation axis no length"};
    curve.elevAxisMax = *axisMaximum;
    curve.areaKm2 = area / 1e6;
    curve.elevMean = weightedSum / total;
    if (unweighted > 0)
        curve.notices.push_back(std::to_string(unweighted) + " cells without a weight are left out");
    if (belowZero > 0)
        curve.notices.push_back(std::to_string(belowZero) + " cells at or below 0 m count at 0 m");

    const double relief = curve.elevMax - curve.elevMin;
    // With zero relief, all the weight goes into one fine bin of width 1, which avoids a bin width
    // of 0.
    Bins fine(curve.elevMin, relief > 0 ? relief / kFineBins : 1, relief > 0 ? kFineBins : 1);
    const double width = rowWidth(curve.elevMin, curve.elevMax);
    // Rows start at the multiple of the width at or below the lowest elevation, so their edges are
    // round numbers; the row count is the one rowWidth checked.
    const double firstRow = std::floor(curve.elevMin / width) * width;
    const auto rowCount = static_cast<std::size_t>(std::floor(curve.elevMax / width) - std::floor(curve.elevMin / width)) + 1;
    Bins weighted(firstRow, width, rowCount);
    Bins areas(firstRow, width, rowCount);
    // The second pass needs the minimum, maximum and width from the first; its count of unweighted
    // cells is ignored, as the first pass already reported it.
    forEachCell(dem, mask, weights, [&](double elevation, double cellArea, double weight) {
        fine.add(elevation, weight);
        weighted.add(elevation, weight);
        areas.add(elevation, cellArea);
    });
    curve.quantiles = percentiles(fine, total, curve.elevMin, curve.elevMax);
    curve.reference = elevationFileOf(weighted, picture, curve.elevMax, curve.elevAxisMax);
    // Only with weights would the area hypsometry differ from the reference, so it is built only
    // then.
    if (weights != nullptr)
        curve.areaOnly = elevationFileOf(areas, picture, curve.elevMax, curve.elevAxisMax);
    curve.nodes7 = nodesInPercent(curve, true);
    curve.nodes11 = nodesInPercent(curve, false);
    return curve;
}

}  // namespace kelvara
