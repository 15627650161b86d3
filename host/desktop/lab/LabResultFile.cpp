#include "host/desktop/lab/LabResultFile.h"

#include <fcntl.h>
#include <rapidjson/document.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/assets/AtomicFile.h"
#include "game/data/AppCenter.h"

namespace {

constexpr unsigned KEY_COUNT = 12;
constexpr long MAX_SEED = 0x7fffffffL;
constexpr int MAX_COUNT = 1 << 20;  // kills, deaths, weight...: far beyond any match

bool intIn(const rapidjson::Value& v, long min, long max, long& out) {
    if (!v.IsInt64()) return false;
    int64_t n = v.GetInt64();
    if (n < min || n > max) return false;
    out = long(n);
    return true;
}

bool intIn(const rapidjson::Value& v, int min, int max, int& out) {
    long n = 0;
    if (!intIn(v, long(min), long(max), n)) return false;
    out = int(n);
    return true;
}

bool hexHash(const rapidjson::Value& v, uint64_t& out) {
    if (!v.IsString() || v.GetStringLength() != 16) return false;
    uint64_t h = 0;
    for (const char* c = v.GetString(); *c; ++c) {
        int digit = *c >= '0' && *c <= '9' ? *c - '0' : *c >= 'a' && *c <= 'f' ? *c - 'a' + 10 : -1;
        if (digit < 0) return false;
        h = h << 4 | uint64_t(digit);
    }
    out = h;
    return true;
}

std::string intList(const int* values, std::size_t count) {
    std::string s = "[";
    for (std::size_t i = 0; i < count; ++i) s += (i ? "," : "") + std::to_string(values[i]);
    return s + "]";
}

}  // namespace

std::string LabResultFile::line(const LabResult& r) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, r.worldHash);
    return "{\"seed\":" + std::to_string(r.seed) + ",\"battle\":\"" + r.battle +
           "\",\"build\":{\"skill\":" + std::to_string(r.build.skill) +
           ",\"talents\":" + intList(r.build.talents.data(), r.build.talents.size()) +
           "},\"place\":" + std::to_string(r.place) +
           ",\"teamPlace\":" + std::to_string(r.teamPlace) +
           ",\"weight\":" + std::to_string(r.weight) + ",\"kills\":" + std::to_string(r.kills) +
           ",\"assists\":" + std::to_string(r.assists) + ",\"deaths\":" + std::to_string(r.deaths) +
           ",\"learned\":" + intList(r.learned.data(), r.learned.size()) +
           ",\"frames\":" + std::to_string(r.frames) + ",\"worldHash\":\"" + hash + "\"}\n";
}

bool LabResultFile::parseLine(std::string_view text, LabResult& out, std::string& why) {
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        why = "not a JSON object";
        return false;
    }
    if (doc.MemberCount() != KEY_COUNT) {
        why = "expected " + std::to_string(KEY_COUNT) + " keys";
        return false;
    }
    auto member = [&](const char* name) -> const rapidjson::Value* {
        auto it = doc.FindMember(name);
        if (it == doc.MemberEnd()) {
            why = std::string("no \"") + name + "\"";
            return nullptr;
        }
        return &it->value;
    };
    auto bad = [&](const char* name) {
        why = std::string("bad \"") + name + "\"";
        return false;
    };
    LabResult r;
    const rapidjson::Value* v = nullptr;
    if (!(v = member("seed"))) return false;
    if (!intIn(*v, 0L, MAX_SEED, r.seed)) return bad("seed");
    if (!(v = member("battle"))) return false;
    if (!v->IsString()) return bad("battle");
    r.battle = v->GetString();
    if (r.battle != "single" && r.battle != "multi") return bad("battle");
    if (!(v = member("build"))) return false;
    if (!v->IsObject() || v->MemberCount() != 2) return bad("build");
    auto skill = v->FindMember("skill");
    auto talents = v->FindMember("talents");
    if (skill == v->MemberEnd() || !intIn(skill->value, 1, SKILL_COUNT, r.build.skill))
        return bad("build");
    if (talents == v->MemberEnd() || !talents->value.IsArray() || talents->value.Size() != 3)
        return bad("build");
    for (unsigned i = 0; i < 3; ++i)
        if (!intIn(talents->value[i], 0, MAX_TECH_LVL, r.build.talents[i])) return bad("build");
    struct Field {
        const char* name;
        int min, max;
        int LabResult::*field;
    };
    const Field FIELDS[] = {
        {"place", 1, 9, &LabResult::place},
        {"teamPlace", 1, 3, &LabResult::teamPlace},
        {"weight", 0, MAX_COUNT, &LabResult::weight},
        {"kills", 0, MAX_COUNT, &LabResult::kills},
        {"assists", 0, MAX_COUNT, &LabResult::assists},
        {"deaths", 0, MAX_COUNT, &LabResult::deaths},
    };
    for (const Field& f : FIELDS) {
        if (!(v = member(f.name))) return false;
        if (!intIn(*v, f.min, f.max, r.*f.field)) return bad(f.name);
    }
    if (!(v = member("learned"))) return false;
    if (!v->IsArray() || v->Size() > unsigned(SKILL_COUNT)) return bad("learned");
    for (const rapidjson::Value& id : v->GetArray()) {
        int skillId = 0;
        if (!intIn(id, 1, SKILL_COUNT, skillId)) return bad("learned");
        if (!r.learned.empty() && skillId <= r.learned.back()) return bad("learned");
        r.learned.push_back(skillId);
    }
    if (!(v = member("frames"))) return false;
    if (!v->IsUint64()) return bad("frames");
    r.frames = v->GetUint64();
    if (!(v = member("worldHash"))) return false;
    if (!hexHash(*v, r.worldHash)) return bad("worldHash");
    out = std::move(r);
    return true;
}

bool LabResultFile::parseText(std::string_view text, Contents& out, std::string& error) {
    Contents c;
    int number = 0;
    while (!text.empty()) {
        ++number;
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            c.cutLastLine = true;
            break;
        }
        std::string_view one = text.substr(0, end);
        text.remove_prefix(end + 1);
        LabResult r;
        std::string why;
        if (!parseLine(one, r, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        c.results.push_back(std::move(r));
    }
    out = std::move(c);
    return true;
}

bool LabResultFile::read(const std::string& path, Contents& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    std::string why;
    if (!parseText(text.str(), out, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

bool LabResultFile::rewrite(const std::string& path, const std::vector<LabResult>& results,
                            std::string& error) {
    std::string text;
    for (const LabResult& r : results) text += line(r);
    std::string why;
    if (engine::AtomicFile::write(path, text.data(), text.size(), why)) return true;
    error = "cannot write " + path + " (" + why + ")";
    return false;
}

bool LabResultFile::open(const std::string& path, bool& cutLine, std::string& error) {
    close();
    cutLine = false;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // A cut last line (no newline) goes, so that the next line starts on its own.
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        off_t keep = st.st_size;
        char c = 0;
        while (keep > 0 && pread(fd, &c, 1, keep - 1) == 1 && c != '\n') --keep;
        if (keep < st.st_size) {
            if (ftruncate(fd, keep) != 0) {
                error = "cannot cut the last line of " + path + ": " + std::strerror(errno);
                ::close(fd);
                return false;
            }
            cutLine = true;
        }
    }
    fd_ = fd;
    path_ = path;
    return true;
}

bool LabResultFile::append(const LabResult& result, std::string& error) {
    std::string text = line(result);
    ssize_t n = ::write(fd_, text.data(), text.size());
    if (n == ssize_t(text.size())) return true;
    error = "cannot write " + path_ + ": " + (n < 0 ? std::strerror(errno) : "short write");
    return false;
}

void LabResultFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}
