#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/storage/ProfileLocation.h"

namespace engine {
namespace {

// A typeless value column keeps integers as integers and texts as texts. Each
// row carries a checksum of its key and value: the page-level checks of SQLite
// do not look inside stored values, so a value damaged on disk reads back
// silently otherwise.
constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value, sum INTEGER) "
    "WITHOUT ROWID";
constexpr const char* SELECT_VALUE = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* UPSERT_VALUE =
    "INSERT INTO kv (key, value, sum) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value, sum = excluded.sum";
constexpr const char* HAS_TABLE =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv'";
constexpr const char* HAS_SUM_COLUMN =
    "SELECT count(*) FROM pragma_table_info('kv') "
    "WHERE name = 'sum'";
constexpr const char* SELECT_ALL = "SELECT key, value, sum FROM kv";
// Tables written before the checksums existed: their shape, then the column.
constexpr const char* SELECT_LEGACY = "SELECT key, value FROM kv";
constexpr const char* ADD_SUM_COLUMN = "ALTER TABLE kv ADD COLUMN sum INTEGER";
constexpr const char* SET_SUM = "UPDATE kv SET sum = ?2 WHERE key = ?1";
constexpr int BUSY_TIMEOUT_MS = 2000;
// A longer answer from SQLite is cut here: the log keeps one line per event.
constexpr std::size_t MAX_REASON = 160;

// The SQLite file header (first 100 bytes), big-endian fields.
constexpr std::size_t HEADER_SIZE = 100;
constexpr char HEADER_MAGIC[] = "SQLite format 3";  // with its NUL: 16 bytes
constexpr std::size_t PAGE_SIZE_AT = 16, CHANGE_COUNTER_AT = 24, PAGE_COUNT_AT = 28,
                      VALID_FOR_AT = 92;

// Results that mean "this file is not a store we can trust"; anything else
// (permissions, locks, memory) says nothing about the file's content.
bool meansDamaged(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

uint32_t bigEndian(const unsigned char* at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | at[i];
    return v;
}

// The size of a regular file; -1 for anything else (missing, a folder).
off_t fileSize(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? info.st_size : -1;
}

// FNV-1a over the key, the value's kind and its bytes. It guards against
// damage, not against someone editing the file on purpose.
int64_t checksumOf(const std::string& key, char kind, const std::string& bytes) {
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](const std::string& part) {
        for (unsigned char c : part) h = (h ^ c) * 1099511628211ull;
    };
    mix(key);
    mix(std::string(1, '\0') + kind);
    mix(bytes);
    return int64_t(h);
}

int64_t checksumOf(const std::string& key, const KeyValueStore::Value& value) {
    if (const int* number = std::get_if<int>(&value)) {
        return checksumOf(key, 'i', std::to_string(*number));
    }
    return checksumOf(key, 't', std::get<std::string>(value));
}

// The checksum of a stored row's value; false when the value has a kind this
// store never writes.
bool storedChecksum(sqlite3_stmt* row, int keyColumn, int valueColumn, int64_t& sum) {
    const unsigned char* keyText = sqlite3_column_text(row, keyColumn);
    std::string key(keyText ? reinterpret_cast<const char*>(keyText) : "",
                    std::size_t(sqlite3_column_bytes(row, keyColumn)));
    switch (sqlite3_column_type(row, valueColumn)) {
        case SQLITE_INTEGER:
            sum = checksumOf(key, 'i', std::to_string(sqlite3_column_int64(row, valueColumn)));
            return true;
        case SQLITE_TEXT: {
            const unsigned char* text = sqlite3_column_text(row, valueColumn);
            sum = checksumOf(key, 't',
                             std::string(reinterpret_cast<const char*>(text),
                                         std::size_t(sqlite3_column_bytes(row, valueColumn))));
            return true;
        }
        default:
            return false;
    }
}

// One line, of a sane length, from what SQLite said: its integrity report
// has a line per problem under a heading line.
std::string oneLine(const std::string& text) {
    std::string line;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string part = text.substr(start, end - start);
        if (!part.empty() && part.rfind("***", 0) != 0) line += (line.empty() ? "" : "; ") + part;
        start = end + 1;
    }
    if (line.size() > MAX_REASON) line = line.substr(0, MAX_REASON) + "...";
    return line;
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Runs a one-row statement and returns its first column as text.
int pragmaText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            out.clear();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementReset() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    sqlite3_stmt* statement_;
};

std::string& sharedPath() {
    static std::string path;
    return path;
}

std::unique_ptr<KeyValueStore>& sharedStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

int& sharedPins() {
    static int pins = 0;
    return pins;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    open();
}

KeyValueStore::~KeyValueStore() {
    close();
}

void KeyValueStore::open() {
    std::string why;
    if (path_ == IN_MEMORY) {
        openInMemory();
        return;
    }
    if (!ProfileLocation::ensureParentDirectory(path_)) {
        log("profile store: cannot create the folder of %s (%s); this session's profile is "
            "not saved",
            path_.c_str(), std::strerror(errno));
        openInMemory();
        return;
    }
    Outcome outcome = inspectFile(why);
    if (outcome == Outcome::Ok) outcome = openDatabase(path_.c_str(), true, why);
    if (outcome == Outcome::Ok) {
        persistent_ = true;
        return;
    }
    if (outcome == Outcome::Damaged && fileExists(path_)) {
        std::string damage = why;
        if (!moveAside(why)) {
            log("profile store: %s is damaged (%s) and could not be moved aside (%s); left it "
                "untouched, this session's profile is not saved",
                path_.c_str(), damage.c_str(), why.c_str());
            openInMemory();
            return;
        }
        log("profile store: %s is damaged (%s); kept it as %s and started a fresh profile",
            path_.c_str(), damage.c_str(), setAsidePath_.c_str());
        if (openDatabase(path_.c_str(), true, why) == Outcome::Ok) {
            persistent_ = true;
            return;
        }
    }
    log("profile store: cannot use %s (%s); this session's profile is not saved", path_.c_str(),
        why.c_str());
    openInMemory();
}

// What can be seen of the file before SQLite opens it. SQLite takes a file
// shorter than its header for an empty database and would write over it, and
// it reads a file cut inside its last pages without complaint.
KeyValueStore::Outcome KeyValueStore::inspectFile(std::string& why) const {
    off_t size = fileSize(path_);
    if (size <= 0) return Outcome::Ok;  // missing, empty or not a file: SQLite decides
    std::FILE* file = std::fopen(path_.c_str(), "rb");
    if (!file) {
        why = std::strerror(errno);
        return Outcome::Unusable;
    }
    unsigned char header[HEADER_SIZE];
    std::size_t got = std::fread(header, 1, sizeof header, file);
    bool failed = std::ferror(file);
    std::fclose(file);
    if (failed) {
        why = "cannot read it";
        return Outcome::Unusable;
    }
    if (got < HEADER_SIZE || std::memcmp(header, HEADER_MAGIC, sizeof HEADER_MAGIC) != 0) {
        why = "not a profile database";
        return Outcome::Damaged;
    }
    uint32_t pageSize = bigEndian(header + PAGE_SIZE_AT, 2);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
        why = "bad page size in the header";
        return Outcome::Damaged;
    }
    // The page count is trusted only when the header says it is current; a
    // WAL with frames may still hold pages the file has not received yet.
    bool countValid =
        bigEndian(header + VALID_FOR_AT, 4) == bigEndian(header + CHANGE_COUNTER_AT, 4);
    uint64_t expected = uint64_t(bigEndian(header + PAGE_COUNT_AT, 4)) * pageSize;
    if (countValid && fileSize(path_ + "-wal") <= 0 && uint64_t(size) < expected) {
        why = "the file is cut short (" + std::to_string(size) + " of " + std::to_string(expected) +
              " bytes)";
        return Outcome::Damaged;
    }
    return Outcome::Ok;
}

KeyValueStore::Outcome KeyValueStore::openDatabase(const char* file, bool durable,
                                                   std::string& why) {
    close();
    int rc = sqlite3_open_v2(file, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        close();
        return meansDamaged(rc) ? Outcome::Damaged : Outcome::Unusable;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
    // Until the file has proved sound, closing must not checkpoint a WAL into
    // it nor delete that WAL: both belong to what is kept aside.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Outcome outcome = prepare(durable, why);
    if (outcome != Outcome::Ok) {
        close();
        return outcome;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return outcome;
}

// Checks the file before anything is written to it: integrity first, then the
// shape of an existing table, and only then the journal mode and the table.
KeyValueStore::Outcome KeyValueStore::prepare(bool durable, std::string& why) {
    auto failed = [&](int rc) {
        why = sqlite3_errmsg(db_);
        return meansDamaged(rc) ? Outcome::Damaged : Outcome::Unusable;
    };
    std::string answer;
    int rc = pragmaText(db_, "PRAGMA integrity_check", answer);
    if (rc != SQLITE_OK) return failed(rc);
    if (answer != "ok") {
        why = "integrity check: " + oneLine(answer);
        return Outcome::Damaged;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is read-only";
        return Outcome::Unusable;
    }
    rc = pragmaText(db_, HAS_TABLE, answer);
    if (rc != SQLITE_OK) return failed(rc);
    bool hasTable = answer != "0";
    bool hasSums = false;
    if (hasTable) {
        if ((rc = pragmaText(db_, SELECT_LEGACY, answer)) != SQLITE_OK) return failed(rc);
        if ((rc = pragmaText(db_, HAS_SUM_COLUMN, answer)) != SQLITE_OK) return failed(rc);
        hasSums = answer != "0";
        if (hasSums) {
            Outcome checked = verifyChecksums(why);
            if (checked != Outcome::Ok) return checked;
        }
    }
    // The file has proved to be a sound store (or a new one): whatever fails
    // from here on is about the system, not the file's content.
    auto unusable = [&]() {
        why = sqlite3_errmsg(db_);
        return Outcome::Unusable;
    };
    if (durable) {
        if (pragmaText(db_, "PRAGMA journal_mode=WAL", answer) != SQLITE_OK) return unusable();
        if (answer != "wal") {
            why = "cannot switch to the WAL journal (" + answer + ")";
            return Outcome::Unusable;
        }
        if (sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            return unusable();
        }
    }
    if (!hasTable && sqlite3_exec(db_, CREATE_TABLE, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return unusable();
    }
    if (hasTable && !hasSums && !addChecksums()) return unusable();
    if (prepareStatements() != SQLITE_OK) return unusable();
    return Outcome::Ok;
}

KeyValueStore::Outcome KeyValueStore::verifyChecksums(std::string& why) {
    sqlite3_stmt* row = nullptr;
    int rc = sqlite3_prepare_v2(db_, SELECT_ALL, -1, &row, nullptr);
    Outcome outcome = Outcome::Ok;
    while (rc == SQLITE_OK && (rc = sqlite3_step(row)) == SQLITE_ROW) {
        int64_t sum = 0;
        if (!storedChecksum(row, 0, 1, sum) || sqlite3_column_type(row, 2) != SQLITE_INTEGER ||
            sqlite3_column_int64(row, 2) != sum) {
            const unsigned char* key = sqlite3_column_text(row, 0);
            why = "the stored value of \"" +
                  oneLine(key ? reinterpret_cast<const char*>(key) : "") + "\" is damaged";
            outcome = Outcome::Damaged;
            break;
        }
        rc = SQLITE_OK;
    }
    if (outcome == Outcome::Ok && rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db_);
        outcome = meansDamaged(rc) ? Outcome::Damaged : Outcome::Unusable;
    }
    sqlite3_finalize(row);
    return outcome;
}

// A table written before the checksums existed has passed the integrity check:
// its values are taken as they are and get their checksums, all in one commit.
bool KeyValueStore::addChecksums() {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    bool ok = sqlite3_exec(db_, ADD_SUM_COLUMN, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* rows = nullptr;
    sqlite3_stmt* update = nullptr;
    ok = ok && sqlite3_prepare_v2(db_, SELECT_LEGACY, -1, &rows, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, SET_SUM, -1, &update, nullptr) == SQLITE_OK;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
        int64_t sum = 0;
        if (!storedChecksum(rows, 0, 1, sum)) continue;  // read as the default, as before
        sqlite3_bind_value(update, 1, sqlite3_column_value(rows, 0));
        sqlite3_bind_int64(update, 2, sum);
        ok = sqlite3_step(update) == SQLITE_DONE;
        sqlite3_reset(update);
    }
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(rows);
    sqlite3_finalize(update);
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

int KeyValueStore::prepareStatements() {
    int rc =
        sqlite3_prepare_v3(db_, SELECT_VALUE, -1, SQLITE_PREPARE_PERSISTENT, &select_, nullptr);
    if (rc != SQLITE_OK) return rc;
    return sqlite3_prepare_v3(db_, UPSERT_VALUE, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
}

// The WAL and shared-memory files belong to the damaged file: left in place
// they would be replayed into the fresh store.
bool KeyValueStore::moveAside(std::string& why) {
    std::string base = path_ + ".damaged-" + timestamp();
    std::string target = base;
    for (int n = 1; fileExists(target); ++n) target = base + "-" + std::to_string(n);
    if (std::rename(path_.c_str(), target.c_str()) != 0) {
        why = std::strerror(errno);
        return false;
    }
    setAsidePath_ = target;
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string from = path_ + suffix;
        if (fileExists(from) && std::rename(from.c_str(), (target + suffix).c_str()) != 0) {
            std::remove(from.c_str());
        }
    }
    return true;
}

void KeyValueStore::openInMemory() {
    persistent_ = false;
    std::string why;
    if (openDatabase(":memory:", false, why) != Outcome::Ok) {
        log("profile store: cannot open an in-memory store either (%s); values are not kept",
            why.c_str());
    }
}

void KeyValueStore::close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    select_ = upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

sqlite3_stmt* KeyValueStore::lookup(const std::string& key) const {
    if (!select_) return nullptr;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW && sqlite3_column_type(select_, 0) != SQLITE_NULL) return select_;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        log("profile store: reading \"%s\" failed (%s)", key.c_str(), sqlite3_errmsg(db_));
    }
    return nullptr;
}

int KeyValueStore::getInt(const std::string& key, int defaultValue) const {
    if (!select_) return defaultValue;
    StatementReset reset(select_);
    sqlite3_stmt* row = lookup(key);
    return row ? sqlite3_column_int(row, 0) : defaultValue;
}

std::string KeyValueStore::getString(const std::string& key,
                                     const std::string& defaultValue) const {
    if (!select_) return defaultValue;
    StatementReset reset(select_);
    sqlite3_stmt* row = lookup(key);
    if (!row) return defaultValue;
    const unsigned char* text = sqlite3_column_text(row, 0);
    int bytes = sqlite3_column_bytes(row, 0);
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

bool KeyValueStore::bindAndStep(const std::string& key, const Value& value) {
    StatementReset reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert_, 2, *number);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    sqlite3_bind_int64(upsert_, 3, checksumOf(key, value));
    if (sqlite3_step(upsert_) == SQLITE_DONE) return true;
    log("profile store: writing \"%s\" failed (%s)", key.c_str(), sqlite3_errmsg(db_));
    return false;
}

bool KeyValueStore::setInt(const std::string& key, int value) {
    return upsert_ && bindAndStep(key, value);
}

bool KeyValueStore::setString(const std::string& key, const std::string& value) {
    return upsert_ && bindAndStep(key, value);
}

bool KeyValueStore::setAll(std::initializer_list<std::pair<std::string, Value>> entries) {
    if (!upsert_) return false;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        log("profile store: cannot start a write (%s)", sqlite3_errmsg(db_));
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : entries) {
        if (!(ok = bindAndStep(key, value))) break;
    }
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    if (ok) log("profile store: commit failed (%s)", sqlite3_errmsg(db_));
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void KeyValueStore::setSharedPath(const std::string& path) {
    if (sharedStore()) {
        log("profile store: %s is already open; %s is used from the next opening",
            sharedStore()->path().c_str(), path.c_str());
    }
    sharedPath() = path;
}

KeyValueStore& KeyValueStore::shared() {
    std::unique_ptr<KeyValueStore>& store = sharedStore();
    if (!store) {
        const std::string& chosen = sharedPath();
        store = std::make_unique<KeyValueStore>(chosen.empty() ? ProfileLocation::defaultPath()
                                                               : chosen);
    }
    return *store;
}

KeyValueStore& KeyValueStore::pinShared() {
    ++sharedPins();
    return shared();
}

void KeyValueStore::unpinShared() {
    if (sharedPins() > 0) --sharedPins();
}

bool KeyValueStore::closeShared() {
    if (sharedPins() > 0) {
        log("profile store: %s is in use; not closed",
            sharedStore() ? sharedStore()->path().c_str() : "the shared store");
        return false;
    }
    sharedStore().reset();
    return true;
}

}  // namespace engine
