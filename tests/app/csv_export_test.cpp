// The synthetic sample, the working set and the measured grains as comma-separated tables.
#include <gtest/gtest.h>

#include <sstream>

#include "app/csv_export.h"
#include "data/measured_ages.h"
#include "model/nodes.h"
#include "model/synthesize.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

// Splits a table into rows at each CR LF and rows into fields at each comma; quoted fields are not
// handled.
std::vector<std::vector<std::string>> rowsOf(const std::string& table)
{
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start < table.size()) {
        const std::size_t end = table.find("\r\n", start);
        // The last line must end with CR LF as well; a missing terminator fails the test and stops
        // the parse.
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        if (end == std::string::npos)
            break;
        std::vector<std::string> fields;
        std::stringstream line(table.substr(start, end - start));
        for (std::string field; std::getline(line, field, ',');)
            fields.push_back(field);
        // getline gives no field after a trailing comma, so an empty one is added: "3,55,0,0,,,,"
        // yields seven fields from getline and eight with this one.
        if (table[end - 1] == ',')
            fields.emplace_back();
        rows.push_back(fields);
        // Skips past the two characters of CR LF.
        start = end + 2;
    }
    return rows;
}

TEST(CsvExport, TheSyntheticSampleReadsBackExactly)
{
    SynthesisModel model;
    setDefaultModel(model);
    // Synthesizes on an age axis from 100 to 200; the grain arrays are read from index 1.
    SYNTHETIZE(model, AgeAxis{100, 200});
    const auto rows = rowsOf(syntheticSampleCsv(model));
    // A header row plus one row per grain: 1 + 100 = 101.
    ASSERT_EQ(rows.size(), 101u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"grain", "GrainElev", "SyntAge"}));
    for (int grain = 1; grain <= 100; ++grain) {
        const auto& row = rows[static_cast<std::size_t>(grain)];
        ASSERT_EQ(row.size(), 3u);
        EXPECT_EQ(row[0], std::to_string(grain));
        // Exact equality: the printed number must parse back to the very same double.
        EXPECT_EQ(parseNumber(row[1]), model.GrainElev[static_cast<std::size_t>(grain)]);
        EXPECT_EQ(parseNumber(row[2]), model.SyntAge[static_cast<std::size_t>(grain)]);
    }
}

TEST(CsvExport, TheWorkingSetHoldsNselRows)
{
    SynthesisModel model;
    model.Nsel = 3;
    model.SelAge[1] = 101.25;
    model.SelAge[2] = 0.1;
    model.SelAge[3] = 1e-7;
    // Only the first Nsel ages are written, and 1e-7 is printed as "1e-07"; with Nsel at 0 only
    // the header remains.
    EXPECT_EQ(workingSetCsv(model), "grain,SelAge\r\n1,101.25\r\n2,0.1\r\n3,1e-07\r\n");
    model.Nsel = 0;
    EXPECT_EQ(workingSetCsv(model), "grain,SelAge\r\n");
}

TEST(CsvExport, MeasuredGrainsLeaveUndefinedFieldsEmpty)
{
    MeasuredData sample;
    sample.Ngrain = 3;
    sample.NgrainUsed = 3;
    sample.SampleKind = kSingleSample;
    sample.GlassCode = 1;
    sample.DATzeta = 120;
    sample.DATrhoD = 4.85;
    sample.DATsqArea = 100;
    // Per grain: Ns, Ni and the number of squares; grain 2 has a near-zero Ns, grain 3 has no
    // induced tracks and no squares.
    const double counts[3][3] = {{40, 30, 20}, {1e-7, 12, 15}, {55, 0, 0}};
    for (int grain = 1; grain <= 3; ++grain) {
        sample.DATns[grain] = counts[grain - 1][0];
        sample.DATni[grain] = counts[grain - 1][1];
        sample.DATsq[grain] = static_cast<float>(counts[grain - 1][2]);
    }
    Settings settings;
    settings.LambdaF = 0.846;
    // The return value is discarded; only what the call leaves in sample is used below.
    static_cast<void>(CALCnumbersDAT(sample, settings, AgeConstants{}));
    const AgeSummary ages = summarizeAges(sample, settings, AgeConstants{});
    const auto rows = rowsOf(measuredGrainsCsv(sample, ages));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"grain", "Ns", "Ni", "squares", "RhoS", "RhoI", "age", "age_se"}));
    // A whole count is written without a decimal part.
    EXPECT_EQ(rows[1][1], "40");
    EXPECT_EQ(parseNumber(rows[1][6]), sample.DATage[1]);
    EXPECT_EQ(parseNumber(rows[1][7]), ages.ageSE[1]);
    // A zero-track grain shows its count, 0.
    EXPECT_EQ(rows[2][1], "0");
    // Its age error is still written.
    EXPECT_NE(rows[2][7], "");
    // No squares: no densities; no induced tracks: no age and no error.
    EXPECT_EQ(rows[3], (std::vector<std::string>{"3", "55", "0", "0", "", "", "", ""}));
}

}  // namespace
}  // namespace kelvara
