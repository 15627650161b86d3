#include "host/desktop/lab/LabOptions.h"

#include <unistd.h>
#include <cstring>
#include <functional>
#include <string_view>

#include "game/data/AppCenter.h"
#include "host/desktop/OptionValue.h"

namespace {

constexpr long MAX_SEED = 0x7fffffffL;
constexpr int MAX_JOBS = 1024;

// A whole number in min..max written with digits only (no sign, no leading space).
bool toWhole(const char* text, long min, long max, long& out) {
    return text && *text >= '0' && *text <= '9' && toLong(text, min, max, out);
}

bool toShard(const char* text, int& shard, int& shards) {
    const char* slash = text ? std::strchr(text, '/') : nullptr;
    if (!slash) return false;
    std::string first(text, slash);
    long i = 0, k = 0;
    if (!toWhole(first.c_str(), 1, MAX_SEED, i) || !toWhole(slash + 1, 1, MAX_SEED, k) || i > k)
        return false;
    shard = int(i);
    shards = int(k);
    return true;
}

using Mode = LabOptions::Mode;
using Apply = std::function<bool(LabOptions&, const char*)>;

struct Flag {
    const char* name;
    const char* expected;  // null for switches
    Mode mode;             // the only mode it belongs to
    bool both;             // belongs to both modes
    Apply apply;
};

Apply text(std::string LabOptions::*field) {
    return [field](LabOptions& o, const char* v) {
        o.*field = v;
        return !(o.*field).empty();
    };
}

const Flag FLAGS[] = {
    {"--lab", nullptr, Mode::RUN, false, [](LabOptions&, const char*) { return true; }},
    {"--lab-report", nullptr, Mode::REPORT, false, [](LabOptions&, const char*) { return true; }},
    {"--matches", "a whole number 1 or more", Mode::RUN, false,
     [](LabOptions& o, const char* v) { return toWhole(v, 1, MAX_SEED, o.matches); }},
    {"--seed", "a whole number 0..2147483647", Mode::RUN, false,
     [](LabOptions& o, const char* v) { return toWhole(v, 0, MAX_SEED, o.seed); }},
    {"--jobs", "a whole number 1..1024", Mode::RUN, false,
     [](LabOptions& o, const char* v) {
         long j = 0;
         if (!toWhole(v, 1, MAX_JOBS, j)) return false;
         o.jobs = int(j);
         return true;
     }},
    {"--battle", "single, multi or both", Mode::RUN, false,
     [](LabOptions& o, const char* v) {
         std::string_view b = v;
         if (b == "both")
             o.battles = {"single", "multi"};
         else if (b == "single" || b == "multi")
             o.battles = {std::string(b)};
         else
             return false;
         return true;
     }},
    {"--hero-skill", "a skill id 1..10 or all", Mode::RUN, false,
     [](LabOptions& o, const char* v) {
         if (std::string_view(v) == "all") {
             o.skills.clear();
             for (int id = 1; id <= SKILL_COUNT; ++id) o.skills.push_back(id);
             return true;
         }
         int id = 0;
         if (!HeroBuild::parseSkill(v, id)) return false;
         o.skills = {id};
         return true;
     }},
    {"--hero-talents", "three talent levels A,B,C, each 0..5", Mode::RUN, false,
     [](LabOptions& o, const char* v) { return HeroBuild::parseTalents(v, o.talents); }},
    {"--shard", "I/K with 1 <= I <= K", Mode::RUN, false,
     [](LabOptions& o, const char* v) { return toShard(v, o.shard, o.shards); }},
    {"--out", "a file name", Mode::RUN, false, text(&LabOptions::out)},
    {"--resume", nullptr, Mode::RUN, false,
     [](LabOptions& o, const char*) { return o.resume = true; }},
    {"--frames", "a whole number 1 or more", Mode::RUN, false,
     [](LabOptions& o, const char* v) { return toWhole(v, 1, 1L << 40, o.frames); }},
    {"--chart", "a file name", Mode::REPORT, false, text(&LabOptions::chart)},
    {"--csv", "a file name", Mode::REPORT, false, text(&LabOptions::csv)},
    {"--res", "a folder", Mode::RUN, true, text(&LabOptions::res)},
};

const char* modeName(Mode mode) {
    return mode == Mode::RUN ? "--lab" : "--lab-report";
}

}  // namespace

bool LabOptions::wanted(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--lab" || arg == "--lab-report") return true;
    }
    return false;
}

LabOptions LabOptions::parse(int argc, const char* const* argv) {
    LabOptions o;
    bool run = false, report = false;
    for (int i = 1; i < argc; ++i) {
        run = run || std::string_view(argv[i]) == "--lab";
        report = report || std::string_view(argv[i]) == "--lab-report";
    }
    if (run && report) {
        o.error = "--lab and --lab-report cannot be used together";
        return o;
    }
    o.mode = report ? Mode::REPORT : Mode::RUN;
    bool matchesGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (o.mode == Mode::REPORT && arg.rfind("--", 0) != 0) {
            o.inputs.emplace_back(arg);
            continue;
        }
        const Flag* flag = nullptr;
        for (const Flag& f : FLAGS)
            if (arg == f.name) flag = &f;
        if (!flag) {
            o.error = "unknown option '" + std::string(arg) + "' for " + modeName(o.mode);
            return o;
        }
        if (!flag->both && flag->mode != o.mode) {
            o.error = std::string(arg) + " goes with " + modeName(flag->mode) + ", not " +
                      modeName(o.mode);
            return o;
        }
        o.error = takeOption(*flag, argc, argv, i, o);
        if (!o.error.empty()) return o;
        matchesGiven = matchesGiven || arg == "--matches";
    }
    if (o.mode == Mode::REPORT) {
        if (o.inputs.empty()) o.error = "--lab-report needs at least one result file";
        return o;
    }
    if (!matchesGiven) {
        o.error = "--lab needs --matches N";
    } else if (o.out.empty()) {
        o.error = "--lab needs --out FILE.jsonl";
    } else if (o.seed + o.matches - 1 > MAX_SEED) {
        o.error = "--seed " + std::to_string(o.seed) + " with --matches " +
                  std::to_string(o.matches) + " goes beyond the last seed 2147483647";
    } else if (o.jobs == 0) {
        long cores = sysconf(_SC_NPROCESSORS_ONLN);
        o.jobs = cores > 0 && cores <= MAX_JOBS ? int(cores) : 1;
    }
    return o;
}

long LabOptions::firstSeed() const {
    return seed + long(static_cast<long long>(matches) * (shard - 1) / shards);
}

long LabOptions::endSeed() const {
    return seed + long(static_cast<long long>(matches) * shard / shards);
}

std::vector<HeroBuild> LabOptions::builds() const {
    std::vector<HeroBuild> all;
    for (int skill : skills) all.push_back(HeroBuild{skill, talents});
    return all;
}
