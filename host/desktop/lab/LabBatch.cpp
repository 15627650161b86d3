#include "host/desktop/lab/LabBatch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "host/desktop/lab/LabProgress.h"
#include "host/desktop/lab/LabResultFile.h"

namespace {

using Key = std::tuple<std::string, HeroBuild, long>;

Key keyOf(const LabResult& r) {
    return {r.battle, r.build, r.seed};
}

int refuse(const std::string& why) {
    std::fprintf(stderr, "brawler: %s\n", why.c_str());
    return 2;
}

bool hasContent(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

}  // namespace

std::vector<LabMatch> LabBatch::matchesOf(const LabOptions& o) {
    std::vector<LabMatch> all;
    std::vector<HeroBuild> builds = o.builds();
    for (long seed = o.firstSeed(); seed < o.endSeed(); ++seed)
        for (const std::string& battle : o.battles)
            for (const HeroBuild& build : builds)
                all.push_back({battle, build, seed, o.frames, o.res});
    return all;
}

int LabBatch::run(const LabOptions& o, const LabRunner::Play& play) {
    LabResultFile::Contents kept;
    if (hasContent(o.out)) {
        if (!o.resume)
            return refuse(o.out +
                          " already holds results; add --resume to play only the "
                          "missing matches, or choose another --out");
        std::string error;
        if (!LabResultFile::read(o.out, kept, error)) return refuse("cannot resume: " + error);
    }
    LabResultFile file;
    bool cut = false;
    std::string error;
    if (!file.open(o.out, cut, error)) return refuse(error);
    if (cut)
        std::fprintf(stderr, "brawler: %s: dropped a cut last line (its match is played again)\n",
                     o.out.c_str());

    std::set<Key> have;
    for (const LabResult& r : kept.results) have.insert(keyOf(r));
    std::vector<LabMatch> todo;
    for (LabMatch& m : matchesOf(o))
        if (!have.count({m.battle, m.build, m.seed})) todo.push_back(std::move(m));
    std::printf(
        "lab: %zu matches to play with %d jobs (seeds %ld..%ld, shard %d/%d)%s\n", todo.size(),
        o.jobs, o.firstSeed(), o.endSeed() - 1, o.shard, o.shards,
        kept.results.empty()
            ? ""
            : (", " + std::to_string(kept.results.size()) + " already in " + o.out).c_str());
    std::fflush(stdout);

    LabProgress progress(stderr, long(todo.size()), isatty(STDERR_FILENO) == 1);
    std::vector<LabResult> results = kept.results;
    LabRunner runner(play, o.jobs);
    LabRunner::Outcome outcome = runner.run(todo, [&](const LabResult& r, std::string& why) {
        if (!file.append(r, why)) return false;
        results.push_back(r);
        progress.matchDone();
        return true;
    });
    progress.finish();
    file.close();
    for (const std::string& f : outcome.failures) std::fprintf(stderr, "brawler: %s\n", f.c_str());
    if (!outcome.stopError.empty())
        std::fprintf(stderr, "brawler: %s\n", outcome.stopError.c_str());
    long missing = long(todo.size()) - outcome.played;
    if (outcome.interrupted) {
        std::fprintf(stderr,
                     "brawler: stopped; %ld of %zu matches played, %s keeps them (run again "
                     "with --resume for the other %ld)\n",
                     outcome.played, todo.size(), o.out.c_str(), missing);
        return 130;
    }
    if (missing > 0) {
        std::fprintf(stderr, "brawler: %ld matches missing from %s; run again with --resume\n",
                     missing, o.out.c_str());
        return 1;
    }
    std::sort(results.begin(), results.end(),
              [](const LabResult& a, const LabResult& b) { return a.key() < b.key(); });
    if (!LabResultFile::rewrite(o.out, results, error)) {
        std::fprintf(stderr, "brawler: %s\n", error.c_str());
        return 1;
    }
    std::printf("lab: %zu results in %s\n", results.size(), o.out.c_str());
    return 0;
}
