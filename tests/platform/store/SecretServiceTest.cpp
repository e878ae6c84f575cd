// The device key in a real secret service (GNOME Keyring in a private D-Bus session, started by
// with_secret_service.sh, which sets ZT_SECRET_SERVICE): stored, found, moved from a key file, removed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "StoreTestSupport.h"
#include "platform/store/EncryptedPrefs.h"
#include "platform/store/KeyVault.h"
#include "platform/store/SecretServiceVault.h"

namespace zt {
namespace {

class SecretServiceTest : public test::StoreTest {
  protected:
    void SetUp() override {
        const char* on = std::getenv("ZT_SECRET_SERVICE");
        if (!on || std::string(on) != "1") GTEST_SKIP() << "runs under with_secret_service.sh (store.SecretService)";
        StoreTest::SetUp();
    }
    void TearDown() override {
        if (IsSkipped()) return;
        (void)vault.Remove(folder_.string());
        StoreTest::TearDown();
    }
    SecretServiceVault vault;
};

TEST_F(SecretServiceTest, KeepsTheKeyOutOfTheFolderAndMovesAnOldKeyFileIn) {
    std::string secret;
    EXPECT_EQ(vault.Load(folder_.string(), &secret), KeyVault::Result::Missing);
    {
        EncryptedPrefs legacy(folder_);  // an older client: key file only
        ASSERT_TRUE(legacy.SetString("KUserToken", "tok-in-keyring"));
    }
    ASSERT_TRUE(std::filesystem::exists(folder_ / EncryptedPrefs::kKeyFileName));
    EXPECT_EQ(EncryptedPrefs(folder_, &vault).GetString("KUserToken"), "tok-in-keyring");
    EXPECT_FALSE(std::filesystem::exists(folder_ / EncryptedPrefs::kKeyFileName)) << AllLogText();
    ASSERT_EQ(vault.Load(folder_.string(), &secret), KeyVault::Result::Ok);
    EXPECT_EQ(secret.size(), 64u);

    EXPECT_EQ(EncryptedPrefs(folder_, &vault).GetString("KUserToken"), "tok-in-keyring");
    EXPECT_EQ(EncryptedPrefs(folder_).GetString("KUserToken"), "") << "the folder alone no longer opens it";

    EXPECT_EQ(vault.Remove(folder_.string()), KeyVault::Result::Ok);
    EXPECT_EQ(vault.Load(folder_.string(), &secret), KeyVault::Result::Missing);
}

// libsecret is loaded on the first key asked for; when it cannot be loaded, or is not the library it should be,
// every call says Unavailable, the warning comes once, and the store keeps its key in the key file instead.
class SecretLibraryTest : public test::StoreTest {};

TEST_F(SecretLibraryTest, ALibraryThatCannotServeLeavesTheKeyFileToServe) {
    for (const char* library : {"libzt-no-such-secret.so.0", "libz.so.1"}) {
        SCOPED_TRACE(library);
        log_.Clear();
        SecretServiceVault vault(library);
        std::string secret = "untouched";
        EXPECT_EQ(vault.Load(folder_.string(), &secret), KeyVault::Result::Unavailable);
        EXPECT_EQ(secret, "untouched");
        EXPECT_EQ(vault.Store(folder_.string(), std::string(64, 'a')), KeyVault::Result::Unavailable);
        EXPECT_EQ(vault.Remove(folder_.string()), KeyVault::Result::Unavailable);
        EXPECT_EQ(WarningCount(), 1) << AllLogText();
        EXPECT_NE(AllLogText().find(library), std::string::npos) << AllLogText();

        std::filesystem::path data = folder_ / library;
        std::filesystem::create_directories(data);
        ASSERT_TRUE(EncryptedPrefs(data, &vault).SetString("KUserToken", "tok-in-file"));
        EXPECT_TRUE(std::filesystem::exists(data / EncryptedPrefs::kKeyFileName));
        EXPECT_EQ(EncryptedPrefs(data, &vault).GetString("KUserToken"), "tok-in-file");
    }
}

}  // namespace
}  // namespace zt
