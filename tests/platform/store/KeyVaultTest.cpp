// Where the device key lives: in the secret service when one runs (a copy of the data folder alone then opens
// nothing), in the key file otherwise; a key file found beside a running service is moved into it and never lost
// on the way. The service is an in-memory stand-in here; SecretServiceTest runs the same against a real one.
#include <gtest/gtest.h>

#include <map>

#include "StoreTestSupport.h"
#include "platform/store/EncryptedPrefs.h"
#include "platform/store/KeyVault.h"

namespace zt {
namespace {

constexpr const char* kToken = "eyJhbGciOiJIUzI1NiJ9.vault-token";

// A secret service in memory, with the faults a real one can have.
class MemoryVault final : public KeyVault {
  public:
    enum class Fault { None, Down, RefusesToStore, GivesBackOther };
    Fault fault = Fault::None;
    std::map<std::string, std::string> items;

    Result Load(const std::string& folder, std::string* secret) override {
        if (fault == Fault::Down) return Result::Unavailable;
        auto found = items.find(folder);
        if (found == items.end()) return Result::Missing;
        *secret = fault == Fault::GivesBackOther ? std::string(64, 'a') : found->second;
        return Result::Ok;
    }
    Result Store(const std::string& folder, std::string_view secret) override {
        if (fault == Fault::Down || fault == Fault::RefusesToStore) return Result::Unavailable;
        items[folder] = std::string(secret);
        return Result::Ok;
    }
    Result Remove(const std::string& folder) override {
        items.erase(folder);
        return Result::Ok;
    }
};

class KeyVaultTest : public test::StoreTest {
  protected:
    [[nodiscard]] std::filesystem::path KeyFile() const { return folder_ / EncryptedPrefs::kKeyFileName; }
    [[nodiscard]] bool KeyFileExists() const { return std::filesystem::exists(KeyFile()); }
    void SaveToken(KeyVault* with) {
        EncryptedPrefs prefs(folder_, with);
        ASSERT_TRUE(prefs.SetString("KUserToken", kToken));
    }
    [[nodiscard]] std::string ReadToken(KeyVault* with) const {
        return EncryptedPrefs(folder_, with).GetString("KUserToken");
    }

    MemoryVault vault;
};

TEST_F(KeyVaultTest, WithAServiceTheKeyNeverLiesInTheDataFolder) {
    SaveToken(&vault);
    EXPECT_FALSE(KeyFileExists());
    ASSERT_EQ(vault.items.size(), 1u);
    EXPECT_EQ(vault.items.begin()->first, folder_.string());
    EXPECT_EQ(ReadToken(&vault), kToken);

    // A copy of the folder on another machine (another service, or none) does not open the token.
    MemoryVault elsewhere;
    EXPECT_EQ(ReadToken(&elsewhere), "");
    EXPECT_EQ(ReadToken(nullptr), "");
    EXPECT_EQ(AllLogText().find(kToken), std::string::npos);
    EXPECT_EQ(AllLogText().find(vault.items.begin()->second), std::string::npos) << "the key is never logged";
}

TEST_F(KeyVaultTest, AnExistingKeyFileMovesIntoTheServiceAndTheStoreStillOpens) {
    SaveToken(nullptr);  // an older client: key file only
    ASSERT_TRUE(KeyFileExists());
    EXPECT_EQ(ReadToken(&vault), kToken);
    EXPECT_FALSE(KeyFileExists()) << "moved, not copied";
    EXPECT_EQ(vault.items.size(), 1u);
    EXPECT_EQ(ReadToken(&vault), kToken);
}

TEST_F(KeyVaultTest, AKeyFileLeftBesideTheSameKeyInTheServiceIsRemoved) {
    SaveToken(nullptr);
    std::string keyBytes = ReadBytes(KeyFile());
    ASSERT_EQ(ReadToken(&vault), kToken);  // moved
    // A crash between storing the key and removing the file leaves both: the next open finishes the move.
    WriteBytes(KeyFile(), keyBytes);
    EXPECT_EQ(ReadToken(&vault), kToken);
    EXPECT_FALSE(KeyFileExists());
}

TEST_F(KeyVaultTest, AMoveThatFailsAtAnyStepKeepsTheKeyFile) {
    for (auto fault :
         {MemoryVault::Fault::Down, MemoryVault::Fault::RefusesToStore, MemoryVault::Fault::GivesBackOther}) {
        SCOPED_TRACE(static_cast<int>(fault));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directory(folder_);
        SaveToken(nullptr);
        MemoryVault faulty;
        faulty.fault = fault;
        EXPECT_EQ(ReadToken(&faulty), kToken);
        EXPECT_TRUE(KeyFileExists());
        EXPECT_EQ(ReadToken(nullptr), kToken) << "the key file still opens the store";
    }
}

TEST_F(KeyVaultTest, WithoutAServiceTheKeyFileServes) {
    vault.fault = MemoryVault::Fault::Down;
    SaveToken(&vault);
    EXPECT_TRUE(KeyFileExists());
    EXPECT_TRUE(vault.items.empty());
    EXPECT_EQ(ReadToken(&vault), kToken);
}

TEST_F(KeyVaultTest, ARestoredKeyFileThatOpensTheStoreReplacesTheServicesKey) {
    SaveToken(nullptr);  // a backup of the folder, key file included, put back
    // The service holds another key for this folder (of a store since thrown away).
    vault.items[folder_.string()] = std::string(64, 'b');
    EXPECT_EQ(ReadToken(&vault), kToken);
    EXPECT_FALSE(KeyFileExists());
    EXPECT_NE(vault.items[folder_.string()], std::string(64, 'b'));
    EXPECT_EQ(ReadToken(&vault), kToken);
}

}  // namespace
}  // namespace zt
