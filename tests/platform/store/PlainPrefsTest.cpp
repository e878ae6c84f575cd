/*
 * Runs the readable store against real files, with a second instance on the same folder as the
 * restart. Files that cannot be parsed or read must give defaults and one warning, and must be
 * moved aside so that the next write starts a good file without destroying the old content.
 */
#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "platform/store/PlainPrefs.h"

namespace zt {
namespace {

class PlainPrefsTest : public test::StoreTest {
  protected:
    [[nodiscard]] std::filesystem::path StoreFile() const { return folder_ / PlainPrefs::kFileName; }
};

TEST_F(PlainPrefsTest, ValuesSurviveARestart) {
    {
        PlainPrefs prefs(folder_);
        EXPECT_EQ(prefs.GetString("KPlayerColorSelect", "Blue"), "Blue");  // before any contest was chosen
        ASSERT_TRUE(prefs.SetString("KPlayerColorSelect", "Red"));
        // The key holds = and a newline, which separate the fields and lines of the format, and
        // the value adds a backslash; unescaped, they would split or end the entry.
        ASSERT_TRUE(prefs.SetString("odd=key\n", "line one\nline two \\ = end"));
        ASSERT_TRUE(prefs.SetString("gone", "x"));
        ASSERT_TRUE(prefs.Delete("gone"));
    }
    PlainPrefs reopened(folder_);
    EXPECT_EQ(reopened.GetString("KPlayerColorSelect", "Blue"), "Red");
    EXPECT_EQ(reopened.GetString("odd=key\n"), "line one\nline two \\ = end");
    EXPECT_FALSE(reopened.Has("gone"));
    EXPECT_NE(ReadBytes(StoreFile()).find("KPlayerColorSelect=Red\n"), std::string::npos) << "readable text";
    EXPECT_EQ(WarningCount(), 0) << AllLogText();
}

TEST_F(PlainPrefsTest, ADamagedFileReadsAsEmptyAndIsReplacedByTheNextWrite) {
    // The last case has a whole frame and fails only on an unknown escape, so one bad entry
    // rejects the complete file.
    const std::string damages[] = {
        "zentaro-prefs 1\nKPlayerColorSelect=Re",     // cut short
        "zentaro-prefs 1\nKPlayerColorSelect=Red\n",  // cut before the end line
        "\x89PNG\r\n\x1a\n garbage",
        "zentaro-prefs 1\nKPlayerColorSelect=\\q\nend\n",
    };
    for (const std::string& damage : damages) {
        SCOPED_TRACE(damage);
        WriteBytes(StoreFile(), damage);
        log_.Clear();
        {
            PlainPrefs prefs(folder_);
            EXPECT_EQ(prefs.GetString("KPlayerColorSelect", "Blue"), "Blue");
            EXPECT_EQ(WarningCount(), 1);
            // The aside name is the same in each round, so a newer bad file has to replace the one
            // kept before.
            EXPECT_EQ(ReadBytes(folder_ / "prefs.txt.bad"), damage) << "the unreadable file is kept aside";
            EXPECT_TRUE(prefs.SetString("KPlayerColorSelect", "Green"));
        }
        EXPECT_EQ(PlainPrefs(folder_).GetString("KPlayerColorSelect"), "Green");
    }
}

TEST_F(PlainPrefsTest, AStoreThatCannotBeReadIsMovedAsideNotOverwritten) {
    std::filesystem::create_directory(StoreFile());  // read fails (a folder where the file should be)
    // The content lets the last check prove that the folder was moved whole.
    WriteBytes(StoreFile() / "inside", "kept");
    {
        PlainPrefs prefs(folder_);
        // No value has been asked for yet, so the file is read, and found unreadable, on
        // construction.
        EXPECT_EQ(WarningCount(), 1) << AllLogText();
        EXPECT_TRUE(prefs.SetString("KPlayerColorSelect", "Yellow"));
    }
    EXPECT_EQ(PlainPrefs(folder_).GetString("KPlayerColorSelect"), "Yellow");
    EXPECT_EQ(ReadBytes(folder_ / "prefs.txt.bad" / "inside"), "kept");
}

}  // namespace
}  // namespace zt
