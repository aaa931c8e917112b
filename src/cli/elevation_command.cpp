// kelvara-cli elevation: the hypsometry of an elevation file as a first load reads it.
#include <nlohmann/json.hpp>

#include "app/json_line.h"
#include "cli/command.h"
#include "cli/options.h"
#include "elevation/elevation_file.h"
#include "model/layout.h"

namespace kelvara::cli {
namespace {

using Json = nlohmann::ordered_json;

// Skips element 0 and takes rows entries from 1: rows 3 gives elements 1, 2 and 3. The column must
// hold at least rows + 1 values.
Json rowsOf(const HypsoColumn& column, int rows)
{
    return Json(std::vector<double>(column.begin() + 1, column.begin() + 1 + rows));
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // No options or flags are accepted, only the positional file path.
    Options options({}, {});
    if (!options.parse(args))
        return usageError("elevation", options.error(), err);
    if (options.positional().size() != 1)
        return usageError("elevation", "give exactly one elevation file", err);
    const std::string path = options.positional().front();
    // The first load of a run: no earlier file has raised the highest elevation.
    const auto loaded = OpenELEVATIONfile(path, 0, layout::pictElev.width, layout::pictElev.height);
    if (!loaded) {
        // The general load message for the path comes first, then the specific error.
        err << elevationLoadMessage(path).text << "\n" << loaded.error().describe() << "\n";
        return kExitFailure;
    }
    const ElevationFile& file = loaded.value();
    const Hypsometry& hypsometry = file.hypsometry;
    Json result;
    result["rows"] = hypsometry.HypsoN;
    result["elev"] = rowsOf(hypsometry.HypsoElev, hypsometry.HypsoN);
    result["freq"] = rowsOf(hypsometry.HypsoFreq, hypsometry.HypsoN);
    result["cum"] = rowsOf(hypsometry.HypsoCum, hypsometry.HypsoN);
    result["max_caption"] = file.maxCaption;
    result["file_title"] = file.fileTitle;
    out << jsonLine(result) << "\n";
    return kExitOk;
}

// Registered during static initialisation, like the other subcommands.
const CommandRegistration registration("elevation", "elevation FILE.csv", run);

}  // namespace
}  // namespace kelvara::cli
