#include "host/desktop/lab/LabReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/assets/AtomicFile.h"
#include "game/data/AppCenter.h"
#include "host/desktop/FormatText.h"
#include "host/desktop/lab/LabChart.h"
#include "host/desktop/lab/LabResultFile.h"

namespace {

constexpr double Z95 = 1.959963984540054;

const char* skillName(int id) {
    return id >= 1 && id <= SKILL_COUNT ? _SKILL_NAMES[id - 1] : "?";
}

// "34.5 %  32.4 .. 36.6 %"
std::string rateText(const LabReport::Group& g) {
    LabReport::Interval ci = LabReport::wilson(g.wins, g.matches);
    return formatText("%6.1f %%  %5.1f .. %5.1f %%", 100 * g.winRate(), 100 * ci.low,
                      100 * ci.high);
}

std::string csvRow(const char* section, const std::string& battle, int skill,
                   const std::string& talents, const LabReport::Group& g) {
    LabReport::Interval ci = LabReport::wilson(g.wins, g.matches);
    // The talent levels hold commas: quoted, as CSV wants.
    return formatText("%s,%s,%d,%s,\"%s\",%ld,%ld,%.4f,%.4f,%.4f,%.3f,%.2f,%.3f,%.3f\n", section,
                      battle.c_str(), skill, skillName(skill), talents.c_str(), g.matches, g.wins,
                      g.winRate(), ci.low, ci.high, g.mean(g.placeSum), g.mean(g.weightSum),
                      g.mean(g.killSum), g.mean(g.deathSum));
}

bool writeText(const std::string& path, const std::string& text) {
    std::string why;
    if (engine::AtomicFile::write(path, text.data(), text.size(), why)) return true;
    std::fprintf(stderr, "brawler: cannot write %s (%s)\n", path.c_str(), why.c_str());
    return false;
}

}  // namespace

LabReport::Interval LabReport::wilson(long wins, long matches) {
    if (matches <= 0) return {0, 1};
    double n = double(matches), p = double(wins) / n, z2 = Z95 * Z95;
    double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    double half = Z95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

void LabReport::Group::add(const LabResult& r) {
    ++matches;
    wins += r.teamPlace == 1 ? 1 : 0;
    placeSum += r.place;
    weightSum += r.weight;
    killSum += r.kills;
    deathSum += r.deaths;
}

std::vector<LabResult> LabReport::merge(std::vector<LabResult> results, long& duplicates,
                                        long& conflicts) {
    duplicates = conflicts = 0;
    // Stable: the first copy in file order is the one kept.
    std::stable_sort(results.begin(), results.end(),
                     [](const LabResult& a, const LabResult& b) { return a.key() < b.key(); });
    std::vector<LabResult> kept;
    for (LabResult& r : results) {
        if (!kept.empty() && kept.back().key() == r.key()) {
            ++(kept.back() == r ? duplicates : conflicts);
            continue;
        }
        kept.push_back(std::move(r));
    }
    return kept;
}

LabReport LabReport::of(const std::vector<LabResult>& results) {
    std::map<std::pair<std::string, HeroBuild>, Group> byBuild;
    std::map<std::pair<std::string, int>, std::pair<Group, Group>> bySkill;
    for (const LabResult& r : results) {
        byBuild[{r.battle, r.build}].add(r);
        for (int id = 1; id <= SKILL_COUNT; ++id) {
            bool learned = std::find(r.learned.begin(), r.learned.end(), id) != r.learned.end();
            auto& groups = bySkill[{r.battle, id}];
            (learned ? groups.first : groups.second).add(r);
        }
    }
    LabReport report;
    for (const auto& [key, group] : byBuild)
        report.builds.push_back({key.first, key.second, group});
    for (const auto& [key, groups] : bySkill)
        report.skills.push_back({key.first, key.second, groups.first, groups.second});
    return report;
}

std::string LabReport::text() const {
    std::string s = "hero builds (a win: the hero's team ranks first; 95 % Wilson interval)\n";
    s += formatText("%-6s  %-18s  %-7s  %7s  %8s  %-16s  %5s  %7s  %5s  %6s\n", "battle", "skill",
                    "talents", "matches", "win rate", "interval", "place", "weight", "kills",
                    "deaths");
    for (const BuildRow& b : builds) {
        const Group& g = b.group;
        s += formatText("%-6s  %2d %-15s  %-7s  %7ld  %s  %5.2f  %7.1f  %5.2f  %6.2f\n",
                        b.battle.c_str(), b.build.skill, skillName(b.build.skill),
                        b.build.talentText().c_str(), g.matches, rateText(g).c_str(),
                        g.mean(g.placeSum), g.mean(g.weightSum), g.mean(g.killSum),
                        g.mean(g.deathSum));
    }
    s += "\nlearned skills (heroes that learned the skill in the match against those that did "
         "not)\n";
    s += formatText("%-6s  %-18s  %7s  %8s  %-16s  %7s  %8s  %s\n", "battle", "skill", "with",
                    "win rate", "interval", "without", "win rate", "interval");
    for (const SkillRow& k : skills) {
        s += formatText("%-6s  %2d %-15s  %7ld  %s  %7ld  %s\n", k.battle.c_str(), k.skill,
                        skillName(k.skill), k.learned.matches, rateText(k.learned).c_str(),
                        k.notLearned.matches, rateText(k.notLearned).c_str());
    }
    return s;
}

std::string LabReport::csv() const {
    std::string s =
        "section,battle,skill,skill_name,talents,matches,wins,win_rate,ci_low,ci_high,mean_place,"
        "mean_weight,kills_per_match,deaths_per_match\n";
    for (const BuildRow& b : builds)
        s += csvRow("build", b.battle, b.build.skill, b.build.talentText(), b.group);
    for (const SkillRow& k : skills) {
        s += csvRow("learned", k.battle, k.skill, "", k.learned);
        s += csvRow("not_learned", k.battle, k.skill, "", k.notLearned);
    }
    return s;
}

int LabReport::run(const LabOptions& o) {
    std::vector<LabResult> all;
    for (const std::string& path : o.inputs) {
        LabResultFile::Contents contents;
        std::string error;
        if (!LabResultFile::read(path, contents, error)) {
            std::fprintf(stderr, "brawler: %s\n", error.c_str());
            return 1;
        }
        if (contents.cutLastLine)
            std::fprintf(stderr,
                         "brawler: warning: %s: the last line is cut off (a run stopped while "
                         "writing it); merged without it\n",
                         path.c_str());
        all.insert(all.end(), contents.results.begin(), contents.results.end());
    }
    long duplicates = 0, conflicts = 0;
    std::vector<LabResult> merged = merge(std::move(all), duplicates, conflicts);
    if (duplicates)
        std::fprintf(stderr, "brawler: warning: %ld matches appear more than once; counted once\n",
                     duplicates);
    if (conflicts)
        std::fprintf(stderr,
                     "brawler: warning: %ld matches appear again with another result (files of "
                     "different game versions?); the first is counted\n",
                     conflicts);
    if (merged.empty()) {
        std::fprintf(stderr, "brawler: no results in the files given\n");
        return 1;
    }
    LabReport report = of(merged);
    std::fputs(report.text().c_str(), stdout);
    std::fflush(stdout);
    int status = 0;
    if (!o.csv.empty() && !writeText(o.csv, report.csv())) status = 1;
    std::string error;
    if (!o.chart.empty() && !LabChart::write(o.chart, report, error)) {
        std::fprintf(stderr, "brawler: %s\n", error.c_str());
        status = 1;
    }
    return status;
}
