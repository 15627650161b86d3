#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/storage/ProfileLocation.h"

namespace engine {
namespace {

// A typeless value column keeps integers as integers and texts as texts.
constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* SELECT_VALUE = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* UPSERT_VALUE =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* HAS_TABLE =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv'";
constexpr int BUSY_TIMEOUT_MS = 2000;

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
    Outcome outcome = openDatabase(path_.c_str(), true, why);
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
        why = "integrity check: " + answer;
        return Outcome::Damaged;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is read-only";
        return Outcome::Unusable;
    }
    rc = pragmaText(db_, HAS_TABLE, answer);
    if (rc != SQLITE_OK) return failed(rc);
    bool hasTable = answer != "0";
    if (hasTable && (rc = prepareStatements()) != SQLITE_OK) return failed(rc);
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
    if (!hasTable) {
        if (sqlite3_exec(db_, CREATE_TABLE, nullptr, nullptr, nullptr) != SQLITE_OK ||
            prepareStatements() != SQLITE_OK) {
            return unusable();
        }
    }
    return Outcome::Ok;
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
