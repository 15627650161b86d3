// Throughput of the balance lab as a user runs it: the brawler executable with
// --lab, whole matches (single battle, the hero on the autopilot), with 1 and
// with 8 worker processes. Each iteration plays 4 matches per job, so every
// worker is busy for the same number of matches.
//
// Counter: matches_per_second (wall clock). On a machine shared with other
// work the 8-job figure is bounded by the cores actually free: say what the
// load was when quoting it.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int MATCHES_PER_JOB = 4;

// Runs the lab; false when it did not succeed.
bool runLab(int jobs, int matches, const std::string& out) {
    std::remove(out.c_str());
    std::vector<std::string> args = {BRAWLER_EXECUTABLE,
                                     "--lab",
                                     "--matches",
                                     std::to_string(matches),
                                     "--jobs",
                                     std::to_string(jobs),
                                     "--seed",
                                     "1000",
                                     "--out",
                                     out,
                                     "--res",
                                     BRAWLER_RES_DIR};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_LabThroughput(benchmark::State& state) {
    int jobs = int(state.range(0));
    int matches = jobs * MATCHES_PER_JOB;
    char dir[] = "/tmp/brawler-lab-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string out = std::string(dir) + "/bench.jsonl";
    long played = 0;
    for (auto _ : state) {
        if (!runLab(jobs, matches, out)) {
            state.SkipWithError("the lab run failed");
            break;
        }
        played += matches;
    }
    std::remove(out.c_str());
    rmdir(dir);
    state.counters["matches_per_second"] =
        benchmark::Counter(double(played), benchmark::Counter::kIsRate);
    state.counters["jobs"] = jobs;
}

}  // namespace

BENCHMARK(BM_LabThroughput)->Arg(1)->Arg(8)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

BENCHMARK_MAIN();
