#include "bot/BotRunner.h"

#include <cstdlib>

#include "bot/BotMode.h"
#include "bot/BotWallet.h"
#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/Preferences.h"
#include "core/models/SimpleBaseModel.h"
#include "core/models/UserVerification.h"
#include "net/MultiplayerManager.h"
#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/json/JsonObjectWriter.h"
#include "platform/log/Log.h"
#include "platform/store/PrefsStore.h"

namespace zt {

void BotRunner::Begin() {
    node()->StartRoutine(Run());
}

Task<void> BotRunner::Run() {
    App* app = App::Current();
    const char* otpText = std::getenv("ZT_BOT_OTP");
    if (!otpText || !*otpText || BotMode::phone.empty()) {
        Log::Error("Bot: needs --phone and the one-time password in ZT_BOT_OTP");
        app->Quit();
        co_return;
    }
    std::string otp = otpText;
    Log::AddSecret(otp);
    auto& api = APIServices::Instance();
    api.Initialize(Constants::ServerURL, "", Constants::SocketURL);
    auto sent = co_await api.PostAsync<SimpleBaseModel>(
        APIEndpoints::sentOtp, JsonObjectWriter().Add("mobileNumber", BotMode::phone).Str(), false);
    if (!sent || !sent->success) {
        Log::Error("Bot: the server refused to send a one-time password");
        app->Quit();
        co_return;
    }
    int code = std::atoi(otp.c_str());
    auto verified = co_await api.PostAsync<UserVerification>(
        APIEndpoints::loginAndSignup, JsonObjectWriter().Add("mobileNumber", BotMode::phone).Add("otp", code).Str(),
        false);
    if (!verified || !verified->success || !verified->data || !verified->data->accessToken) {
        Log::Error("Bot: login failed");
        app->Quit();
        co_return;
    }
    Preferences::Encrypted().SetString(Constants::KUserToken, *verified->data->accessToken);
    BotWallet::InstallFromEnvironment();
    sceneLoaded_ = app->Scenes().sceneLoaded.Connect([this](int index) { OnSceneLoaded(index); });
    app->Scenes().LoadScene(static_cast<int>(Scenes::Initialization));
}

void BotRunner::OnSceneLoaded(int index) {
    if (index != static_cast<int>(Scenes::MainMenu) || queued_) return;
    if (BotMode::beforeQueue) {
        queued_ = true;
        BotMode::beforeQueue([this] { JoinQueue(); });
        return;
    }
    JoinQueue();
}

void BotRunner::JoinQueue() {
    queued_ = true;
    matchmaking_ = node()->AddComponent<MultiplayerManager>();
    matchFound_ = matchmaking_->onMatchFound.Connect([this](const std::string& matchId) {
        Log::Info("Bot: match found " + matchId);
        matched_ = true;
        // The game is the contest's; the tables read the match id from the preferences.
        std::string game = "Ludo";
        if (const auto* contests = DataContext::Existing(); contests && contests->contestsData) {
            for (const auto& table : *contests->contestsData)
                if (table._id == BotMode::contestId && table.game) game = *table.game;
        }
        if (matchmaking_) {
            matchmaking_->Disconnect();
        }
        App::Current()->Scenes().LoadScene(static_cast<int>(game == "Rummy" ? Scenes::Rummy : Scenes::GameScene));
    });
    matchmaking_->ConnectServer(APIServices::Instance().GetSocketUrl(), BotMode::contestId);
    // A bot that finds no match (an unknown contest, too little balance, nobody to play) gives up after two minutes.
    node()->StartRoutine([](BotRunner* self) -> Task<void> {
        co_await WaitRealtime(120.0);
        if (!self->matched_) {
            Log::Error("Bot: no match found for contest " + BotMode::contestId);
            App::Current()->Quit();
        }
    }(this));
}

}  // namespace zt
