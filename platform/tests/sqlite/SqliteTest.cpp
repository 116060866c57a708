/*
 * Runs the SQLite wrapper against real files on disk: typed binds and reads, commit and rollback,
 * error text and damage detection, and the journal mode together with foreign keys. The fixture
 * gives each test an empty folder of its own, and the tests open their connections on the single
 * path File() returns. Count reads a table named t, so a test that uses it must create one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "platform/sqlite/Sqlite.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class SqliteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side from deleting
        // each other's folder.
        folder_ = fs::path(::testing::TempDir()) /
                  ("sqlite-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by a run that died before TearDown would make CREATE TABLE fail, so the
        // folder is emptied first.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path File() const { return folder_ / "store.sqlite"; }
    static std::int64_t Count(SqliteConnection& db) {
        SqliteStatement count = db.Prepare("SELECT COUNT(*) FROM t");
        count.Step();
        return count.Integer(0);
    }

    fs::path folder_;
};

TEST_F(SqliteTest, TypedBindsReadBackAsWritten) {
    SqliteConnection db(File(), {});
    db.Execute("CREATE TABLE t (a, b, c, d)");
    // The explicit length carries the string past its embedded zero, where a constructor given
    // only the pointer would stop.
    const std::string withZero("zero\0inside é", 15);
    SqliteStatement insert = db.Prepare("INSERT INTO t VALUES (?1, ?2, ?3, ?4)");
    insert.Bind(1, withZero).Bind(2, std::numeric_limits<std::int64_t>::min()).Bind(3, 0.1).BindNull(4).Run();
    // The prepared statement is run a second time after Reset, with all four parameters bound
    // anew, so the null of the first row does not carry over.
    insert.Reset();
    insert.Bind(1, "second").Bind(2, 7).Bind(3, -2.5).Bind(4, 1).Run();
    // Two rows are in the table by now, but Changes counts the last insert alone.
    EXPECT_EQ(db.Changes(), 1);

    SqliteStatement select = db.Prepare("SELECT a, b, c, d FROM t ORDER BY rowid");
    ASSERT_TRUE(select.Step());
    EXPECT_EQ(select.Text(0), withZero);
    EXPECT_EQ(select.Integer(1), std::numeric_limits<std::int64_t>::min());
    EXPECT_DOUBLE_EQ(select.Real(2), 0.1);
    EXPECT_TRUE(select.IsNull(3));
    // A null column reads as empty text, so only IsNull tells it from a stored empty string.
    EXPECT_EQ(select.Text(3), "");
    ASSERT_TRUE(select.Step());
    EXPECT_EQ(select.Text(0), "second");
    EXPECT_FALSE(select.IsNull(3));
    EXPECT_FALSE(select.Step());
}

TEST_F(SqliteTest, ATransactionCommitsOnlyWhenAsked) {
    SqliteConnection db(File(), {});
    db.Execute("CREATE TABLE t (a PRIMARY KEY)");
    {
        SqliteTransaction kept(db);
        db.Prepare("INSERT INTO t VALUES (1)").Run();
        kept.Commit();
    }
    try {
        // Row 2 goes in without trouble before the duplicate throws; leaving the block uncommitted
        // has to take it out again, or Count would give 2.
        SqliteTransaction undone(db);
        db.Prepare("INSERT INTO t VALUES (2)").Run();
        db.Prepare("INSERT INTO t VALUES (1)").Run();  // breaks the key: the whole step goes
        undone.Commit();
        ADD_FAILURE() << "the duplicate key was accepted";
    } catch (const SqliteError& error) {
        EXPECT_NE(std::string(error.what()).find("UNIQUE constraint failed"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(Count(db), 1);
    // A second connection sees the committed row: the commit reached the file.
    SqliteConnection other(File(), {});
    EXPECT_EQ(Count(other), 1);
}

TEST_F(SqliteTest, ErrorsKeepSQLiteWordsAfterTheConnectionIsGone) {
    // Declared outside the block so that it outlives the connection: the error must own its
    // message and not point into the connection's memory.
    std::optional<SqliteError> kept;
    {
        SqliteConnection db(File(), {});
        try {
            db.Prepare("SELECT * FROM missing");
        } catch (const SqliteError& error) {
            kept = error;
        }
    }
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Message(), "no such table: missing");
    EXPECT_FALSE(kept->IsDamage());

    // The temporary stream truncates the old store and closes at the end of the statement, so the
    // text is on disk before the next open.
    std::ofstream(File()) << "this is no database, only some text that is long enough to be read as a header";
    try {
        SqliteConnection damaged(File(), {});
        // SQLite may put off reading the header until the first query, so the damage can surface
        // here and not in the constructor.
        damaged.Execute("SELECT * FROM sqlite_master");
        ADD_FAILURE() << "a text file opened as a store";
    } catch (const SqliteError& error) {
        EXPECT_TRUE(error.IsDamage()) << error.what();
    }
}

TEST_F(SqliteTest, TheJournalIsTheOneAskedFor) {
    for (const auto journal : {SqliteOptions::Journal::WriteAhead, SqliteOptions::Journal::Rollback}) {
        // Write-ahead mode is recorded in the database file itself, so the second pass needs a new
        // one.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        SqliteConnection db(File(), {journal, true, 100});
        db.Execute("CREATE TABLE t (a)");
        db.Prepare("INSERT INTO t VALUES (1)").Run();
        // Checked while db is still open, because SQLite normally deletes the -wal file when the
        // last connection closes.
        EXPECT_EQ(fs::exists(File().string() + "-wal"), journal == SqliteOptions::Journal::WriteAhead);
        SqliteStatement keys = db.Prepare("PRAGMA foreign_keys");
        ASSERT_TRUE(keys.Step());
        EXPECT_EQ(keys.Integer(0), 1);
    }
}

}  // namespace
}  // namespace platform
