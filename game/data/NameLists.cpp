/*
 * Turns two JSON files into two string lists, one to draw random names from and one to test names
 * against. Each init method reads its file and passes the text to the matching load method, or
 * clears the list when reading fails, so old entries never outlive a failed reload. The load
 * methods clear first, check the outer shape, then keep the usable entries and count the others
 * for one log line.
 */
#include "game/data/NameLists.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstdlib>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace {

// The iterative parser keeps its nesting on the heap; the resulting document is the same as
// with the default (recursive) parse.
constexpr unsigned PARSE_FLAGS = rapidjson::kParseIterativeFlag;

bool parse(rapidjson::Document& doc, std::string_view json, const std::string& file) {
    // The length is passed because a string_view need not end in a NUL.
    doc.Parse<PARSE_FLAGS>(json.data(), json.size());
    if (!doc.HasParseError()) return true;
    engine::log("%s: malformed JSON at offset %zu: %s; list left empty", file.c_str(),
                doc.GetErrorOffset(), rapidjson::GetParseError_En(doc.GetParseError()));
    return false;
}

std::string toString(const rapidjson::Value& v) {
    // Taking the length from the value keeps a string with an embedded NUL whole.
    return std::string(v.GetString(), v.GetStringLength());
}

// Completes the plural: 1 logs "1 entry skipped", 3 logs "3 entries skipped", and 0 logs nothing.
void logSkipped(const std::string& file, size_t skipped, const char* why) {
    if (skipped == 0) return;
    engine::log("%s: %zu entr%s skipped (%s)", file.c_str(), skipped, skipped == 1 ? "y" : "ies",
                why);
}

// Whole file in binary mode; false (with one log line naming the cause) when it
// cannot be read.
bool readResource(const char* file, std::string& data) {
    std::string why;
    if (engine::FileUtils::instance().loadFile(file, data, why)) return true;
    engine::log("%s: %s; list left empty", file, why.c_str());
    return false;
}

}  // namespace

void NameLists::initName() {
    std::string data;
    if (readResource(HERO_NAME_FILE, data)) {
        loadHeroNames(data);
    } else {
        heroNames_.clear();
    }
}

void NameLists::initNoNeedWord() {
    std::string data;
    if (readResource(FORBIDDEN_WORD_FILE, data)) {
        loadForbiddenWords(data);
    } else {
        forbiddenWords_.clear();
    }
}

// Skipped entries do not make the load fail: an array without a single string still returns true
// and leaves the list empty.
bool NameLists::loadHeroNames(std::string_view json, const std::string& file) {
    heroNames_.clear();
    rapidjson::Document doc;
    if (!parse(doc, json, file)) return false;
    // The order of the tests matters: HasMember() needs an object, and operator[] asserts when the
    // member is absent.
    if (!doc.IsObject() || !doc.HasMember("config_name") || !doc["config_name"].IsArray()) {
        engine::log("%s: expected an object with an array \"config_name\"; list left empty",
                    file.c_str());
        return false;
    }
    size_t skipped = 0;
    for (const auto& name : doc["config_name"].GetArray()) {
        if (name.IsString()) {
            heroNames_.push_back(toString(name));
        } else {
            ++skipped;
        }
    }
    logSkipped(file, skipped, "not strings");
    return true;
}

bool NameLists::loadForbiddenWords(std::string_view json, const std::string& file) {
    forbiddenWords_.clear();
    rapidjson::Document doc;
    if (!parse(doc, json, file)) return false;
    if (!doc.IsArray()) {
        engine::log("%s: expected an array of {\"word\": ...} objects; list left empty",
                    file.c_str());
        return false;
    }
    size_t skipped = 0;
    for (const auto& entry : doc.GetArray()) {
        // Short-circuiting protects the lookups here too; a bare string or an object without
        // "word" is counted as skipped.
        if (entry.IsObject() && entry.HasMember("word") && entry["word"].IsString()) {
            forbiddenWords_.push_back(toString(entry["word"]));
        } else {
            ++skipped;
        }
    }
    logSkipped(file, skipped, "not objects with a string \"word\"");
    return true;
}

std::string NameLists::getRandName() const {
    if (heroNames_.empty()) return {};
    // lrand48() is never negative, so the cast keeps its value. With 3 names a draw of 7 picks
    // index 1. The empty check above also prevents a modulo by zero.
    return heroNames_[static_cast<size_t>(lrand48()) % heroNames_.size()];
}

// With an empty list, as after a failed load, every name passes.
bool NameLists::isNameLegal(const std::string& name) const {
    for (const std::string& word : forbiddenWords_) {
        if (name.find(word) != std::string::npos) return false;
    }
    return true;
}
