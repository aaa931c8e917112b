/*
 * Renders a StatsReport in two forms. statsJson builds one ordered JSON object holding the sample
 * metadata, per-grain counts and ages, summary statistics, captions and notices. printStatsTable
 * writes the same data as aligned text. Both treat the report's ages pointer as optional and add
 * the central age, pooled age and per-grain errors only when it is set. Undefined values become
 * null in the JSON and "n/a" or "-" in the table.
 */
#include "cli/stats_output.h"

#include <algorithm>
#include <iomanip>

#include "data/grain_records.h"
#include "platform/numbers.h"

namespace kelvara::cli {
namespace {

using Json = nlohmann::ordered_json;

// An empty optional becomes JSON null, so an undefined statistic still appears as a key instead of
// being dropped.
Json orNull(const std::optional<double>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

// Grains are 1-based: the loop reads indices 1 to Ngrain, so index 0 of each per-grain array is
// never output.
Json grainsJson(const MeasuredData& sample, const AgeSummary* ages)
{
    Json grains = Json::array();
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        grains.push_back({{"ns", sample.DATns[grain]}, {"ni", sample.DATni[grain]},
            {"squares", static_cast<double>(sample.DATsq[grain])}, {"rhoS", orNull(sample.DATrhoS[grain])},
            {"rhoI", orNull(sample.DATrhoI[grain])}, {"age", orNull(sample.DATage[grain])}});
        // age_se is added only when a summary exists, so without one each grain object has six
        // keys.
        if (ages)
            grains.back()["age_se"] = orNull(ages->ageSE[grain]);
    }
    return grains;
}

Json dispersionIntervalJson(const std::optional<DispersionInterval>& interval)
{
    if (!interval)
        return nullptr;
    return Json::array({interval->low, interval->high});
}

Json centralAgeJson(const std::optional<CentralAge>& central)
{
    if (!central)
        return nullptr;
    // Inside a central age, t, se, disp and iterations are always present, while the optional
    // errors and the interval may be null.
    return {{"t", central->t}, {"se", central->se}, {"se_with_calibration", orNull(central->seWithCalibration)},
        {"disp", central->disp}, {"disp_se", orNull(central->dispSE)},
        {"disp_ci95", dispersionIntervalJson(central->dispCI95)}, {"iterations", central->iterations}};
}

Json pooledAgeJson(const std::optional<PooledAge>& pooled)
{
    if (!pooled)
        return nullptr;
    return {{"t", pooled->t}, {"se", pooled->se}, {"se_with_calibration", orNull(pooled->seWithCalibration)}};
}

// A defined value is formatted with the mask and an undefined one prints as n/a, so a grain
// without an age shows n/a in the Age column.
std::string shown(const std::optional<double>& value, const char* mask)
{
    return value ? formatMask(*value, mask) : "n/a";
}

// An empty caption prints as a dash, so every statistics row has a value column.
std::string orDash(const std::string& caption)
{
    return caption.empty() ? "-" : caption;
}

// The "Central age:" / "Pooled age:" block of the table.
void printAgeSummary(const AgeSummary& ages, std::ostream& out)
{
    const AgeSummaryCaptions captions = ageSummaryCaptions(ages, {"+/-", "zeta, RhoD"});
    // std::left persists across the later setw calls, so every label in this block is left-aligned
    // in a 22-wide column.
    out << std::left << std::setw(22) << "Central age:" << (ages.central ? captions.centralAge + " Ma" : "-") << "\n";
    out << std::setw(22) << "  dispersion" << orDash(captions.dispersion);
    // The note follows the dispersion caption on the same line: " (N passes)" when the run
    // converged, otherwise " (not converged after N passes)".
    if (ages.central)
        out << (ages.central->converged ? " (" : " (not converged after ") << ages.central->iterations << " passes)";
    out << "\n" << std::setw(22) << "Pooled age:" << (ages.pooled ? captions.pooledAge + " Ma" : "-") << "\n";
}

}  // namespace

Json statsJson(const StatsReport& report)
{
    const MeasuredData& sample = report.sample;
    const MeasuredStatistics& statistics = report.statistics;
    const MeasuredCaptions& captions = statistics.captions;
    // ordered_json keeps insertion order, so the keys appear in the output in the order they are
    // assigned below.
    Json result;
    result["ngrain"] = sample.Ngrain;
    result["mineral"] = sample.DATmineral.toText();
    result["glass"] = sample.DATglass.toText();
    result["mineral_code"] = sample.MineralCode;
    result["glass_code"] = sample.GlassCode;
    result["zeta"] = sample.DATzeta;
    result["rhoD"] = sample.DATrhoD;
    result["sq_area"] = sample.DATsqArea;
    result["sample_kind"] = sample.SampleKind;
    result["grains"] = grainsJson(sample, report.ages);
    result["stats"] = {{"mean", orNull(statistics.MeasMean)}, {"sd", orNull(statistics.MeasSD)},
        {"se", orNull(statistics.MeasSE)}, {"skew", orNull(statistics.MeasSkew)},
        {"kurt", orNull(statistics.MeasKurt)}, {"disp", orNull(statistics.MeasDisp)},
        {"khi2", orNull(statistics.MeasKhi2)}, {"khi_p", orNull(statistics.MeasKhiP)}};
    result["captions"] = {{"lblDATn", captions.lblDATn}, {"lblDATmean", captions.lblDATmean},
        {"lblDATsd", captions.lblDATsd}, {"lblDATskew", captions.lblDATskew}, {"lblDATkurt", captions.lblDATkurt},
        {"lblDATdisp", captions.lblDATdisp}, {"lblDATkhi", captions.lblDATkhi}};
    Json notices = Json::array();
    for (const Message& notice : report.notices)
        notices.push_back({{"title", notice.title}, {"text", notice.text}});
    result["notices"] = notices;
    // central_age and pooled_age exist only when a summary is present; if the summary lacks one of
    // the two ages, that key is null.
    if (report.ages) {
        result["central_age"] = centralAgeJson(report.ages->central);
        result["pooled_age"] = pooledAgeJson(report.ages->pooled);
    }
    return result;
}

void printStatsTable(const StatsReport& report, std::ostream& out)
{
    const MeasuredData& sample = report.sample;
    out << "Sample " << sample.FileTitle << ": " << sample.DATmineral.toText() << " on " << sample.DATglass.toText()
        << ", zeta " << plainText(sample.DATzeta) << ", RhoD " << plainText(sample.DATrhoD)
        << " x 10^5 cm^-2, square " << plainText(sample.DATsqArea) << " um^2\n\n";
    // Each column uses the same setw for its header and its values, so the right-aligned values
    // line up under the headers.
    out << std::right << std::setw(6) << "Grain" << std::setw(9) << "Ns" << std::setw(9) << "Ni" << std::setw(9)
        << "Squares" << std::setw(10) << "RhoS" << std::setw(10) << "RhoI" << std::setw(11) << "Age (Ma)" << "\n";
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        // A zero-track grain holds Ns = 1e-7 for the computations; the report shows its count, 0.
        const double ns = sample.DATns[grain] == kZeroTrackNs ? 0 : sample.DATns[grain];
        out << std::setw(6) << grain << std::setw(9) << plainText(ns) << std::setw(9)
            << plainText(sample.DATni[grain]) << std::setw(9) << plainText(sample.DATsq[grain]) << std::setw(10)
            << shown(sample.DATrhoS[grain], "0.00") << std::setw(10) << shown(sample.DATrhoI[grain], "0.00")
            << std::setw(11) << shown(sample.DATage[grain], "0.00") << "\n";
    }
    out << "RhoS and RhoI in 10^5 tracks per cm^2.\n\n";

    const MeasuredCaptions& captions = report.statistics.captions;
    // The labels pair with the caption fields in the same order as the JSON captions object.
    const std::pair<const char*, std::string> rows[] = {{"Number of grains", captions.lblDATn},
        {"Mean age (Ma)", captions.lblDATmean}, {"Standard error (Ma)", captions.lblDATsd},
        {"Skewness", captions.lblDATskew}, {"Kurtosis", captions.lblDATkurt},
        {"Dispersion", captions.lblDATdisp}, {"P(chi^2) (%)", captions.lblDATkhi}};
    // std::left replaces the grain table's right alignment and stays in effect for
    // printAgeSummary.
    for (const auto& [label, caption] : rows)
        out << std::left << std::setw(22) << label << orDash(caption) << "\n";
    if (report.ages)
        printAgeSummary(*report.ages, out);
    for (const Message& notice : report.notices) {
        std::string text = notice.text;
        // Each carriage return becomes a newline, so a text containing "\r\n" prints a blank line
        // at that point.
        std::replace(text.begin(), text.end(), '\r', '\n');
        out << "\nNotice (" << notice.title << "):\n" << text << "\n";
    }
}

}  // namespace kelvara::cli
