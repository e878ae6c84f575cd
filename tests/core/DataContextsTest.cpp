// The data contexts against the development server (ZT_TEST_SERVER_URL), logged in through the real REST calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "NetworkFrames.h"
#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/DataContexts.h"
#include "core/DeviceHooks.h"
#include "core/models/SimpleBaseModel.h"
#include "core/models/UserVerification.h"
#include "platform/engine/App.h"
#include "platform/json/JsonObjectWriter.h"
#include "platform/net/http/HttpClient.h"

namespace zt {
namespace {

// Each test starts with a fresh login on the real server. The contexts and APIServices are shared
// instances, so what one test leaves in them is still there for the next in the same process.
struct DataContextsTest : ::testing::Test {
    App app;
    std::string url;

    void SetUp() override {
        const char* env = std::getenv("ZT_TEST_SERVER_URL");
        if (!env || !*env) GTEST_SKIP() << "ZT_TEST_SERVER_URL is not set (scripts/test starts the development server)";
        url = env;
        auto& ps = ProfilePhotoHelper::Instance();
        // The photos and colours are set by hand. The first sprite's name, a0, is what the profile
        // event is checked against later.
        ps.sprites = {std::make_shared<Sprite>(Sprite{.name = "a0"}), std::make_shared<Sprite>(Sprite{.name = "a1"})};
        ps.colors = {Color::Hex(0xff0000), Color::Hex(0x00ff00)};
        APIServices::Instance().Initialize(url, "", url);
        ASSERT_TRUE(LogIn());
    }
    template <class T>
    T Run(Task<T> task) {
        auto result = test::RunNetworkTask(app, std::move(task));
        // Records a failure but does not end the test. The caller then gets an empty value, such
        // as false for a bool, and its own check decides whether to go on.
        EXPECT_TRUE(result.has_value());
        return result.value_or(T{});
    }
    bool LogIn() {
        std::mt19937 rng(std::random_device{}());
        // The sum lies between 100000000 and 999999999, so it has nine digits and the number has
        // ten with the leading 7. A remainder of 0 gives 7100000000.
        std::string phone = "7" + std::to_string(100000000 + rng() % 900000000);
        auto& api = APIServices::Instance();
        // The code has to be requested before the login call. Both go out without a token, since
        // there is none yet.
        auto sent = Run(api.PostAsync<SimpleBaseModel>(APIEndpoints::sentOtp,
                                                       JsonObjectWriter().Add("mobileNumber", phone).Str(), false));
        if (!sent || !sent->success) return false;
        auto verified = Run(api.PostAsync<UserVerification>(
            APIEndpoints::loginAndSignup, JsonObjectWriter().Add("mobileNumber", phone).Add("otp", 123456).Str(),
            false));
        if (!verified || !verified->success || !verified->data || !verified->data->accessToken) return false;
        // From here on authorised calls carry this token. Without it the contexts could not fetch
        // the user's data.
        api.UpdateToken(*verified->data->accessToken);
        return true;
    }
};

TEST_F(DataContextsTest, FetchesAnnounceAndFailuresKeepTheLastGoodValue) {
    auto& user = UserDataContext::Instance();
    int userEvents = 0, profileEvents = 0;
    Connection c1 = user.UserdataChanged.Connect([&](const UserData&) { ++userEvents; });
    Connection c2 = user.ProfileDataChanged.Connect([&](const ProfileData& p) {
        ++profileEvents;
        EXPECT_EQ(p.photo->name, "a0");
    });
    ASSERT_TRUE(Run(user.Initialize()));
    EXPECT_EQ(userEvents, 1);
    EXPECT_EQ(profileEvents, 1);
    ASSERT_TRUE(user.UserData);
    EXPECT_EQ(user.UserData->status, "active");

    auto& contests = DataContext::Instance();
    ASSERT_TRUE(Run(contests.FetchData()));
    ASSERT_TRUE(contests.contestsData);
    // Kept to compare with the list announced after the server is gone.
    size_t count = contests.contestsData->size();
    EXPECT_GT(count, 0u);

    ASSERT_TRUE(Run(WalletDataContext::Instance().Initialize()));
    EXPECT_TRUE(WalletDataContext::Instance().WalletData);
    ASSERT_TRUE(Run(SettingsDataContext::Instance().RefreshData()));
    EXPECT_DOUBLE_EQ(SettingsDataContext::Instance().PaymentSettings->tds, 30);

    // The server goes away: each context keeps what it had, RefreshData still announces it, a toast tells the user.
    APIServices::Instance().Initialize("http://127.0.0.1:9/", APIServices::Instance().GetToken(), "");
    int contestEvents = 0;
    size_t announced = 0;
    Connection c3 = contests.OnContestDataUpdated.Connect([&](const std::optional<std::vector<TableData>>& list) {
        ++contestEvents;
        // An empty announcement would give 0. As count is above 0, equality with it shows that the
        // old list was sent out again.
        announced = list ? list->size() : 0;
    });
    EXPECT_FALSE(Run(contests.RefreshData()));
    EXPECT_EQ(contestEvents, 1);
    EXPECT_EQ(announced, count);
    // The contest refresh has just failed too. Clearing the list makes sure the toast checked
    // below comes from the user's refresh.
    DeviceHooks::recentToasts.clear();
    EXPECT_FALSE(Run(user.RefreshData()));
    EXPECT_TRUE(user.UserData);
    // The failed refresh kept the value and raised no second user event, unlike the contest
    // context, which announces its old list.
    EXPECT_EQ(userEvents, 1);
    ASSERT_FALSE(DeviceHooks::recentToasts.empty());
    EXPECT_EQ(DeviceHooks::recentToasts.back(), "Something went Wrong.");
}

TEST_F(DataContextsTest, OnlinePollKeepsOneLoop) {
    auto& online = OnlinePlayersContext::Instance();
    int updates = 0;
    Connection c = online.OnDataUpdated.Connect([&] { ++updates; });
    online.Initialize();
    online.Initialize();  // a second call keeps the one loop
    // 4.5 s of game time, giving the loopback answers real time to arrive between frames.
    for (int frame = 0; frame < 90; ++frame) {
        app.Step(0.05);
        APIServices::Instance().Http().WaitForActivity(std::chrono::milliseconds(5));
    }
    // One loop fetches at about 0, 2 and 4 s, so three updates are expected, with one of leeway
    // each way. Two loops would give about six.
    EXPECT_GE(updates, 2);
    EXPECT_LE(updates, 4);  // one loop: a fetch every 2 s or so, not two
}

}  // namespace
}  // namespace zt
