/*
 * Exercises a key-value store kept in one SQLite file, mostly by writing through one Preferences
 * object and reading through another on the same file. That way a value counts as saved only when
 * it really reached the disk. Further tests damage the file, make it impossible to open, or look
 * at the permissions of what the store creates. Each test has a folder of its own, and those that
 * depend on the environment change it for their own scope only.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "platform/prefs/Preferences.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together give each test its own folder, even when
        // several runs share the temporary directory.
        folder_ = fs::path(::testing::TempDir()) /
                  ("prefs-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that crashed may have left a folder of the same name, and its file would
        // be read as this test's data.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path File() const { return folder_ / "preferences.sqlite"; }

    // A damaged store is renamed with ".damaged-" in its name, so counting such files tells
    // whether one was set aside.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> aside;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
                aside.push_back(entry.path());
            }
        }
        return aside;
    }

    fs::path folder_;
};

TEST_F(PreferencesTest, ValuesSurviveReopeningAndKeepTheirType) {
    {
        Preferences store(File());
        store.SetInt("Language", 1);
        // The smallest int. It is written as a subtraction because 2147483648 alone does not fit
        // an int.
        store.SetInt("Negative", -2147483647 - 1);
        store.SetFloat("Volume", 0.35f);
        store.SetString("Last-UID", "Past-abc");
        store.SetString("Arabic", "\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a");
        store.SetString("Empty", "");
        store.SetInt("Replaced", 5);
        // The key held an int until now. The later write must replace both the value and its type.
        store.SetString("Replaced", "now text");
    }
    // The first store was closed at the end of its scope, so everything read from here on comes
    // from the file.
    Preferences store(File());
    EXPECT_EQ(store.GetInt("Language"), 1);
    EXPECT_EQ(store.GetInt("Negative"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(store.GetFloat("Volume"), 0.35f);
    EXPECT_EQ(store.GetString("Last-UID", "not-registered"), "Past-abc");
    EXPECT_EQ(store.GetString("Arabic"), "\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a");
    EXPECT_TRUE(store.HasKey("Empty"));
    // An empty string is a stored value, not a missing one, so the fallback is not used.
    EXPECT_EQ(store.GetString("Empty", "fallback"), "");
    EXPECT_EQ(store.GetString("Replaced"), "now text");

    // A missing key, and a key read as another type than it holds, give the caller's default.
    EXPECT_EQ(store.GetString("Missing", "not-registered"), "not-registered");
    EXPECT_EQ(store.GetInt("Replaced", 7), 7);
    // Language holds the int 1. It is not converted to 1.0, and the default comes back instead.
    EXPECT_EQ(store.GetFloat("Language", 2.5f), 2.5f);
    EXPECT_FALSE(store.HasKey("Missing"));
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllAreDurable) {
    {
        Preferences store(File());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        store.DeleteKey("b");
        EXPECT_FALSE(store.HasKey("b"));
    }
    {
        Preferences store(File());
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_FALSE(store.HasKey("b"));
        // No call follows before the store closes, so the next one shows whether DeleteAll reached
        // the file.
        store.DeleteAll();
    }
    Preferences store(File());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
}

TEST_F(PreferencesTest, AWriteIsOnDiskWhenTheCallReturns) {
    Preferences writer(File());
    writer.SetString("Transactions", "{\"List\":[]}");
    // A second connection sees only what was committed to the file.
    Preferences reader(File());
    EXPECT_EQ(reader.GetString("Transactions"), "{\"List\":[]}");
    // SQLite keeps committed data in a "-wal" file when it uses a write-ahead log. Its absence
    // shows that the value is in the main file itself.
    EXPECT_FALSE(fs::exists(File().string() + "-wal"));
}

TEST_F(PreferencesTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    const struct {
        const char* name;
        bool cutInHalf;  // else the file is overwritten with text
    } cases[] = {{"cut in half", true}, {"not a database", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case needs an empty folder, or the file set aside by the first would be
        // counted too.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        {
            Preferences store(File());
            for (int i = 0; i < 400; ++i) {
                // 400 values of 200 characters make about 80,000 bytes, so cutting the file in
                // half takes away pages that hold data.
                store.SetString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
            }
        }
        if (c.cutInHalf) {
            fs::resize_file(File(), fs::file_size(File()) / 2);
        } else {
            std::FILE* file = std::fopen(File().c_str(), "w");
            std::fputs("this is no database, only some text that is long enough to be read as a header",
                       file);
            std::fclose(file);
        }
        // Measured before the store opens the file again, to show later that the damaged file was
        // moved whole.
        const std::uintmax_t damagedSize = fs::file_size(File());

        // Has to exist before the store is opened, because the errors are logged while it opens.
        engine::LogCapture log;
        Preferences store(File());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is damaged"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "started a fresh store"));
        const std::vector<fs::path> aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(aside[0]), damagedSize);

        // The fresh store starts empty: nothing is carried over from the damaged file.
        EXPECT_FALSE(store.HasKey("key1"));
        store.SetInt("Language", 1);
        EXPECT_EQ(store.GetInt("Language"), 1);
        // Opens without a second rescue and finds the new value, so the replacement is a sound
        // file on disk.
        Preferences reopened(File());
        EXPECT_EQ(reopened.GetInt("Language"), 1);
    }
}

TEST_F(PreferencesTest, DamageFoundWhileTheStoreIsOpenIsMovedAsideAndNamed) {
    Preferences store(File());
    // Enough data to fill many pages, so there is something to overwrite beyond the first.
    for (int i = 0; i < 400; ++i) {
        store.SetString("key" + std::to_string(i), std::string(200, 'x'));
    }
    {
        // Every page after the header page overwritten, and the file's change counter (bytes 24-27)
        // moved on, so that the open connection does not trust the pages it has cached.
        std::fstream file(File(), std::ios::in | std::ios::out | std::ios::binary);
        // Byte 27 is the lowest byte of the counter, which is stored with its highest byte first.
        // Reading moves the position on, so it is set again before the new value is written.
        file.seekg(27);
        const char counter = static_cast<char>(file.get() + 1);
        file.seekp(27);
        file.put(counter);
        // The first 4096 bytes stay as they are, so the file still looks like a database and the
        // damage is met only when a value is read.
        file.seekp(4096);
        const std::string garbage(fs::file_size(File()) - 4096, '\xff');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }

    engine::LogCapture log;
    // The read that meets the damage returns the caller's default rather than failing.
    EXPECT_EQ(store.GetString("key1", "fallback"), "fallback");
    const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("is damaged (database disk image is malformed)"), std::string::npos)
        << errors[0];
    EXPECT_EQ(AsideFiles().size(), 1u);
    store.SetInt("Language", 1);
    // Read through a new connection, so the value written after the rescue is in the new file and
    // not just in the open store.
    EXPECT_EQ(Preferences(File()).GetInt("Language"), 1);
}

TEST_F(PreferencesTest, AnUnopenableFileLeavesAStoreInMemory) {
    fs::create_directories(File());  // a folder where the file should be
    engine::LogCapture log;
    Preferences store(File());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "kept in memory"));
    // With no file behind it, the store still takes and returns values for as long as it lives.
    store.SetString("Language", "1");
    EXPECT_EQ(store.GetString("Language"), "1");
}

TEST_F(PreferencesTest, AStoreInASharedFolderLeavesTheFolderAsItWas) {
    const fs::path shared = folder_ / "shared";
    fs::create_directories(shared);
    // Open to all users with the sticky bit set, as /tmp usually is. Tightening such a folder
    // would shut out its other users.
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    {
        Preferences store(shared / "preferences.sqlite");
        store.SetInt("Language", 1);
    }
    EXPECT_EQ(fs::status(shared).permissions(), fs::perms::all | fs::perms::sticky_bit);
    // The file itself is readable and writable by its owner alone, even inside an open folder.
    EXPECT_EQ(fs::status(shared / "preferences.sqlite").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // The folders a store makes for itself are its owner's alone.
    Preferences nested(shared / "made" / "deeper" / "preferences.sqlite");
    // Both levels are checked, since the store had to create two folders on its way to the file.
    for (const fs::path& made : {shared / "made", shared / "made" / "deeper"}) {
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    }
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnvironment {
public:
    // Only the pointer to the name is kept, so the name must outlive this object, as a string
    // literal does.
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        const char* old = std::getenv(name);
        // Remembers whether the variable was set at all, so that one that was unset is removed
        // again rather than left as an empty string.
        had_ = old != nullptr;
        old_ = had_ ? old : "";
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (had_) {
            ::setenv(name_, old_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    bool had_;
    std::string old_;
};

TEST_F(PreferencesTest, DefaultFileIsInTheUserDataFolder) {
    // HOME matters only for the second half, where the fallback below it is used.
    ScopedEnvironment home("HOME", folder_.string());
    ScopedEnvironment xdg("XDG_DATA_HOME", folder_.string());
    EXPECT_EQ(Preferences::DefaultFile(), folder_ / "brackwyn" / "preferences.sqlite");
    EXPECT_TRUE(fs::is_directory(folder_ / "brackwyn"));
    EXPECT_EQ(fs::status(folder_ / "brackwyn").permissions() & fs::perms::all, fs::perms::owner_all);
    // Hides the value set above until the scope ends. Scopes unwind in reverse, so the older
    // values come back in the right order. A relative path is passed over in favor of .local/share
    // under HOME.
    ScopedEnvironment relative("XDG_DATA_HOME", "relative/is/ignored");
    EXPECT_EQ(Preferences::DefaultFile(), folder_ / ".local" / "share" / "brackwyn" / "preferences.sqlite");
}

TEST_F(PreferencesTest, TheDeviceStoreIsOneSharedStoreThatTestsCanReplace) {
    ScopedEnvironment xdg("XDG_DATA_HOME", folder_.string());
    // Drops a store that an earlier test may have left, so that Device opens the default file
    // under the folder set above.
    Preferences::SetDevice(nullptr);
    Preferences& device = Preferences::Device();
    EXPECT_EQ(device.File(), folder_ / "brackwyn" / "preferences.sqlite");
    // The same address twice: later calls return the one store instead of opening another.
    EXPECT_EQ(&Preferences::Device(), &device);

    Preferences::SetDevice(std::make_unique<Preferences>(File()));
    Preferences::Device().SetInt("Sound-Enabled", 0);
    EXPECT_EQ(Preferences::Device().File(), File());
    // The default is 1, so reading 0 proves that the value was written to the replacement's file.
    EXPECT_EQ(Preferences(File()).GetInt("Sound-Enabled", 1), 0);
    // Lets go of the store before TearDown deletes its folder, and leaves nothing for the tests
    // that follow.
    Preferences::SetDevice(nullptr);
}

}  // namespace
}  // namespace platform
