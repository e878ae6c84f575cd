#pragma once
// The five long-lived caches of server data that many screens share. Each is a persistent single instance that
// fetches with one authorised GET through APIServices, keeps the last good answer (a failed fetch leaves it as it
// was), and announces new data through its event. Screens read the cached value and subscribe. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "core/ProfilePhotoHelper.h"
#include "core/Singletons.h"
#include "core/models/OnlinePlayerData.h"
#include "core/models/PaymentSettingsData.h"
#include "core/models/TableData.h"
#include "core/models/UserData.h"
#include "core/models/WalletData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"

namespace zt {

// The contest tables.
class DataContext : public Component, public SingletonWithGameobject<DataContext> {
  public:
    static constexpr const char* kTypeName = "DataContext";
    ~DataContext() override;
    Task<bool> FetchData();
    // FetchData, then always raises OnContestDataUpdated with the cached list (the old one after a failure).
    Task<bool> RefreshData();

    std::optional<std::vector<TableData>> contestsData;
    Signal<const std::optional<std::vector<TableData>>&> OnContestDataUpdated;
};

class UserDataContext : public Component, public SingletonWithGameobject<UserDataContext> {
  public:
    static constexpr const char* kTypeName = "UserDataContext";
    ~UserDataContext() override;
    Task<bool> Initialize();
    Task<bool> RefreshData();
    Task<bool> fetchData();
    void UpdateProfileData();

    std::optional<zt::UserData> UserData;
    ProfileData profileData;
    Signal<const zt::UserData&> UserdataChanged;
    Signal<const ProfileData&> ProfileDataChanged;
};

class WalletDataContext : public Component, public SingletonWithGameobject<WalletDataContext> {
  public:
    static constexpr const char* kTypeName = "WalletDataContext";
    ~WalletDataContext() override;
    Task<bool> Initialize();
    Task<bool> RefreshData();
    Task<bool> fetchData();

    std::optional<zt::WalletData> WalletData;
    Signal<const zt::WalletData&> WalletDataChanged;
};

class SettingsDataContext : public Component, public SingletonWithGameobject<SettingsDataContext> {
  public:
    static constexpr const char* kTypeName = "SettingsDataContext";
    ~SettingsDataContext() override;
    // Starts a fetch without waiting for it.
    void Initialize();
    Task<bool> RefreshData();
    Task<bool> fetchData();

    std::optional<PaymentSettingsData> PaymentSettings;
    Signal<const PaymentSettingsData&> PaymentSettingsDataChanged;
};

// Signing out: every cache is emptied, every change event loses its listeners and the online-count poll stops, so
// the next user of the device never sees the last one's data.
void ClearDataContexts();

class OnlinePlayersContext : public Component, public SingletonWithGameobject<OnlinePlayersContext> {
  public:
    static constexpr const char* kTypeName = "OnlinePlayersContext";
    ~OnlinePlayersContext() override;
    // Starts the poll (fetch, one frame, 2 s, again); a further call keeps the one loop that runs.
    void Initialize();
    // Stops the poll (signing out); Initialize starts it again.
    void Stop();
    Task<bool> FetchData();

    [[nodiscard]] int GetOnlinePlayersCountForMode(const std::string& mode) const;
    [[nodiscard]] int GetOnlinePlayersCountForContest(const std::string& contestId) const;
    [[nodiscard]] int GetOnlinePlayersCountForLudo() const;
    [[nodiscard]] int GetOnlinePlayersCountForRummy() const;

    std::vector<OnlinePlayerData> onlinePlayersData;
    Signal<> OnDataUpdated;

  private:
    template <class Pred>
    [[nodiscard]] int CountTables(Pred pred) const;
    RoutineHandle poll_;
};

}  // namespace zt
