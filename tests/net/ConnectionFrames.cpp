/*
 * Runs an app frame by frame while real sockets and HTTP requests make progress. FramesUntil,
 * FramesFor and the header's RunFrames all go through NetworkFrame, so game time, polling and
 * waiting advance together. LogInNewUser yields an id and a token, which ActAs makes current
 * before a connection is opened.
 */
#include "ConnectionFrames.h"

#include <random>
#include <thread>

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/DataContexts.h"
#include "core/Preferences.h"
#include "core/models/SimpleBaseModel.h"
#include "core/models/UserVerification.h"
#include "platform/json/JsonObjectWriter.h"
#include "platform/net/http/HttpClient.h"
#include "platform/net/socketio/SocketIOClient.h"
#include "platform/store/DataFolder.h"

namespace zt::test {

void NetworkFrame(App& app) {
    app.Step(0.01);
    SocketIOClient::PollAll();
    if (auto* api = APIServices::Existing()) {
        api->Http().WaitForActivity(std::chrono::milliseconds(2));
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The predicate is checked before the deadline, so a condition met by the last frame still counts
// and one that already holds costs no frame.
bool FramesUntil(App& app, const std::function<bool()>& predicate, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        NetworkFrame(app);
    }
    return true;
}

void FramesFor(App& app, std::chrono::milliseconds span) {
    FramesUntil(
        app, [] { return false; }, span);
}

void ActAs(const TestUser& user) {
    UserData data;
    data._id = user.id;
    UserDataContext::Instance().UserData = data;
    APIServices::Instance().UpdateToken(user.token);
}

std::optional<TestUser> LogInNewUser(App& app) {
    static std::mt19937 rng(std::random_device{}());
    // 100000000 plus 0 to 899999999 has nine digits in each case, so with the 7 the number has
    // ten.
    std::string phone = "7" + std::to_string(100000000 + rng() % 900000000);
    auto& api = APIServices::Instance();
    auto sent = RunFrames(app, api.PostAsync<SimpleBaseModel>(
                                   APIEndpoints::sentOtp, JsonObjectWriter().Add("mobileNumber", phone).Str(), false));
    // Three ways to fail: the routine gave nothing, the answer is empty, or it reports no success.
    if (!sent || !*sent || !(*sent)->success) return std::nullopt;
    auto verified = RunFrames(app, api.PostAsync<UserVerification>(
                                       APIEndpoints::loginAndSignup,
                                       JsonObjectWriter().Add("mobileNumber", phone).Add("otp", 123456).Str(), false));
    if (!verified || !*verified || !(*verified)->success || !(*verified)->data) return std::nullopt;
    const auto& data = *(*verified)->data;
    if (!data.userId || !data.accessToken) return std::nullopt;
    return TestUser{*data.userId, *data.accessToken};
}

TempDataFolder::TempDataFolder() {
    DataFolder::SetExplicit(folder_.Path());
    Preferences::Reset();
}

// The stores are reset while the folder still exists; folder_ is destroyed after this body.
TempDataFolder::~TempDataFolder() {
    Preferences::Reset();
    DataFolder::SetExplicit({});
}

}  // namespace zt::test
