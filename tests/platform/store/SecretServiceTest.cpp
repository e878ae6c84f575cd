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

}  // namespace
}  // namespace zt
