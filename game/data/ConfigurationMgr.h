#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The game's CSV tables ("table/<name>.csv": language, skill, tech, levelUp), loaded once at
// launch and read-only afterwards. Cells are kept as text; callers convert them.
//
// Format: lines end at "\n" (runs of newlines are one break, a trailing "\r" is dropped); a
// field is either unquoted (up to the next ",") or quoted (up to the next double quote, no
// escapes). The first line names the columns; later lines pair field i with column i. The
// first of two equal column names, the first table of a name and, in lookups, the first row
// of an id win.
class ConfigurationMgr {
public:
    using Row = std::map<std::string, std::string>;
    using Rows = std::vector<Row>;

    // The process-wide instance, created empty on first use and never destroyed.
    static ConfigurationMgr* GetInstance();

    // Tests and fuzzers use their own instances; the game uses GetInstance().
    ConfigurationMgr() = default;

    // Reads the four tables through the file utilities (text mode). A missing file, a file
    // without a header line, a header without "id" or rows shorter than the header log one
    // line naming the file and the fault; short rows are skipped, the other rows kept.
    void readAllCSV();

    // Parses the text of one CSV file and stores it as the table name (unless a table of that
    // name exists already). file names the source in the log lines.
    void loadTable(const std::string& name, std::string_view text, const std::string& file);

    // Cell of the first row of the table whose "id" equals id; "" when the table, the row or
    // the column does not exist.
    std::string get(const char* table, const char* id, const char* column) const;
    std::string getString(const char* id) const;
    // All rows of the table in file order; empty when the table was not loaded.
    Rows getTable(const char* table) const;

    // Appends the non-empty lines of text (split at separator) to rows.
    void rowSplit(std::vector<std::string>& rows, std::string_view text, char separator) const;
    // Appends the fields of one line to fields.
    void fieldSplit(std::vector<std::string>& fields, const std::string& line) const;
    // Read one field beginning at start into field; return the index at which the field ends.
    size_t getFieldNoQuoted(const std::string& line, std::string& field, size_t start) const;
    size_t getFieldWithQuoted(const std::string& line, std::string& field, size_t start) const;

private:
    std::string separators_ = ",";
    std::map<std::string, Rows> tables_;
};
