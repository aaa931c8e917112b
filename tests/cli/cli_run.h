#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include "kelvara_test_paths.h"
#include "process_scratch.h"

namespace kelvara::cli_testing {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A folder of this test process for outputs and written files.
inline std::filesystem::path scratchFolder()
{
    return test_support::processScratch();
}

inline std::string contentOf(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Runs `kelvara-cli COMMAND ARGUMENTS` (arguments already quoted for the shell). Standard output
// goes to a file of the scratch folder and is read back, or, when `output` names another place
// to send it, there and is not read. `prefix` goes before the program in the shell's line: settings
// of its environment (NAME=VALUE) or a command such as `ulimit -v KB;`.
inline CliRun runCli(const std::string& command, const std::string& arguments, const std::string& output = "",
                     const std::string& prefix = "")
{
    const auto folder = scratchFolder();
    const std::string line = prefix + " " + std::string(KELVARA_CLI) + " " + command + " " + arguments + " >"
        + (output.empty() ? (folder / "out").string() : output) + " 2>" + (folder / "err").string();
    const int status = std::system(line.c_str());
    return CliRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, output.empty() ? contentOf(folder / "out") : "",
        contentOf(folder / "err")};
}

// The JSON a successful run prints; a failed run fails the test and gives an empty object.
inline nlohmann::json cliJson(const std::string& command, const std::string& arguments)
{
    const CliRun run = runCli(command, arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run.status == 0 ? nlohmann::json::parse(run.out) : nlohmann::json::object();
}

// A run that must fail: its exit status and the first line it writes to stderr.
struct CliFailure {
    std::string command;
    std::string arguments;
    int status;
    std::string firstErrorLine;
};

inline void PrintTo(const CliFailure& failure, std::ostream* os)
{
    *os << failure.command << " " << failure.arguments;
}

inline void expectFailure(const CliFailure& failure)
{
    const CliRun run = runCli(failure.command, failure.arguments);
    EXPECT_EQ(run.status, failure.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), failure.firstErrorLine);
}

}  // namespace kelvara::cli_testing
