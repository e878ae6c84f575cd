/*
 * Each context awaits one GET, moves the answer's payload into its public cache member and then
 * emits its change signal, so listeners find the new value already stored. A failed fetch returns
 * false before the cache is touched; user, wallet and settings also show a toast, while contests
 * and online players only log. The counts by mode and by game join two caches, the online entries
 * and DataContext's tables, so both must be loaded first. Sign-out goes through Existing(), which
 * empties the contexts that exist without creating others.
 */
#include "core/DataContexts.h"

#include <unordered_set>

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/Debug.h"
#include "core/DeviceHooks.h"
#include "core/models/ContestTable.h"
#include "core/models/OnlinePlayers.h"
#include "core/models/PaymentSettings.h"
#include "core/models/User.h"
#include "core/models/Wallet.h"
#include "platform/engine/Node.h"

namespace zt {
namespace {
constexpr const char* kSomethingWrong = "Something went Wrong.";
}  // namespace

// --- DataContext ---

DataContext::~DataContext() {
    OnContestDataUpdated.Clear();
}

// Stores the tables without raising an event, unlike the fetches of the other contexts; a caller
// that wants listeners told uses RefreshData.
Task<bool> DataContext::FetchData() {
    auto answer = co_await APIServices::Instance().GetAsync<ContestTable>(APIEndpoints::getContestsTable, {}, true);
    if (!Succeeded(answer)) {
        Debug::LogError("Error Fetching Contests Data");
        co_return false;
    }
    contestsData = std::move(answer->data);
    co_return true;
}

Task<bool> DataContext::RefreshData() {
    bool fetched = co_await FetchData();
    // Until a fetch has succeeded the optional is still empty, so a listener must test it before
    // reading the list.
    OnContestDataUpdated.Emit(contestsData);
    co_return fetched;
}

// --- UserDataContext ---

UserDataContext::~UserDataContext() {
    UserdataChanged.Clear();
    ProfileDataChanged.Clear();
}

Task<bool> UserDataContext::Initialize() {
    co_return co_await fetchData();
}
Task<bool> UserDataContext::RefreshData() {
    co_return co_await fetchData();
}

Task<bool> UserDataContext::fetchData() {
    auto answer = co_await APIServices::Instance().GetAsync<User>(APIEndpoints::userProfile, {}, true);
    if (!Succeeded(answer)) {
        Debug::LogError("Unable to Get User Data in Context");
        DeviceHooks::ShowToast(kSomethingWrong);
        co_return false;
    }
    UserData = std::move(answer->data);
    // profileData is rebuilt only after this event, so a UserdataChanged listener still finds the
    // previous profile there; ProfileDataChanged announces the new one.
    UserdataChanged.Emit(*UserData);
    UpdateProfileData();
    co_return true;
}

// Derives the display profile from the cached user without asking the server. With no cached user
// it leaves profileData alone and raises nothing; a missing name or number becomes an empty text.
void UserDataContext::UpdateProfileData() {
    if (!UserData) return;
    auto& helper = ProfilePhotoHelper::Instance();
    profileData.photo = helper.GetProfileSprite(UserData->profilePhotoIndex);
    profileData.backgroundColor = helper.GetBackdropColor(UserData->backdropIndex);
    profileData.fullName = UserData->username.value_or("");
    profileData.phNo = UserData->mobileNumber.value_or("");
    ProfileDataChanged.Emit(profileData);
}

// --- WalletDataContext ---

WalletDataContext::~WalletDataContext() {
    WalletDataChanged.Clear();
}

Task<bool> WalletDataContext::Initialize() {
    co_return co_await fetchData();
}
Task<bool> WalletDataContext::RefreshData() {
    co_return co_await fetchData();
}

Task<bool> WalletDataContext::fetchData() {
    auto answer = co_await APIServices::Instance().GetAsync<Wallet>(APIEndpoints::userWallet, {}, true);
    if (!Succeeded(answer)) {
        Debug::LogError("Unable to Get Wallet Data in Context");
        DeviceHooks::ShowToast(kSomethingWrong);
        co_return false;
    }
    WalletData = std::move(answer->data);
    WalletDataChanged.Emit(*WalletData);
    co_return true;
}

// --- SettingsDataContext ---

SettingsDataContext::~SettingsDataContext() {
    PaymentSettingsDataChanged.Clear();
}

void SettingsDataContext::Initialize() {
    // The lambda takes `self` as a parameter instead of capturing `this`: a coroutine copies its
    // parameters into its frame, while captures stay in the temporary closure, which is gone once
    // this statement ends.
    node()->StartRoutine([](SettingsDataContext* self) -> Task<void> { co_await self->fetchData(); }(this));
}

Task<bool> SettingsDataContext::RefreshData() {
    co_return co_await fetchData();
}

Task<bool> SettingsDataContext::fetchData() {
    auto answer =
        co_await APIServices::Instance().GetAsync<zt::PaymentSettings>(APIEndpoints::paymentSettings, {}, true);
    if (!Succeeded(answer)) {
        Debug::LogError("Unable to Payment Data in Context");
        DeviceHooks::ShowToast(kSomethingWrong);
        co_return false;
    }
    PaymentSettings = std::move(answer->data);
    PaymentSettingsDataChanged.Emit(*PaymentSettings);
    co_return true;
}

// --- OnlinePlayersContext ---

OnlinePlayersContext::~OnlinePlayersContext() {
    OnDataUpdated.Clear();
}

void OnlinePlayersContext::Initialize() {
    if (poll_.Running()) return;  // one loop serves every screen
    poll_ = node()->StartRoutine([](OnlinePlayersContext* self) -> Task<void> {
        for (;;) {
            // Started, not awaited: a slow answer overlaps the next request and the last to arrive wins.
            self->node()->StartRoutine(
                [](OnlinePlayersContext* ctx) -> Task<void> { co_await ctx->FetchData(); }(self));
            co_await NextFrame();
            // The wait runs from the start of a request, not from its answer: if answers take 5 s,
            // requests still leave at about 0, 2 and 4 s, and three are open at once.
            co_await Wait(2.0);
        }
    }(this));
}

Task<bool> OnlinePlayersContext::FetchData() {
    auto answer = co_await APIServices::Instance().GetAsync<OnlinePlayers>(APIEndpoints::getOnlinePlayers, {}, true);
    if (!Succeeded(answer)) {
        // Logged without a toast, since the poll would repeat the message about every two seconds
        // during an outage.
        Debug::LogError("Error Fetching Online Players Data");
        co_return false;
    }
    onlinePlayersData = std::move(*answer->data);
    OnDataUpdated.Emit();
    co_return true;
}

// Collects the ids of the tables that `pred` accepts, then counts the online entries pointing at
// one of them. With tables A and B accepted and C not, entries A, A, C give 2. Entries are
// counted, not distinct players.
template <class Pred>
int OnlinePlayersContext::CountTables(Pred pred) const {
    // Existing() keeps a mere count from creating a DataContext; with no tables loaded the result
    // is 0, whatever the online list holds.
    const auto* contests = DataContext::Existing();
    if (!contests || !contests->contestsData) return 0;
    std::unordered_set<std::string> ids;
    for (const auto& table : *contests->contestsData)
        if (table._id && pred(table)) ids.insert(*table._id);
    int count = 0;
    for (const auto& online : onlinePlayersData)
        if (online.contestId && ids.count(*online.contestId)) ++count;
    return count;
}

int OnlinePlayersContext::GetOnlinePlayersCountForMode(const std::string& mode) const {
    // A table without a gameMode never matches, not even when `mode` is empty.
    return CountTables([&](const TableData& t) { return t.gameMode && *t.gameMode == mode; });
}

int OnlinePlayersContext::GetOnlinePlayersCountForContest(const std::string& contestId) const {
    // Needs no table list, so it works before the contests are loaded and also counts an id that
    // no cached table has.
    int count = 0;
    for (const auto& online : onlinePlayersData)
        if (online.contestId && *online.contestId == contestId) ++count;
    return count;
}

int OnlinePlayersContext::GetOnlinePlayersCountForLudo() const {
    return CountTables([](const TableData& t) { return t.game && *t.game == "Ludo"; });
}

int OnlinePlayersContext::GetOnlinePlayersCountForRummy() const {
    return CountTables([](const TableData& t) { return t.game && *t.game == "Rummy"; });
}

void OnlinePlayersContext::Stop() {
    if (poll_.Running()) node()->StopRoutine(poll_);
}

// No event is emitted here, so open screens are not told that the data went; a screen that
// outlives the call must connect again to hear later changes.
void ClearDataContexts() {
    if (auto* contests = DataContext::Existing()) {
        contests->contestsData.reset();
        contests->OnContestDataUpdated.Clear();
    }
    if (auto* user = UserDataContext::Existing()) {
        user->UserData.reset();
        // Not an optional, so it is overwritten with the defaults: white backdrop, empty name and
        // number.
        user->profileData = ProfileData{};
        user->UserdataChanged.Clear();
        user->ProfileDataChanged.Clear();
    }
    if (auto* wallet = WalletDataContext::Existing()) {
        wallet->WalletData.reset();
        wallet->WalletDataChanged.Clear();
    }
    if (auto* settings = SettingsDataContext::Existing()) {
        settings->PaymentSettings.reset();
        settings->PaymentSettingsDataChanged.Clear();
    }
    if (auto* online = OnlinePlayersContext::Existing()) {
        online->Stop();
        online->onlinePlayersData.clear();
        online->OnDataUpdated.Clear();
    }
}

}  // namespace zt
