// Throughput of the balance lab as a user runs it: the brawler executable with
// --lab, whole matches (single battle, the hero on the autopilot), with 1 and
// with 8 worker processes. Each iteration plays 16 matches per job, so every
// worker is busy for the same number of matches.
//
// Counters: matches_per_second (wall clock); cpu_seconds_per_match (of the
// lab and its workers); cores_used (their CPU time over the wall time). On a
// machine shared with other work the 8-job figure is bounded by the cores
// actually free: cores_used shows how many the workers got, and the lab
// scales if matches_per_second / cores_used stays what it is with one job.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int MATCHES_PER_JOB = 16;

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

double childCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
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
    double cpuBefore = childCpuSeconds();
    auto wallBefore = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!runLab(jobs, matches, out)) {
            state.SkipWithError("the lab run failed");
            break;
        }
        played += matches;
    }
    double cpu = childCpuSeconds() - cpuBefore;
    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    std::remove(out.c_str());
    rmdir(dir);
    if (played > 0) state.counters["cpu_seconds_per_match"] = cpu / double(played);
    state.counters["cores_used"] = wall > 0 ? cpu / wall : 0;
    state.counters["matches_per_second"] =
        benchmark::Counter(double(played), benchmark::Counter::kIsRate);
    state.counters["jobs"] = jobs;
}

}  // namespace

BENCHMARK(BM_LabThroughput)->Arg(1)->Arg(8)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

BENCHMARK_MAIN();
