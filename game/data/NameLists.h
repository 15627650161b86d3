#pragma once

#include <string>
#include <string_view>
#include <vector>

// The hero-name list ("config_name.json": {"config_name": ["name", ...]}) and the forbidden-
// word list ("noNeedWord.json": [{"word": "..."}, ...]), both in file order, byte for byte.
//
// AppCenter owns one NameLists and, at construction step 4, calls initName() then
// initNoNeedWord(); its getRandName() and isNameLegal(name) forward to the methods here.
//
// A missing or malformed file logs one line naming the file and the fault and leaves that
// list empty; entries of the wrong type are skipped (also one line). Parsing is iterative,
// so deeply nested input cannot exhaust the stack.
class NameLists {
public:
    static constexpr const char* HERO_NAME_FILE = "config_name.json";
    static constexpr const char* FORBIDDEN_WORD_FILE = "noNeedWord.json";

    // Read the shipped files through the file utilities (binary mode).
    void initName();
    void initNoNeedWord();

    // Replace a list with the contents of a JSON text; file names the source in log lines.
    // Return false when the text is not a list of that shape (the list is then empty).
    bool loadHeroNames(std::string_view json, const std::string& file = HERO_NAME_FILE);
    bool loadForbiddenWords(std::string_view json, const std::string& file = FORBIDDEN_WORD_FILE);

    // A hero name drawn with lrand48 (repeats allowed); "" when the list is empty.
    std::string getRandName() const;
    // False when any forbidden word occurs in the name (byte substring, case-sensitive).
    // An empty name is not refused here.
    bool isNameLegal(const std::string& name) const;

    const std::vector<std::string>& heroNames() const { return heroNames_; }
    const std::vector<std::string>& forbiddenWords() const { return forbiddenWords_; }

private:
    std::vector<std::string> heroNames_;
    std::vector<std::string> forbiddenWords_;
};
