/*
 * Exercises a key-value store kept in an SQLite file, from plain reads and writes to damaged
 * files, refused writes and the process-wide shared store. The fixture gives each test its own
 * temporary folder, and many tests close one store in an inner scope before a second one opens the
 * same file, so that the later reads depend on what reached the disk. Damage is made by rewriting
 * the closed file byte by byte, and sqliteAnswer looks at the result through a separate
 * connection. Where log output matters, a LogCapture is set up before the store under test,
 * because opening is what logs.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/engine/storage/StoreFaults.h"
#include "tests/support/TempDir.h"

namespace {

using engine::KeyValueStore;

// Binary mode keeps the bytes exact for comparison with a damaged original. A file that cannot be
// opened reads as an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncation makes the given bytes the whole content, so a shorter replacement leaves no tail of
// the old file behind.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// stat() succeeds for folders as well as files, which the test with a folder in the file's place
// relies on.
bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// Returns the first column of the first row as text, or "<error>" when opening, preparing or
// stepping does not get that far. A number comes back converted, so a stored 1 is compared as "1".
std::string sqliteAnswer(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    std::string answer = "<error>";
    // Without SQLITE_OPEN_CREATE a missing file is an error here, so a check cannot pass by
    // creating the database it was meant to inspect.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        // Runs after a failed prepare too: the statement is then still null, and finalizing null
        // does nothing.
        sqlite3_finalize(statement);
    }
    // SQLite usually hands out a connection even when opening fails, so the close stands outside
    // the success branch.
    sqlite3_close(db);
    return answer;
}

// Collects log lines for as long as it lives. The sink is global and holds a pointer to this
// object, so the destructor has to take it out again. Declared before a store, it catches the
// lines from opening and outlives the store, since locals are destroyed in reverse order.
class LogCapture {
public:
    LogCapture() {
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink(nullptr); }
    std::vector<std::string> lines;
};

class KeyValueStoreTest : public ::testing::Test {
protected:
    testutil::TempDir dir;
    // Initialized from dir, so dir must stay declared above it. This is only a name: nothing
    // exists there until a test creates it.
    std::string path = dir.file("profile.sqlite");
};

TEST_F(KeyValueStoreTest, MissingKeysReadAsTheDefault) {
    KeyValueStore store(path);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.getInt("never", 7), 7);
    EXPECT_EQ(store.getInt("never"), 0);
    EXPECT_EQ(store.getString("never", "xxx"), "xxx");
    EXPECT_EQ(store.getString("never"), "");
}

// Covers the values most likely to be altered on the way through SQL or text: both ends of the int
// range, quotes inside keys and values, multi-byte text and the empty string.
TEST_F(KeyValueStoreTest, ValuesSurviveReopening) {
    struct IntCase {
        std::string key;
        int value;
    };
    const std::vector<IntCase> ints = {
        {"playerLvl", 3}, {"negative", -42}, {"max", INT_MAX}, {"min", INT_MIN}, {"zero", 0}};
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"playerName", "886123"},
        {"quotes", "O'Brien\"; DROP TABLE kv; --"},
        {"utf8", "\xe5\xb0\x8f\xe6\x98\x8e"},
        {"empty", ""},
        {"key with 'quote'", "value"},
    };
    {
        KeyValueStore store(path);
        for (const auto& c : ints) EXPECT_TRUE(store.setInt(c.key, c.value)) << c.key;
        for (const auto& [key, value] : strings) EXPECT_TRUE(store.setString(key, value)) << key;
    }
    KeyValueStore reopened(path);
    // The fallbacks 99 and "?" are not among the stored values, so a lost key cannot pass for a
    // stored 0 or an empty string.
    for (const auto& c : ints) EXPECT_EQ(reopened.getInt(c.key, 99), c.value) << c.key;
    for (const auto& [key, value] : strings) EXPECT_EQ(reopened.getString(key, "?"), value) << key;
}

TEST_F(KeyValueStoreTest, LaterSetReplacesEarlierAndDefaultIgnoredOnceSet) {
    KeyValueStore store(path);
    ASSERT_TRUE(store.setInt("diamondCnt", 5));
    ASSERT_TRUE(store.setInt("diamondCnt", 0));
    // A stored 0 must win over the default 1; a store that took 0 for "not set" would answer 1
    // here.
    EXPECT_EQ(store.getInt("diamondCnt", 1), 0);
    ASSERT_TRUE(store.setString("playerName", "a"));
    ASSERT_TRUE(store.setString("playerName", "b"));
    EXPECT_EQ(store.getString("playerName", "xxx"), "b");
}

TEST_F(KeyValueStoreTest, SetAllCommitsEveryEntryTogether) {
    {
        KeyValueStore store(path);
        ASSERT_TRUE(
            store.setAll({{"playerExp", 4}, {"playerLvl", 2}, {"playerName", std::string("n")}}));
    }
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.getInt("playerExp"), 4);
    EXPECT_EQ(reopened.getInt("playerLvl"), 2);
    EXPECT_EQ(reopened.getString("playerName"), "n");
}

TEST_F(KeyValueStoreTest, FailedWriteIsReportedAndSetAllAppliesNothing) {
    { KeyValueStore create(path); }
    // The triggers go on the kv table, so a store has to be created and closed first to make that
    // table. They live in the database file and therefore act on the connection opened below.
    refuseWritesOf(path, "blocked");
    LogCapture log;
    KeyValueStore store(path);
    ASSERT_TRUE(store.setInt("playerExp", 1));
    EXPECT_FALSE(store.setInt("blocked", 1));
    EXPECT_FALSE(store.setString("blocked", "x"));
    // Two of the three entries would be accepted alone, but the refused one must undo the batch:
    // playerExp stays at 1 instead of 9, and newKey still reads as its default -1.
    EXPECT_FALSE(store.setAll({{"playerExp", 9}, {"newKey", 3}, {"blocked", 2}}));
    EXPECT_EQ(store.getInt("playerExp"), 1);
    EXPECT_EQ(store.getInt("newKey", -1), -1);
    EXPECT_EQ(store.getInt("blocked", -1), -1);
    EXPECT_FALSE(log.lines.empty());
    // The store stays usable after a rolled-back batch.
    EXPECT_TRUE(store.setAll({{"playerExp", 5}, {"newKey", 6}}));
    EXPECT_EQ(store.getInt("newKey"), 6);
}

TEST_F(KeyValueStoreTest, UsesWalJournalAndCreatesMissingFolders) {
    std::string nested = dir.file("a/b/c/profile.sqlite");
    {
        KeyValueStore store(nested);
        EXPECT_TRUE(store.isPersistent());
        EXPECT_TRUE(store.setInt("k", 1));
    }
    // WAL mode is recorded in the database file itself, so a new connection still sees it after
    // the store has closed.
    EXPECT_EQ(sqliteAnswer(nested, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(sqliteAnswer(nested, "SELECT value FROM kv WHERE key = 'k'"), "1");
}

TEST_F(KeyValueStoreTest, GarbageFileIsKeptAsideAndAFreshStoreStarts) {
    const std::string garbage = "this is not a database, just some text\n" + std::string(5000, 'x');
    writeFile(path, garbage);
    // A leftover journal beside the damaged file has to move along with it. Left in place, it
    // would sit next to the fresh database under the name SQLite uses for that database's own
    // journal.
    writeFile(path + "-wal", "stale wal");
    LogCapture log;
    KeyValueStore store(path);

    ASSERT_FALSE(store.setAsidePath().empty());
    EXPECT_NE(store.setAsidePath().find(path + ".damaged-"), std::string::npos);
    EXPECT_EQ(readFile(store.setAsidePath()), garbage);
    EXPECT_EQ(readFile(store.setAsidePath() + "-wal"), "stale wal");
    ASSERT_EQ(log.lines.size(), 1u);
    // The trailing space makes this match the original path itself; the set-aside name continues
    // with ".damaged-" and would not satisfy it.
    EXPECT_NE(log.lines[0].find(path + " "), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(store.setAsidePath()), std::string::npos) << log.lines[0];

    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.getInt("playerLvl", 0), 0);
    EXPECT_TRUE(store.setInt("playerLvl", 2));
    // Asked over a second connection while the store is still open, this shows that the
    // replacement is a sound database at the original path.
    EXPECT_EQ(sqliteAnswer(path, "PRAGMA integrity_check"), "ok");
}

TEST_F(KeyValueStoreTest, TruncatedDatabaseIsKeptAside) {
    {
        KeyValueStore store(path);
        // 400 values of 200 bytes are about 80,000 bytes, well over the 8192 required below, so
        // cutting the file in half removes real content.
        for (int i = 0; i < 400; ++i) {
            ASSERT_TRUE(store.setString("key_" + std::to_string(i), std::string(200, 'v')));
        }
    }
    std::string whole = readFile(path);
    ASSERT_GT(whole.size(), 8192u);
    std::string truncated = whole.substr(0, whole.size() / 2);
    writeFile(path, truncated);

    LogCapture log;
    KeyValueStore store(path);
    ASSERT_FALSE(store.setAsidePath().empty());
    EXPECT_EQ(readFile(store.setAsidePath()), truncated);
    EXPECT_EQ(store.getString("key_1", "gone"), "gone");
    EXPECT_TRUE(store.isPersistent());
    ASSERT_EQ(log.lines.size(), 1u);
}

// The two damaged files appear back to back at the same path, so a name built from the time in
// seconds alone could repeat. Reading both afterwards shows that the second did not overwrite the
// first.
TEST_F(KeyValueStoreTest, TwoDamagedFilesInOneSecondGetDistinctNames) {
    writeFile(path, "garbage one");
    std::string first;
    {
        KeyValueStore store(path);
        first = store.setAsidePath();
    }
    writeFile(path, "garbage two");
    KeyValueStore store(path);
    ASSERT_FALSE(store.setAsidePath().empty());
    EXPECT_NE(store.setAsidePath(), first);
    EXPECT_EQ(readFile(first), "garbage one");
    EXPECT_EQ(readFile(store.setAsidePath()), "garbage two");
}

// The file is a valid SQLite database and its table has the right name, but the columns differ.
// The store must judge the table's shape, not just whether the file opens.
TEST_F(KeyValueStoreTest, ForeignDatabaseWithoutOurTableShapeIsKeptAside) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE kv (other INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    KeyValueStore store(path);
    EXPECT_FALSE(store.setAsidePath().empty());
    EXPECT_TRUE(store.setInt("k", 3));
    EXPECT_EQ(store.getInt("k"), 3);
}

TEST_F(KeyValueStoreTest, UnusablePathFallsBackToMemoryAndTouchesNothing) {
    // A folder where the file should be: it cannot be opened, yet it is not
    // a damaged store, so nothing is renamed.
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    // Falling back to memory costs exactly one log line naming the path, while values can still be
    // set and read for the life of the store.
    LogCapture log;
    KeyValueStore store(path);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_TRUE(store.setAsidePath().empty());
    EXPECT_TRUE(exists(path));
    EXPECT_TRUE(store.setInt("k", 5));
    EXPECT_EQ(store.getInt("k"), 5);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path), std::string::npos);
}

TEST_F(KeyValueStoreTest, SharedStoreOpensThePathTheHostChose) {
    // The shared store is process-wide, so one left open by earlier code has to go before the new
    // path is set.
    KeyValueStore::closeShared();
    KeyValueStore::setSharedPath(path);
    EXPECT_EQ(KeyValueStore::shared().path(), path);
    EXPECT_TRUE(KeyValueStore::shared().setInt("k", 9));
    // Closing before the same file is opened directly means the 9 is read back from disk, not from
    // the shared object.
    KeyValueStore::closeShared();
    KeyValueStore::setSharedPath("");
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.getInt("k"), 9);
}

// A pin makes closeShared() refuse, return false and log one line with the path. After the
// matching unpinShared() the same call succeeds, and the value written while pinned is found in
// the file.
TEST_F(KeyValueStoreTest, PinnedSharedStoreIsNotClosed) {
    KeyValueStore::closeShared();
    KeyValueStore::setSharedPath(path);
    KeyValueStore* held = &KeyValueStore::pinShared();
    {
        LogCapture log;
        EXPECT_FALSE(KeyValueStore::closeShared());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(path), std::string::npos);
    }
    // The holder's reference still works and is the store shared() hands out.
    EXPECT_TRUE(held->setInt("k", 4));
    EXPECT_EQ(&KeyValueStore::shared(), held);
    KeyValueStore::unpinShared();
    EXPECT_TRUE(KeyValueStore::closeShared());
    KeyValueStore::setSharedPath("");
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.getInt("k"), 4);
}

}  // namespace

// Damage that SQLite's own checks let through (a file cut inside its last
// page, a value changed in place) and files it would take for an empty
// database (shorter than its header) are all caught at open: the file is kept
// aside as it was, one line says so, and the store starts fresh.
TEST_F(KeyValueStoreTest, DamagedOrCutFilesAreKeptAsideAtOpen) {
    const std::string NAME = "Wanderer of the eastern hills";
    // Changes one byte of the stored name, turning "Wanderer" into "Wanxerer" for 'x'. The length
    // stays the same, so the page structure remains valid and only a check on the content can
    // notice.
    auto replaceName = [&](std::string bytes, char with) {
        std::size_t at = bytes.find(NAME);
        if (at == std::string::npos) return std::string();  // the test file is not what it expects
        bytes[at + 3] = with;
        return bytes;
    };
    // Blanks the third page, bytes 8192 to 12287. The file must hold at least four pages, 16384
    // bytes, so that a page still follows the blanked one.
    auto zeroPage = [](std::string bytes) {
        std::size_t page = 4096;  // the default page size
        if (bytes.size() < 4 * page) return std::string();
        std::fill_n(bytes.begin() + std::ptrdiff_t(2 * page), page, '\0');
        return bytes;
    };
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> damage;
    };
    // The first five cases damage a real store; the last two replace it with text shorter than
    // SQLite's 100-byte header, the longer by a single byte at 99.
    const Case CASES[] = {
        {"cut by three bytes", [](const std::string& b) { return b.substr(0, b.size() - 3); }},
        {"cut by a page", [](const std::string& b) { return b.substr(0, b.size() - 4096); }},
        {"a letter of a value changed", [&](const std::string& b) { return replaceName(b, 'x'); }},
        {"a letter of a value zeroed", [&](const std::string& b) { return replaceName(b, '\0'); }},
        {"a page in the middle zeroed", zeroPage},
        {"one byte", [](const std::string&) { return std::string("x"); }},
        {"a header's worth of text", [](const std::string&) { return std::string(99, 'x'); }},
    };
    int n = 0;
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // Each case has its own file, case1 to case7, so files set aside by one cannot affect the
        // next.
        const std::string file = dir.file("case" + std::to_string(++n) + ".sqlite");
        {
            KeyValueStore store(file);
            ASSERT_TRUE(store.setString("playerName", NAME));
            // About 20,000 bytes of filler give the file enough pages for the cases that cut or
            // blank a whole one.
            for (int i = 0; i < 100; ++i) {
                ASSERT_TRUE(store.setString("filler_" + std::to_string(i), std::string(200, 'f')));
            }
            ASSERT_TRUE(store.setInt("diamondCnt", 1234));
        }
        const std::string damaged = c.damage(readFile(file));
        // An empty result means the damage could not be applied. Writing it would also mislead,
        // since an empty file opens as a normal new store.
        ASSERT_FALSE(damaged.empty());
        writeFile(file, damaged);

        LogCapture log;
        KeyValueStore store(file);
        ASSERT_FALSE(store.setAsidePath().empty());
        EXPECT_EQ(readFile(store.setAsidePath()), damaged);
        EXPECT_EQ(store.getString("playerName", "fresh"), "fresh");
        EXPECT_EQ(store.getInt("diamondCnt", -1), -1);
        EXPECT_TRUE(store.isPersistent());
        ASSERT_EQ(log.lines.size(), 1u);
        // The reason given in the log must not carry a line break or grow without bound, whatever
        // the damaged file contains.
        EXPECT_EQ(log.lines[0].find('\n'), std::string::npos) << log.lines[0];
        EXPECT_LT(log.lines[0].size(), 400u) << log.lines[0];
        EXPECT_NE(log.lines[0].find(" is damaged ("), std::string::npos) << log.lines[0];
    }
}

// Nothing to lose in an empty file: it simply becomes the store.
TEST_F(KeyValueStoreTest, AnEmptyFileBecomesTheStore) {
    writeFile(path, "");
    KeyValueStore store(path);
    EXPECT_TRUE(store.setAsidePath().empty());
    EXPECT_TRUE(store.setInt("k", 1));
    EXPECT_EQ(store.getInt("k"), 1);
}

// A profile written before the checksums existed opens with its values, gets
// its checksums, and is guarded by them from then on.
TEST_F(KeyValueStoreTest, ProfilesWithoutChecksumsOpenAndAreGuardedAfterwards) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // The older layout has just a key and a value column. One text and one integer row check
        // that both types come through the upgrade.
        const char* SQL =
            "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO kv VALUES ('playerName', 'Old Timer from long ago'), ('playerLvl', 7);";
        ASSERT_EQ(sqlite3_exec(db, SQL, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    {
        KeyValueStore store(path);
        EXPECT_TRUE(store.setAsidePath().empty());
        EXPECT_EQ(store.getString("playerName"), "Old Timer from long ago");
        EXPECT_EQ(store.getInt("playerLvl"), 7);
        EXPECT_TRUE(store.setInt("diamondCnt", 5));
    }
    {
        // The second opening checks the file as the first one left it, so this fails if the added
        // checksums do not match the old rows.
        KeyValueStore store(path);
        EXPECT_TRUE(store.setAsidePath().empty());
        EXPECT_EQ(store.getInt("playerLvl"), 7);
        EXPECT_EQ(store.getInt("diamondCnt"), 5);
    }
    std::string bytes = readFile(path);
    std::size_t at = bytes.find("Old Timer");
    ASSERT_NE(at, std::string::npos);
    // "Old Timer" becomes "Bld Timer" with the length unchanged. The name was never set through
    // the store, so noticing the change shows that rows from the old layout were covered too, not
    // just new writes.
    bytes[at] = 'B';
    writeFile(path, bytes);
    KeyValueStore store(path);
    EXPECT_FALSE(store.setAsidePath().empty());
}

// Asking for memory on purpose is not a failure, so unlike the fallback for an unusable path it
// logs nothing. The last check makes sure the constant was not taken for a file name.
TEST_F(KeyValueStoreTest, AThrowawayStoreWritesNothingAndSaysNothing) {
    LogCapture log;
    KeyValueStore store(KeyValueStore::IN_MEMORY);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_TRUE(store.setString("playerName", "Guest"));
    EXPECT_EQ(store.getString("playerName"), "Guest");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(exists(KeyValueStore::IN_MEMORY));
}
