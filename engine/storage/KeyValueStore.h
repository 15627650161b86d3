#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// String-keyed store of integers and strings in one SQLite table, each value
// with a checksum beside it.
//
// Contract: a set is committed (WAL journal, synchronous=FULL) before it
// returns, so every set that returned true survives a crash of the process.
// A key that was never set reads as the caller's default. A file that cannot
// be opened as a sound store (not a database, cut short, failing SQLite's
// integrity check, or holding a value that does not match its checksum) is
// never overwritten: it is renamed aside, one log line names both files, and
// the store starts empty. If the file cannot
// be used at all (no permission, locked), values live in memory for this run
// and isPersistent() is false. Not thread-safe; the game uses it from its
// main thread only.
class KeyValueStore {
public:
    // The path of a throwaway store: nothing is written to disk, and saying so
    // is not a failure.
    static constexpr const char* IN_MEMORY = ":memory:";

    explicit KeyValueStore(std::string path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int getInt(const std::string& key, int defaultValue = 0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;
    // False (and logged) when the value could not be committed.
    bool setInt(const std::string& key, int value);
    bool setString(const std::string& key, const std::string& value);

    // Several sets committed as one: either all of them are durable when this
    // returns true, or none of them was applied.
    using Value = std::variant<int, std::string>;
    bool setAll(std::initializer_list<std::pair<std::string, Value>> entries);

    const std::string& path() const { return path_; }
    bool isPersistent() const { return persistent_; }
    // Where a damaged file was moved at open; empty when none was.
    const std::string& setAsidePath() const { return setAsidePath_; }

    // The process-wide store. The desktop host calls setSharedPath() with the
    // --profile argument before anything uses shared(); otherwise the first
    // shared() opens ProfileLocation::defaultPath().
    static void setSharedPath(const std::string& path);
    static KeyValueStore& shared();
    // shared() for an owner that keeps the reference (the profile): while any
    // pin is held, closeShared() refuses, so the reference stays valid.
    static KeyValueStore& pinShared();
    static void unpinShared();
    // Closes the shared store; the next shared() opens it again. Refused (one
    // log line, false) while the store is pinned.
    static bool closeShared();

private:
    enum class Outcome { Ok, Damaged, Unusable };

    void open();
    Outcome inspectFile(std::string& why) const;
    Outcome openDatabase(const char* file, bool durable, std::string& why);
    Outcome prepare(bool durable, std::string& why);
    Outcome verifyChecksums(std::string& why);
    bool addChecksums();
    int prepareStatements();
    bool moveAside(std::string& why);
    void openInMemory();
    void close();
    sqlite3_stmt* lookup(const std::string& key) const;
    bool bindAndStep(const std::string& key, const Value& value);

    std::string path_;
    std::string setAsidePath_;
    bool persistent_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace engine
