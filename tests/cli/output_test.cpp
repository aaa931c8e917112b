// Every subcommand's output must reach its destination: what cannot be written is a failure.
// A malformed command line gets the same one line from every subcommand.
#include <gtest/gtest.h>

#include "cli_run.h"
#include "platform/paths.h"

namespace kelvara {
namespace {
// This file's own helpers, apart from those of the files compiled with it in one batch.
namespace output_test {

using namespace cli_testing;

struct OutputCase {
    const char* command;
    std::string arguments;
};

void PrintTo(const OutputCase& c, std::ostream* os)
{
    *os << c.command << " " << c.arguments;
}

class UnwritableOutputTest : public testing::TestWithParam<OutputCase> {};

// The full device takes no byte; it is only written to, as any program's output may be.
TEST_P(UnwritableOutputTest, FailsWithOneLine)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no full device on this machine";
    const CliRun run = runCli(GetParam().command, GetParam().arguments, "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("kelvara-cli ") + GetParam().command + ": cannot write the output\n");
}

const std::string kDemo = joinPath(programFolder(), "pop-207.zir");

INSTANTIATE_TEST_SUITE_P(Commands, UnwritableOutputTest,
    testing::Values(OutputCase{"stats", kDemo}, OutputCase{"stats", kDemo + " --table"}, OutputCase{"synth", ""},
        OutputCase{"compare", kDemo}));

class MalformedCommandLineTest : public testing::TestWithParam<CliFailure> {};

TEST_P(MalformedCommandLineTest, GivesOneUsageLine)
{
    expectFailure(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Commands, MalformedCommandLineTest,
    testing::Values(CliFailure{"replay", "", 2, "kelvara-cli replay: give exactly one script file"},
        CliFailure{"replay", "a.replay b.replay", 2, "kelvara-cli replay: give exactly one script file"},
        CliFailure{"replay", "--speed 2 a.replay", 2, "kelvara-cli replay: unknown option --speed"},
        CliFailure{"elevation", "--rows 3 hills.csv", 2, "kelvara-cli elevation: unknown option --rows"},
        CliFailure{"stats", "--table", 2, "kelvara-cli stats: give exactly one sample file"},
        CliFailure{"synth", "--select", 2, "kelvara-cli synth: option --select needs a value"}));

}  // namespace output_test
}  // namespace
}  // namespace kelvara
