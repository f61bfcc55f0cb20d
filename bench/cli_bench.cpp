// ovrin-cli as a whole process, as a shell or a script starts it: loading, reading the file,
// computing, printing. Its output goes to /dev/null.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char **environ;

namespace {

// Runs the program with the arguments to its end; false when it could not be started or failed.
bool runToEnd(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), OVRIN_CLI);
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)
        && WEXITSTATUS(status) == 0;
}

void BM_CliHelp(benchmark::State &state)
{
    for (auto _ : state)
        if (!runToEnd({ "--help" }))
            state.SkipWithError("ovrin-cli --help failed");
}
BENCHMARK(BM_CliHelp)->Unit(benchmark::kMillisecond)->UseRealTime();

// The default instrument's readouts and its eleven rows.
void BM_CliTuning(benchmark::State &state)
{
    for (auto _ : state)
        if (!runToEnd({ "--tuning", OVRIN_SOURCE_DIR "/Ovrin.ini" }))
            state.SkipWithError("ovrin-cli --tuning failed");
}
BENCHMARK(BM_CliTuning)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
