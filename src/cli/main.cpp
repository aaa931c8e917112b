// kelvara-cli: the program's computations without a window, printing JSON.
#include <clocale>
#include <cstdio>
#include <iostream>

#include "cli/command.h"
#include "model/working_set.h"
#include "platform/age_limits.h"
#include "platform/numbers.h"

namespace kelvara::cli {

// A function-local static is created on first use, so CommandRegistration objects in other files
// can add to it whatever the order in which files are initialized.
std::map<std::string, Command>& commands()
{
    static std::map<std::string, Command> registry;
    return registry;
}

CommandRegistration::CommandRegistration(const std::string& name, std::string usage, CommandFunction run)
{
    // emplace leaves an existing entry in place, so when a name is registered twice the first
    // registration stays.
    commands().emplace(name, Command{std::move(usage), std::move(run)});
}

int usageError(const std::string& command, const std::string& reason, std::ostream& err)
{
    err << "kelvara-cli " << command << ": " << reason << "\n";
    return kExitUsage;
}

}  // namespace kelvara::cli

namespace {

void printUsage(std::ostream& stream)
{
    using namespace kelvara;
    stream << "usage: kelvara-cli COMMAND [OPTIONS]\n";
    // std::map iterates in key order, so commands are listed alphabetically by name.
    for (const auto& [name, command] : kelvara::cli::commands())
        stream << "  " << command.usage << "\n";
    stream << "Every command: --young and --old from " << plainText(-kMostAgeMa) << " to " << plainText(kMostAgeMa)
           << " Ma, at least " << plainText(kNarrowestAgeAxisMa) << " Ma apart; --nsel and --select " << kMinSelection
           << " to " << kMaxWorkingSet << ". Past a limit the command exits 2.\n";
}

// True when everything printed reached standard output: a full disk or a closed pipe is only
// noticed when the buffers are flushed.
bool outputWritten()
{
    std::cout.flush();
    // This flushes both the C++ stream and C stdio, because output may have passed through either
    // one. Any error flag or failed flush counts as lost output.
    return std::cout.good() && std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Forcing the C locale makes numbers print and parse with a decimal point whatever the user's
    // locale is.
    std::setlocale(LC_ALL, "C");
    using namespace kelvara::cli;
    if (argc < 2) {
        printUsage(std::cerr);
        return kExitUsage;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printUsage(std::cout);
        return kExitOk;
    }
    const auto found = commands().find(name);
    if (found == commands().end()) {
        std::cerr << "kelvara-cli: unknown command " << name << "\n";
        printUsage(std::cerr);
        return kExitUsage;
    }
    // The arguments after the command name are passed to the command.
    const std::vector<std::string> args(argv + 2, argv + argc);
    const int status = found->second.run(args, std::cout, std::cerr);
    // Lost output is checked only after a successful run; a failing command keeps its own status.
    if (status == kExitOk && !outputWritten()) {
        std::cerr << "kelvara-cli " << name << ": cannot write the output\n";
        return kExitFailure;
    }
    return status;
}
