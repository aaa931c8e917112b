/*
 * Runs the replay subcommand: it reads one script file, parses it into lines and runs them in a
 * ReplaySession that is given the script's folder, with results written to out. A read failure
 * exits with kExitFailure, while a parse error or a problem reported by the run exits with
 * kExitUsage.
 */
#include <filesystem>

#include "app/replay_driver.h"
#include "cli/command.h"
#include "cli/options.h"
#include "platform/text_file.h"

namespace kelvara::cli {
namespace {

int runReplay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options options({}, {});
    if (!options.parse(args))
        return usageError("replay", options.error(), err);
    if (options.positional().size() != 1)
        return usageError("replay", "give exactly one script file", err);
    const std::string& script = options.positional().front();
    const auto text = readTextFile(script);
    if (!text) {
        err << text.error().describe() << "\n";
        return kExitFailure;
    }
    const auto lines = parseReplayScript(text.value(), script);
    if (!lines) {
        err << lines.error().describe() << "\n";
        return kExitUsage;
    }
    // For a bare file name parent_path() is empty, so the session is given an empty string.
    ReplaySession session(std::filesystem::path(script).parent_path().string());
    const std::string problem = session.run(lines.value(), out);
    if (!problem.empty()) {
        err << LoadError{script, 0, problem}.describe() << "\n";
        return kExitUsage;
    }
    return kExitOk;
}

const CommandRegistration registration("replay", "replay SCRIPT", runReplay);

}  // namespace
}  // namespace kelvara::cli
