/*
 * Runs the encrypted store against real files: one instance writes, and a second one opened on the
 * same folder plays the part of a restart. The damage tests change the store file or the key file
 * between two instances and share one helper that checks the recovery. The captured log is part of
 * the result, both for the number of warnings and for the absence of stored values.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "StoreTestSupport.h"
#include "platform/store/EncryptedPrefs.h"

namespace zt {
namespace {

constexpr const char* kToken = "eyJhbGciOiJIUzI1NiJ9.secret-token-value";

class EncryptedPrefsTest : public test::StoreTest {
  protected:
    [[nodiscard]] std::filesystem::path StoreFile() const { return folder_ / EncryptedPrefs::kFileName; }
    [[nodiscard]] std::filesystem::path KeyFile() const { return folder_ / EncryptedPrefs::kKeyFileName; }

    // The ASSERTs here leave only this helper, not the test that called it. The instance is gone
    // on return, so a test can then change the files without a live store in between.
    void WriteGoodStore() {
        EncryptedPrefs prefs(folder_);
        ASSERT_TRUE(prefs.SetString("KUserToken", kToken));
        ASSERT_TRUE(prefs.SetString("KMatchId", "m-42"));
    }

    // After damage: the store opens empty with a warning, keeps the bad file aside, and a new value saves a good file.
    void ExpectRecoversFromDamage(const std::string& what) {
        SCOPED_TRACE(what);
        // Drops warnings from earlier rounds, so that the count of 1 below belongs to this one
        // opening.
        log_.Clear();
        {
            EncryptedPrefs prefs(folder_);
            EXPECT_FALSE(prefs.Has("KUserToken"));
            EXPECT_EQ(prefs.GetString("KUserToken"), "");
            // Two reads came before this, so the warning must not be repeated for each access.
            EXPECT_EQ(WarningCount(), 1) << AllLogText();
            EXPECT_TRUE(std::filesystem::exists(folder_ / "prefs.enc.bad"));
            // A key that the good store never held: finding it after reopening, with KMatchId
            // still gone, shows that the new file holds only what was written after the damage.
            EXPECT_TRUE(prefs.SetString("KLastTID", "T1"));
        }
        EncryptedPrefs reopened(folder_);
        EXPECT_EQ(reopened.GetString("KLastTID"), "T1");
        EXPECT_FALSE(reopened.Has("KMatchId"));
        // Checked after both openings, since a report about a bad file must not quote what the
        // file or the store contained.
        EXPECT_EQ(AllLogText().find(kToken), std::string::npos);
        EXPECT_EQ(AllLogText().find("m-42"), std::string::npos);
    }
};

TEST_F(EncryptedPrefsTest, ValuesSurviveARestartAndNeverLieOnDiskInClear) {
    {
        EncryptedPrefs prefs(folder_);
        EXPECT_EQ(prefs.GetString("KUserToken"), "");  // first start: nobody logged in
        EXPECT_FALSE(std::filesystem::exists(KeyFile())) << "reading alone creates no key";
        ASSERT_TRUE(prefs.SetString("KUserToken", kToken));
        ASSERT_TRUE(prefs.SetString("KUpdatePath", "/data/Zentaro_1.0.7.apk"));
        ASSERT_TRUE(prefs.SetString("KMatchId", "m-1"));
        ASSERT_TRUE(prefs.Delete("KMatchId"));
    }
    EncryptedPrefs reopened(folder_);
    EXPECT_EQ(reopened.GetString("KUserToken"), kToken);
    EXPECT_EQ(reopened.GetString("KUpdatePath"), "/data/Zentaro_1.0.7.apk");
    EXPECT_FALSE(reopened.Has("KMatchId"));

    // Logging out writes "" under the token; the key stays.
    ASSERT_TRUE(reopened.SetString("KUserToken", ""));
    EncryptedPrefs again(folder_);
    EXPECT_TRUE(again.Has("KUserToken"));
    // A stored empty value is not the same as a missing one: the fallback would be returned only
    // if the key were absent.
    EXPECT_EQ(again.GetString("KUserToken", "fallback"), "");

    std::string onDisk = ReadBytes(StoreFile());
    // The names of the keys must be hidden as well as the values, so both are searched for.
    EXPECT_EQ(onDisk.find("Zentaro_1.0.7"), std::string::npos);
    EXPECT_EQ(onDisk.find("KUpdatePath"), std::string::npos);
    EXPECT_EQ(WarningCount(), 0) << AllLogText();
    EXPECT_EQ(AllLogText().find(kToken), std::string::npos);
}

TEST_F(EncryptedPrefsTest, EveryWriteUsesAFreshNonce) {
    EncryptedPrefs prefs(folder_);
    ASSERT_TRUE(prefs.SetString("KLastTID", "T1"));
    std::string first = ReadBytes(StoreFile());
    // Nothing has changed since the last write, yet Save must seal and write the file again.
    ASSERT_TRUE(prefs.Save());
    std::string second = ReadBytes(StoreFile());
    // Equal sizes come first, so that the difference below lies in the bytes and not in the
    // length.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_NE(first, second) << "the same content sealed twice must differ";
}

TEST_F(EncryptedPrefsTest, KeyAndStoreFilesAreCreatedPrivate) {
    mode_t old = ::umask(0);  // a permissive umask must not widen the files
    {
        EncryptedPrefs prefs(folder_);
        EXPECT_TRUE(prefs.SetString("KUserToken", kToken));
    }
    ::umask(old);
    struct stat info {};
    ASSERT_EQ(::stat(KeyFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // The key file holds the bare 32 bytes of the key, with no header or line end.
    EXPECT_EQ(info.st_size, 32);
    ASSERT_EQ(::stat(StoreFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // No temporary file is left beside them.
    int files = 0;
    // Only the number of entries matters; a leftover from writing would make it 3 instead of the
    // key file plus the store file.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++files;
    EXPECT_EQ(files, 2);
}

TEST_F(EncryptedPrefsTest, ADamagedStoreFileReadsAsEmptyAndIsReplacedByTheNextWrite) {
    WriteGoodStore();
    const std::string good = ReadBytes(StoreFile());
    struct Damage {
        const char* what;
        std::string bytes;
    };
    // Flipping the lowest bit changes the byte whatever its value and leaves the length alone, so
    // a length check cannot catch these cases.
    auto flipped = [&](size_t at) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
        return bytes;
    };
    // The flips reach every labelled region of the file, and the cuts and the extra byte cover
    // wrong lengths. good.size() - 1 is the last valid index, so the final byte is shown to be
    // covered too.
    const Damage damages[] = {
        {"flipped magic byte", flipped(0)},
        {"flipped nonce byte", flipped(10)},
        {"flipped MAC byte", flipped(40)},
        {"flipped last ciphertext byte", flipped(good.size() - 1)},
        {"truncated to nothing", ""},
        {"truncated inside the header", good.substr(0, 20)},
        {"truncated by one byte", good.substr(0, good.size() - 1)},
        {"one byte appended", good + "x"},
        {"plain text garbage", "zentaro-prefs 1\nKUserToken=stolen\nend\n"},
    };
    for (const Damage& damage : damages) {
        WriteGoodStore();
        WriteBytes(StoreFile(), damage.bytes);
        ExpectRecoversFromDamage(damage.what);
    }
}

TEST_F(EncryptedPrefsTest, AStoreSealedWithAnotherKeyReadsAsEmpty) {
    WriteGoodStore();
    // Has the right length of 32, so the key file itself is accepted and the failure has to come
    // from opening the store.
    std::string otherKey(32, '\x5a');
    WriteBytes(KeyFile(), otherKey);
    ExpectRecoversFromDamage("foreign key");
    EXPECT_EQ(ReadBytes(KeyFile()), otherKey) << "a well-formed key is kept and used";
}

TEST_F(EncryptedPrefsTest, AMissingOrMalformedKeyFileIsReplacedOnTheNextWrite) {
    WriteGoodStore();
    // Without its key the intact store can no longer be opened, so it is treated like a damaged
    // one.
    std::filesystem::remove(KeyFile());
    ExpectRecoversFromDamage("key file missing");

    // The first recovery left a store with only KLastTID in it, so a full one is written again for
    // the second case.
    WriteGoodStore();
    WriteBytes(KeyFile(), "short");
    ExpectRecoversFromDamage("key file of the wrong size");
    // "short" has 5 bytes; 32 shows that the write made a whole new key.
    EXPECT_EQ(std::filesystem::file_size(KeyFile()), 32u);
}

TEST_F(EncryptedPrefsTest, AFailedSaveKeepsTheValueAndTheNextChangeWritesEverything) {
    // The folder does not exist, so the first save has nowhere to write.
    std::filesystem::path missing = folder_ / "not-yet";
    {
        EncryptedPrefs prefs(missing);
        EXPECT_FALSE(prefs.SetString("KUserToken", kToken));
        // The false result tells only about the disk; the value stays usable in memory.
        EXPECT_EQ(prefs.GetString("KUserToken"), kToken);
        EXPECT_FALSE(log_.lines.empty());
        std::filesystem::create_directory(missing);
        // An equal value could be taken for no change and skipped, which would leave the token
        // unsaved after the failure.
        EXPECT_TRUE(prefs.SetString("KUserToken", kToken)) << "same value, but not yet on disk";
        EXPECT_TRUE(prefs.SetString("KMatchId", "m-7"));
    }
    EncryptedPrefs reopened(missing);
    EXPECT_EQ(reopened.GetString("KUserToken"), kToken);
    EXPECT_EQ(reopened.GetString("KMatchId"), "m-7");
    EXPECT_EQ(AllLogText().find(kToken), std::string::npos);
}

}  // namespace
}  // namespace zt
