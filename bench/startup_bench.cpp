// What starting a program costs: the whole process of a short kelvara-cli command (user + system
// CPU from the child's resource usage, libraries mapped and relocated included), and the window's
// start-up to its first drawn frame (a screenshot of the main window, offscreen). Each iteration
// also starts an empty process, so that `per_empty_process` shows the cost as a ratio that the
// load of a shared machine changes less than the times.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/process_scratch.h"

extern char** environ;

namespace {

struct ProcessCost {
    double cpuSeconds = 0;
    double wallSeconds = 0;
};

double seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

// Runs the program to its end with its output thrown away; `environment` is added to this process's.
ProcessCost runProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {})
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp(environment.size());
    for (std::size_t i = 0; i < environment.size(); ++i)
        envp[i] = const_cast<char*>(environment[i].c_str());
    for (char** variable = environ; *variable != nullptr; ++variable)
        envp.push_back(*variable);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error("cannot start " + arguments.front());
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments.front() + " failed");
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), wall};
}

// The CPU time of a process running the command, as each iteration's time.
void processCpu(benchmark::State& state, const std::vector<std::string>& command)
{
    double total = 0;
    double empty = 0;
    for (auto _ : state) {
        const double cpu = runProcess(command).cpuSeconds;
        state.SetIterationTime(cpu);
        total += cpu;
        empty += runProcess({"/bin/true"}).cpuSeconds;
    }
    state.counters["per_empty_process"] = empty > 0 ? total / empty : 0;
}

const std::string kCli = KELVARA_CLI;
const std::string kShare = KELVARA_BUILD_SHARE;

BENCHMARK_CAPTURE(processCpu, empty_process, std::vector<std::string>{"/bin/true"})
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(processCpu, cli_version, std::vector<std::string>{kCli, "version"})
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(processCpu, cli_stats, std::vector<std::string>{kCli, "stats", kShare + "/pop-207.zir"})
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(processCpu, cli_catchment, std::vector<std::string>{kCli, "catchment", kShare + "/demo-catchment-dem.tif"})
    ->UseManualTime()->Unit(benchmark::kMillisecond);

#ifdef KELVARA_DESKTOP
// From the start of the process to the main window drawn into a picture (and written), offscreen:
// the wall time, as a user waits for it, with its CPU time as a counter.
void windowToFirstFrame(benchmark::State& state)
{
    const auto picture = kelvara::test_support::processScratch() / "first-frame.png";
    double cpu = 0;
    for (auto _ : state) {
        const ProcessCost cost = runProcess({KELVARA_DESKTOP, "--screenshot", picture.string()}, {"QT_QPA_PLATFORM=offscreen"});
        state.SetIterationTime(cost.wallSeconds);
        cpu += cost.cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(windowToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace
