/*
 * Takes a bot through login, contest loading and matchmaking to the game scene in one coroutine.
 * Each stage is awaited before the next begins, and stage_ holds a short text saying how far it
 * has come. A failure is reported through one helper that does not end the coroutine itself, so
 * its callers return straight after it.
 */
#include "ludo/LudoBotLauncher.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "bot/BotMode.h"
#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/Preferences.h"
#include "core/models/SimpleBaseModel.h"
#include "core/models/UserVerification.h"
#include "ludo/rules/BoardColorsUtils.h"
#include "net/MultiplayerManager.h"
#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/store/PrefsStore.h"

namespace zt::ludo {
namespace {

bool AllDigits(const std::string& text, size_t length) {
    // The length must match exactly, so five digits fail a check for six and an empty text fails
    // too. The unsigned char parameter matters because std::isdigit is undefined for negative char
    // values.
    return text.size() == length &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

LudoBotLauncher* LudoBotLauncher::Start(App& app) {
    Node* node = app.PersistentRoot().CreateChild("LudoBotLauncher");
    auto* launcher = node->AddComponent<LudoBotLauncher>();
    node->StartRoutine(launcher->Run());
    return launcher;
}

void LudoBotLauncher::Fail(const std::string& why) {
    Log::Error("Ludo bot: " + why);
    stage_ = "failed: " + why;
    // The reason is placed in the JSON without escaping, so it must contain no quotes, backslashes
    // or line breaks; the callers here pass fixed texts.
    BotMode::Finish("{\"error\":\"" + why + "\"}");
}

Task<bool> LudoBotLauncher::LogIn() {
    APIServices& api = APIServices::Instance();
    UserDataContext& user = UserDataContext::Instance();
    // The tests run left to right: the profile is requested only when a token is stored, and the
    // login is skipped only if that request succeeds and leaves user data. In that case neither
    // the phone number nor the OTP is checked.
    if (!api.GetToken().empty() && co_await user.Initialize() && user.UserData) co_return true;

    const std::string phone = BotMode::phone;
    const char* otpEnv = std::getenv("ZT_BOT_OTP");
    // getenv gives null for an unset variable, which must not reach std::string; the empty text
    // used instead is refused by the six-digit check below.
    const std::string otp = otpEnv ? otpEnv : "";
    // Both go into request bodies: only plain digits of the right length are accepted.
    if (!AllDigits(phone, 10)) {
        Fail("--phone must be ten digits");
        co_return false;
    }
    if (!AllDigits(otp, 6)) {
        Fail("ZT_BOT_OTP must hold the six-digit OTP");
        co_return false;
    }
    stage_ = "requesting the OTP";
    auto sent =
        co_await api.PostAsync<SimpleBaseModel>(APIEndpoints::sentOtp, "{\"mobileNumber\":\"" + phone + "\"}", false);
    if (!sent || !sent->success) {
        Fail("the OTP could not be requested");
        co_return false;
    }
    stage_ = "verifying the OTP";
    auto verified = co_await api.PostAsync<UserVerification>(
        APIEndpoints::loginAndSignup, "{\"mobileNumber\":\"" + phone + "\" ,\"otp\":" + otp + "}", false);
    // Each test protects the dereference in the next one, so the order must stay. An empty token
    // counts as a refusal.
    if (!verified || !verified->success || !verified->data || !verified->data->accessToken ||
        verified->data->accessToken->empty()) {
        Fail("the OTP was refused");
        co_return false;
    }
    const std::string token = *verified->data->accessToken;
    // The token is registered with the log before it is stored or used, ahead of any later step
    // that might print it.
    Log::AddSecret(token);
    // Run reads this preference at the next start, which lets LogIn try the token without a new
    // OTP.
    Preferences::Encrypted().SetString(Constants::KUserToken, token);
    api.UpdateToken(token);
    if (!co_await user.Initialize() || !user.UserData) {
        Fail("the profile could not be loaded");
        co_return false;
    }
    co_return true;
}

Task<void> LudoBotLauncher::Run() {
    if (BotMode::contestId.empty()) {
        Fail("--contest is required");
        co_return;
    }
    // This must come before LogIn, which begins by asking the API for its token.
    APIServices::Instance().Initialize(
        Constants::ServerURL, Preferences::Encrypted().GetString(Constants::KUserToken, ""), Constants::SocketURL);
    if (!co_await LogIn()) co_return;
    stage_ = "loading the contests";
    co_await DataContext::Instance().FetchData();

    // A colour of its own for each bot, from its phone number, so tables show some variety.
    const int colour = BotMode::phone.empty() ? 3 : (BotMode::phone.back() - '0') % 4;
    // The last digit modulo 4 gives 0 to 3: a phone ending in 7 gives 3, one ending in 4 gives 0.
    // The phone can be empty when a stored token was accepted, and 3 is used then.
    Preferences::Plain().SetString(Constants::KPlayerColorSelect,
                                   std::string(BoardColorsUtils::Name(static_cast<BoardColors>(colour))));

    stage_ = "matchmaking";
    Node* finder = node()->CreateChild("MatchFinder");
    auto* matchmaking = finder->AddComponent<MultiplayerManager>();
    auto found = std::make_shared<std::string>();
    // Connected before ConnectServer so that an early match is not missed. The handler shares
    // ownership of the string, and an empty string means no match yet.
    Connection onFound = matchmaking->onMatchFound.Connect([found](const std::string& id) { *found = id; });
    matchmaking->ConnectServer(Constants::SocketURL, BotMode::contestId);
    const std::string* match = found.get();
    co_await WaitUntil([match] { return !match->empty(); });
    Log::Info("Ludo bot: match " + *found + " found");
    stage_ = "match found";
    co_await Wait(3.0);
    // The finder and its MultiplayerManager stay alive through the three-second wait and are
    // destroyed before the scene is loaded.
    finder->Destroy();
    stage_ = "playing";
    App::Current()->Scenes().LoadScene(static_cast<int>(Scenes::GameScene));
}

}  // namespace zt::ludo
