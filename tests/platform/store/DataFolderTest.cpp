/*
 * Checks how the data folder is chosen, created and kept private. The choice is steered through
 * environment variables and an explicit path, both of which belong to the whole process, so
 * ScopedEnv and TearDown put them back before the next test. The file checks then read the real
 * mode bits with stat instead of relying on what the calls return.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>
#include <optional>

#include "StoreTestSupport.h"
#include "platform/store/DataFolder.h"

namespace zt {
namespace {

// Sets or clears an environment variable for one test and restores it afterwards.
class ScopedEnv {
  public:
    // The old value is copied into a string before the change, because the pointer from getenv may
    // no longer be valid after setenv or unsetenv. A null value clears the variable, while "" sets
    // it to an empty text.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // Nested guards on one name unwind in reverse order, so each puts back what the guard outside
    // it had set.
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    // Not owned: the name must outlive the guard, as the string literals used here do.
    const char* name_;
    std::optional<std::string> old_;
};

class DataFolderTest : public test::StoreTest {
  protected:
    void TearDown() override {
        // The explicit path is static and outranks the environment, so one left behind would
        // decide the result of later tests.
        DataFolder::SetExplicit({});
        StoreTest::TearDown();
    }
};

TEST_F(DataFolderTest, ResolvesCommandLineThenEnvironmentThenXdgThenHome) {
    ScopedEnv home("HOME", "/home/player");
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv dir("ZENTARO_DATA_DIR", nullptr);
    EXPECT_EQ(DataFolder::Resolve(), "/home/player/.local/share/zentaro");
    {
        ScopedEnv relative("XDG_DATA_HOME", "relative/data");  // not absolute: ignored
        EXPECT_EQ(DataFolder::Resolve(), "/home/player/.local/share/zentaro");
    }
    // Declared after xdg, so it is destroyed first: the variable goes back to unset, and then xdg
    // restores the value from before the test.
    ScopedEnv xdgSet("XDG_DATA_HOME", "/xdg");
    EXPECT_EQ(DataFolder::Resolve(), "/xdg/zentaro");
    {
        ScopedEnv empty("ZENTARO_DATA_DIR", "");  // empty counts as unset
        EXPECT_EQ(DataFolder::Resolve(), "/xdg/zentaro");
    }
    ScopedEnv dirSet("ZENTARO_DATA_DIR", "/env/data");
    EXPECT_EQ(DataFolder::Resolve(), "/env/data");
    DataFolder::SetExplicit("/cli/data");
    EXPECT_EQ(DataFolder::Resolve(), "/cli/data");
    DataFolder::SetExplicit({});
    EXPECT_EQ(DataFolder::Resolve(), "/env/data");
}

TEST_F(DataFolderTest, EnsureCreatesAPrivateFolderAndRefusesAFile) {
    // With no umask bits to help, the 0700 below can only come from the mode Ensure itself asks
    // for.
    mode_t old = ::umask(0);
    // Neither "a" nor "zentaro" exists yet, so the missing parent has to be made too.
    DataFolder::SetExplicit(folder_ / "a" / "zentaro");
    std::optional<std::filesystem::path> made = DataFolder::Ensure();
    ::umask(old);
    ASSERT_TRUE(made.has_value());
    struct stat info {};
    ASSERT_EQ(::stat(made->c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(DataFolder::Ensure(), made) << "an existing folder is used as it is";

    WriteBytes(folder_ / "plain-file", "x");
    DataFolder::SetExplicit(folder_ / "plain-file");
    EXPECT_FALSE(DataFolder::Ensure().has_value());
    EXPECT_FALSE(log_.lines.empty());
}

TEST_F(DataFolderTest, TemporaryFoldersAreMadeFreshAndPrivateNeverReused) {
    ScopedEnv tmp("TMPDIR", folder_.c_str());
    // A folder someone prepared under the old, guessable name is not taken.
    std::filesystem::create_directory(folder_ / "zentaro-bot-9000000001");
    auto first = DataFolder::CreateFresh("zentaro-bot-9000000001");
    auto second = DataFolder::CreateFresh("zentaro-bot-9000000001");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_NE(*first, folder_ / "zentaro-bot-9000000001");
    EXPECT_EQ(first->parent_path(), folder_);
    // rfind with position 0 can match only at the start, which makes this a prefix test; the name
    // must go on after the dash for two folders to differ.
    EXPECT_EQ(first->filename().string().rfind("zentaro-bot-9000000001-", 0), 0u) << *first;
    struct stat info {};
    ASSERT_EQ(::stat(first->c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_TRUE(std::filesystem::is_empty(*first));

    // The process's own folder (bots, no home folder) is one fresh folder, the same on every call.
    auto own = DataFolder::ProcessTemporary();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->parent_path(), folder_);
    // The folder is kept for the life of the process, so the first call has to happen while TMPDIR
    // points into this test's folder.
    EXPECT_EQ(DataFolder::ProcessTemporary(), own);

    ScopedEnv home("HOME", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv dir("ZENTARO_DATA_DIR", nullptr);
    // (Unless the password database still names a home folder for this user.)
    if (DataFolder::Resolve().empty()) {
        EXPECT_EQ(DataFolder::Ensure(), own);
    }
}

}  // namespace
}  // namespace zt
