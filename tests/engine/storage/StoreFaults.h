#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

// A trigger makes every write of one key fail, as a full disk would.
inline void refuseWritesOf(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const char* when : {"INSERT", "UPDATE"}) {
        std::string sql = std::string("CREATE TRIGGER refuse_") + when + " BEFORE " + when +
                          " ON kv WHEN NEW.key = '" + key +
                          "' BEGIN SELECT RAISE(ABORT, 'refused'); END";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
}

// Undoes refuseWritesOf.
inline void allowWritesAgain(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const char* sql :
         {"DROP TRIGGER IF EXISTS refuse_INSERT", "DROP TRIGGER IF EXISTS refuse_UPDATE"})
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}
