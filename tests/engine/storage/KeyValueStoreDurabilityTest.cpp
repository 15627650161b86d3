/*
 * Tests that a value is on disk once the store's set call has returned, even if the process is
 * killed right after. A forked child writes numbered values and sends each number through a pipe
 * after its set succeeds. The parent kills it in mid-stream, collects the numbers and looks up
 * every one of them in the reopened file.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int32_t ACKS_BEFORE_KILL = 150;
// Far more writes than the parent waits for, so the child should still be writing when the kill
// arrives.
constexpr int32_t MAX_WRITES = 1000000;

std::string keyFor(int32_t i) {
    return "skill_piece_" + std::to_string(i);
}
std::string textFor(int32_t i) {
    return "name-" + std::to_string(i * 7);
}

// Child: writes a stream of values and reports each one whose set returned.
[[noreturn]] void writeUntilKilled(const std::string& path, int ackFd) {
    // Has the kernel kill the child if the parent dies first, so it does not go on writing alone.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    engine::KeyValueStore store(path);
    // Each failure has its own exit code, which ends up in the status the parent prints. _exit
    // skips the exit handlers copied from the test process.
    if (!store.isPersistent()) _exit(3);
    for (int32_t i = 0; i < MAX_WRITES; ++i) {
        bool ok =
            (i % 2 == 0) ? store.setInt(keyFor(i), i) : store.setString(keyFor(i), textFor(i));
        if (!ok) _exit(2);
        if (write(ackFd, &i, sizeof i) != sizeof i) _exit(4);
    }
    _exit(0);
}

std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string answer = "<cannot open>";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        // The statement must be finalized first, because sqlite3_close refuses a connection that
        // still has one.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return answer;
}

TEST(KeyValueStoreDurability, EveryReturnedWriteSurvivesSigkill) {
    testutil::TempDir dir;
    const std::string path = dir.file("profile.sqlite");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        writeUntilKilled(path, fds[1]);
    }
    // While the parent holds a write end too, its reads would never see the end of the pipe after
    // the child's death.
    close(fds[1]);

    std::vector<int32_t> acked;
    int32_t value = 0;
    while (static_cast<int32_t>(acked.size()) < ACKS_BEFORE_KILL &&
           read(fds[0], &value, sizeof value) == sizeof value) {
        acked.push_back(value);
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Acknowledgements already in the pipe were for writes that had returned.
    while (read(fds[0], &value, sizeof value) == sizeof value) acked.push_back(value);
    close(fds[0]);

    ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped by itself, status " << status;
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    ASSERT_GE(static_cast<int32_t>(acked.size()), ACKS_BEFORE_KILL);

    // Runs before the store opens the file, so it sees what the kill left behind.
    EXPECT_EQ(integrityCheck(path), "ok");
    engine::KeyValueStore store(path);
    EXPECT_TRUE(store.setAsidePath().empty());
    for (std::size_t n = 0; n < acked.size(); ++n) {
        int32_t i = acked[n];
        // The numbers must be 0, 1, 2 and so on without a gap.
        ASSERT_EQ(i, static_cast<int32_t>(n)) << "acknowledgements out of order";
        if (i % 2 == 0) {
            // The fallbacks -1 and "missing" can never equal a written value, so a lost key always
            // fails.
            ASSERT_EQ(store.getInt(keyFor(i), -1), i) << keyFor(i);
        } else {
            ASSERT_EQ(store.getString(keyFor(i), "missing"), textFor(i)) << keyFor(i);
        }
    }
}

}  // namespace
