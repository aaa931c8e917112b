#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace kelvara::cli {

// Exit statuses of kelvara-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a load failure or a refused input
inline constexpr int kExitUsage = 2;

// A subcommand gets its arguments (without the subcommand's name) and the two output streams.
using CommandFunction = std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)>;

struct Command {
    std::string usage;
    CommandFunction run;
};

// Writes "kelvara-cli COMMAND: reason" to err and gives the usage exit status: the one way every
// subcommand reports a malformed command line.
int usageError(const std::string& command, const std::string& reason, std::ostream& err);

// Every subcommand registers itself from its own file with a static CommandRegistration.
std::map<std::string, Command>& commands();

struct CommandRegistration {
    CommandRegistration(const std::string& name, std::string usage, CommandFunction run);
};

}  // namespace kelvara::cli
