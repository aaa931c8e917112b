#include <filesystem>

#include "app/replay_driver.h"
#include "cli/command.h"
#include "platform/text_file.h"

namespace kelvara::cli {
namespace {

int runReplay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 1) {
        err << "usage: kelvara-cli replay SCRIPT\n";
        return kExitUsage;
    }
    const auto text = readTextFile(args[0]);
    if (!text) {
        err << text.error().describe() << "\n";
        return kExitFailure;
    }
    const auto lines = parseReplayScript(text.value(), args[0]);
    if (!lines) {
        err << lines.error().describe() << "\n";
        return kExitUsage;
    }
    ReplaySession session(std::filesystem::path(args[0]).parent_path().string());
    const std::string problem = session.run(lines.value(), out);
    if (!problem.empty()) {
        err << args[0] << ": " << problem << "\n";
        return kExitUsage;
    }
    return kExitOk;
}

const CommandRegistration registration("replay", "replay SCRIPT", runReplay);

}  // namespace
}  // namespace kelvara::cli
