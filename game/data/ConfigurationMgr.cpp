/*
 * Reads CSV files into memory and answers cell lookups by table, row id and column name.
 * readAllCSV hands each file's text to loadTable, which cuts it into lines with rowSplit and lines
 * into fields with fieldSplit, then stores one map from column name to text per row. Cells stay
 * strings, so callers convert numbers themselves. Lookups made before readAllCSV find no tables
 * and return empty results.
 */
#include "game/data/ConfigurationMgr.h"

#include <limits>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace {

// Loaded in this order; the file of table t is "table/" + t + ".csv".
constexpr const char* TABLE_NAMES[] = {"language", "skill", "tech", "levelUp"};

constexpr char QUOTE = '"';
constexpr char CARRIAGE_RETURN = '\r';
// Logged file text is cut here: a damaged file must not flood the log.
constexpr size_t MAX_LOGGED_TEXT = 80;

// A text of 100 bytes becomes its first 80 followed by "... (100 bytes)".
std::string cutForLog(const std::string& text) {
    if (text.size() <= MAX_LOGGED_TEXT) return text;
    return text.substr(0, MAX_LOGGED_TEXT) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

// The instance is not deleted, so it stays usable while other static objects are destroyed at
// exit.
ConfigurationMgr* ConfigurationMgr::GetInstance() {
    static ConfigurationMgr* instance = new ConfigurationMgr();
    return instance;
}

// A file that cannot be read costs just its own table: the loop goes on, and get returns empty
// strings for that table.
void ConfigurationMgr::readAllCSV() {
    for (const char* name : TABLE_NAMES) {
        std::string file = std::string("table/") + name + ".csv";
        std::string text, why;
        // Read quietly, so that a failure is one line of ours naming its cause.
        if (!engine::FileUtils::instance().loadFile(file, text, why)) {
            engine::log("%s: %s; table \"%s\" is not loaded", file.c_str(), why.c_str(), name);
            continue;
        }
        loadTable(name, text, file);
    }
}

void ConfigurationMgr::loadTable(const std::string& name, std::string_view text,
                                 const std::string& file) {
    std::vector<std::string> lines;
    rowSplit(lines, text, '\n');
    std::vector<std::string> header;
    if (!lines.empty()) fieldSplit(header, lines[0]);
    if (header.empty()) {
        engine::log("%s: no header line; table \"%s\" is not loaded", file.c_str(), name.c_str());
        return;
    }

    Rows rows;
    size_t shortRows = 0;
    std::vector<std::string> fields;
    for (size_t i = 1; i < lines.size(); ++i) {
        // fieldSplit appends to the vector, so the previous line's fields must go first.
        fields.clear();
        fieldSplit(fields, lines[i]);
        // A line of only "\r" (a blank line of a CRLF file) holds no field: not a row.
        if (fields.empty()) continue;
        // A short row (a cut file, a lost separator) would leave columns without cells.
        if (fields.size() < header.size()) {
            ++shortRows;
            continue;
        }
        Row row;
        // The header sets the number of columns; fields beyond it are dropped.
        for (size_t c = 0; c < header.size(); ++c) row.emplace(header[c], fields[c]);
        rows.push_back(std::move(row));
    }

    std::string faults;
    auto addFault = [&faults](const std::string& fault) {
        faults += (faults.empty() ? "" : "; ") + fault;
    };
    bool hasId = false;
    for (const std::string& column : header) hasId = hasId || column == "id";
    if (!hasId) addFault("no \"id\" column, rows cannot be looked up");
    if (shortRows > 0) {
        addFault(std::to_string(shortRows) + " row(s) with fewer fields than the header skipped");
    }
    // The faults are gathered into one log line per file. They do not stop the table from being
    // stored with its remaining rows.
    if (!faults.empty()) engine::log("%s: %s", file.c_str(), faults.c_str());
    tables_.emplace(name, std::move(rows));
}

// Scans the rows in file order and returns from the first whose id matches as text, so "01" does
// not match "1". An empty result can mean a missing table, row or column, or an empty cell;
// callers cannot tell these apart.
std::string ConfigurationMgr::get(const char* table, const char* id, const char* column) const {
    auto t = tables_.find(table);
    if (t == tables_.end()) return {};
    for (const Row& row : t->second) {
        auto idCell = row.find("id");
        if (idCell == row.end() || idCell->second != id) continue;
        auto cell = row.find(column);
        return cell == row.end() ? std::string() : cell->second;
    }
    return {};
}

std::string ConfigurationMgr::getString(const char* id) const {
    return get("language", id, "content");
}

// Returns a copy of the rows, so changes made by the caller do not reach the stored table.
ConfigurationMgr::Rows ConfigurationMgr::getTable(const char* table) const {
    auto t = tables_.find(table);
    return t == tables_.end() ? Rows() : t->second;
}

// Runs of separators count as one, so blank lines vanish: "a\n\nb\n" gives "a" and "b". Lines are
// cut before quotes are looked at, so a quoted field cannot span two lines.
void ConfigurationMgr::rowSplit(std::vector<std::string>& rows, std::string_view text,
                                char separator) const {
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == separator) ++pos;
        if (pos >= text.size()) break;
        size_t end = text.find(separator, pos);
        if (end == std::string_view::npos) end = text.size();
        rows.emplace_back(text.substr(pos, end - pos));
        pos = end;
    }
}

void ConfigurationMgr::fieldSplit(std::vector<std::string>& fields, const std::string& line) const {
    std::string trimmed = line;
    if (!trimmed.empty() && trimmed.back() == CARRIAGE_RETURN) trimmed.pop_back();
    size_t end = 0;
    size_t start = 0;
    // Testing end, not start, keeps a final empty field. With a comma as separator, "a," first
    // gives "a" with end 1 and start 2; since 1 is below the length 2, another pass adds the empty
    // field and sets end to 2. Empty fields in the middle are kept too.
    while (end < trimmed.size()) {
        std::string field;
        if (start < trimmed.size() && trimmed[start] == QUOTE) {
            end = getFieldWithQuoted(trimmed, field, start);
        } else {
            end = getFieldNoQuoted(trimmed, field, start);
        }
        fields.push_back(std::move(field));
        start = end + 1;
    }
}

size_t ConfigurationMgr::getFieldNoQuoted(const std::string& line, std::string& field,
                                          size_t start) const {
    // Returns the separator's position, or the line's length if none follows; fieldSplit continues
    // one past it.
    size_t end = line.find_first_of(separators_, start);
    if (end == std::string::npos) end = line.size();
    field = start < end ? line.substr(start, end - start) : std::string();
    return end;
}

size_t ConfigurationMgr::getFieldWithQuoted(const std::string& line, std::string& field,
                                            size_t start) const {
    if (start >= line.size() || line[start] != QUOTE) {
        engine::log("start char is not quote when call %s", "getFieldWithQuoted");
        // The largest size_t lies beyond the end of the line, which ends the loop in fieldSplit.
        // That method checks for the quote before calling.
        return std::numeric_limits<size_t>::max();
    }
    size_t close = line.find(QUOTE, start + 1);
    // Without a closing quote the rest of the line, separators included, becomes one field. If the
    // row then has fewer fields than the header, loadTable skips it.
    if (close == std::string::npos) {
        field = line.substr(start + 1);
        engine::log("resoleve the line error: no pair quote, line:%s, field:%s, start index:%d",
                    cutForLog(line).c_str(), cutForLog(field).c_str(), static_cast<int>(start));
        return line.size();
    }
    field = line.substr(start + 1, close - start - 1);
    // This is the position after the closing quote, where the separator is expected, matching what
    // getFieldNoQuoted returns.
    return close + 1;
}
