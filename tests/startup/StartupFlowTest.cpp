// The start-up sequence through its branches, against the development server (and further servers started with
// the flags a branch needs): no internet, server down or in maintenance, the update offer and its download, the
// leftover package, token checks, the banned account, data loading and routing.
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "StartupHarness.h"
#include "startup/RetryPopup.h"

namespace zt::test {
namespace {

struct StartupFlow : StartupTest {
    void Begin() { ASSERT_TRUE(app.Scenes().LoadSceneImmediately(static_cast<int>(Scenes::Initialization))); }
    // Waits for the sequence to stop at `what` ("NoInternet", "NoServer", "Maintenance", "UpdateOffered", ...).
    bool StopsAt(const std::string& what) {
        std::string last;
        Connection c;
        if (auto* manager = Manager()) c = manager->onStopped.Connect([&](const std::string& s) { last = s; });
        return Pump([&] { return last == what; });
    }
    // Points the client at a fresh scripted server and logs a new number in there; the token, "" on failure.
    std::string LogInOnScripted(std::string& scripted, const std::vector<std::string>& arguments = {}) {
        scripted = StartScripted(arguments);
        if (scripted.empty()) return "";
        UseServer(scripted);
        Constants::InternetProbeURL = scripted;
        return LogIn(scripted, FreshPhone());
    }
    Node* PopupButton(const char* popup) {
        Node* node = Find(popup);
        return node ? node->FindDeep("RetryButton") : nullptr;
    }
};

TEST_F(StartupFlow, CaptivePortalCountsAsNoInternetUntilARetrySucceeds) {
    Constants::InternetProbeURL = url + "no/such/page";  // answers 404, as a captive portal's page would
    Begin();
    ASSERT_TRUE(StopsAt("NoInternet"));
    Advance(0.6);
    ASSERT_TRUE(Tap(PopupButton("NoInternetPopup")));
    EXPECT_FALSE(PopupButton("NoInternetPopup")->ActiveSelf());
    // Still no internet: the same popup offers its button again.
    ASSERT_TRUE(Pump([&] { return PopupButton("NoInternetPopup")->ActiveSelf(); }));
    EXPECT_EQ(ActiveScene(), "Initialization");

    Constants::InternetProbeURL = url;
    ASSERT_TRUE(Tap(PopupButton("NoInternetPopup")));
    // No token stored: the login scene, without any message.
    ASSERT_TRUE(WaitForScene("Login"));
    EXPECT_EQ(TopAlert(), nullptr);
}

TEST_F(StartupFlow, ServerDownShowsTheServerPopupUntilItAnswers) {
    UseServer("http://127.0.0.1:9");
    Begin();
    ASSERT_TRUE(StopsAt("NoServer"));
    EXPECT_FALSE(Manager()->isServerLive);
    Advance(0.6);
    ASSERT_TRUE(Tap(PopupButton("NoServerPopup")));
    ASSERT_TRUE(Pump([&] { return PopupButton("NoServerPopup")->ActiveSelf(); }));

    // The retry checks the REST client's address, which the next run of the sequence sets from the settings.
    UseServer(url);
    APIServices::Instance().Initialize(url, "", url);
    ASSERT_TRUE(Tap(PopupButton("NoServerPopup")));
    ASSERT_TRUE(WaitForScene("Login"));
}

TEST_F(StartupFlow, MaintenanceStopsAtTheServerPopupEvenWhenTheServerAnswersSuccess) {
    std::string down = StartServer("devserver/src/main.js", {"--port", "0", "--db", ":memory:", "--maintenance"});
    ASSERT_FALSE(down.empty());
    UseServer(down);
    Begin();
    ASSERT_TRUE(StopsAt("Maintenance"));
    Advance(1);
    EXPECT_TRUE(Visible("NoServerPopup"));
    EXPECT_EQ(ActiveScene(), "Initialization");
}

TEST_F(StartupFlow, ValidTokenLoadsTheDataAndOpensTheMainMenu) {
    std::string phone = FreshPhone();
    std::string token = LogIn(url, phone);
    ASSERT_FALSE(token.empty());
    Preferences::Encrypted().SetString(Constants::KUserToken, token);
    Begin();
    ASSERT_TRUE(WaitForScene("MainMenu"));
    ASSERT_TRUE(UserDataContext::Instance().UserData);
    EXPECT_EQ(UserDataContext::Instance().UserData->mobileNumber, phone);
    EXPECT_TRUE(WalletDataContext::Instance().WalletData);
    EXPECT_TRUE(DataContext::Instance().contestsData);
    EXPECT_EQ(APIServices::Instance().GetToken(), token);
}

TEST_F(StartupFlow, RejectedTokenOpensTheLoginScene) {
    Preferences::Encrypted().SetString(Constants::KUserToken, "not-a-token");
    Begin();
    ASSERT_TRUE(WaitForScene("Login"));
    EXPECT_EQ(TopAlert(), nullptr);
}

TEST_F(StartupFlow, ProfileFailureAfterAValidTokenOffersTheRetryAndKeepsTheToken) {
    std::string scripted;
    std::string token = LogInOnScripted(scripted);
    ASSERT_FALSE(token.empty());
    // What an earlier login left in the cache must not be taken for this account.
    UserData earlier;
    earlier.mobileNumber = "9999999999";
    UserDataContext::Instance().UserData = earlier;
    ASSERT_TRUE(Script(scripted, R"({"fail":{"method":"GET","path":"/user/profile","status":500}})"));
    Preferences::Encrypted().SetString(Constants::KUserToken, token);
    Begin();
    ASSERT_TRUE(StopsAt("NoServer"));
    EXPECT_TRUE(Visible("NoServerPopup"));
    EXPECT_FALSE(UserDataContext::Instance().UserData);
    EXPECT_EQ(StoredToken(), token) << "a passing outage is not a logout";

    ASSERT_TRUE(Script(scripted, R"({"clear":true})"));
    Advance(0.6);
    ASSERT_TRUE(Tap(PopupButton("NoServerPopup")));
    ASSERT_TRUE(WaitForScene("MainMenu"));
    ASSERT_TRUE(UserDataContext::Instance().UserData);
    EXPECT_NE(UserDataContext::Instance().UserData->mobileNumber, "9999999999");
}

TEST_F(StartupFlow, OnlyARefusalOfTheTokenLogsOutNotAServerError) {
    std::string scripted;
    std::string token = LogInOnScripted(scripted);
    ASSERT_FALSE(token.empty());
    ASSERT_TRUE(Script(scripted, R"({"fail":{"method":"GET","path":"/user/verifytoken","status":503}})"));
    Preferences::Encrypted().SetString(Constants::KUserToken, token);
    Begin();
    ASSERT_TRUE(StopsAt("NoServer"));
    EXPECT_EQ(StoredToken(), token);

    // The same check refused (401): the login scene.
    ASSERT_TRUE(Script(scripted, R"({"fail":{"method":"GET","path":"/user/verifytoken","status":401}})"));
    Advance(0.6);
    ASSERT_TRUE(Tap(PopupButton("NoServerPopup")));
    ASSERT_TRUE(WaitForScene("Login"));
}

// However a login ended on the server (expired, or revoked by a sign-out), start-up forgets the token and opens the
// login screen with no error in the way.
TEST_F(StartupFlow, AnExpiredOrRevokedTokenIsForgottenAndTheLoginOpensWithoutAnError) {
    auto startsAtTheLogin = [&](const std::string& token) {
        Preferences::Encrypted().SetString(Constants::KUserToken, token);
        Begin();
        ASSERT_TRUE(WaitForScene("Login"));
        EXPECT_EQ(TopAlert(), nullptr);
        EXPECT_EQ(StoredToken(), "");
        EXPECT_EQ(APIServices::Instance().GetToken(), "");
    };
    std::string scripted;
    std::string expired = LogInOnScripted(scripted);
    ASSERT_FALSE(expired.empty());
    ASSERT_TRUE(Script(scripted,
                       R"({"fail":{"method":"GET","path":"/user/verifytoken","status":401,)"
                       R"("code":"session_expired","message":"Your session has ended. Please log in again."}})"));
    startsAtTheLogin(expired);

    // Expired for real: a server whose tokens last four seconds and a third.
    std::string shortLived;
    std::string lapsed = LogInOnScripted(shortLived, {"--token-days", "0.00005"});
    ASSERT_FALSE(lapsed.empty());
    APIServices::Instance().Initialize(shortLived, lapsed, shortLived);
    auto live = RunTask(APIServices::Instance().GetAsync<SimpleBaseModel>(APIEndpoints::verifyToken, {}, true));
    ASSERT_TRUE(live && *live && (**live).success) << "the token holds at first";
    std::this_thread::sleep_for(std::chrono::milliseconds(4600));
    startsAtTheLogin(lapsed);

    // Revoked: the development server ends the token that signed out.
    UseServer(url);
    Constants::InternetProbeURL = url;
    std::string revoked = LogIn(url, FreshPhone());
    ASSERT_FALSE(revoked.empty());
    APIServices::Instance().UpdateToken(revoked);
    auto out = RunTask(APIServices::Instance().PostAsync<SimpleBaseModel>(APIEndpoints::logout, "{}", true));
    if (!out || !*out || !(*out)->success) GTEST_SKIP() << "this development server cannot end a session yet";
    startsAtTheLogin(revoked);
}

TEST_F(StartupFlow, BannedAccountAlertIsTheOnlyWayOnAndClearsTheToken) {
    std::string scripted = StartScripted();
    ASSERT_FALSE(scripted.empty());
    UseServer(scripted);
    Constants::InternetProbeURL = scripted;
    std::string phone = FreshPhone();
    std::string token = LogIn(scripted, phone);
    ASSERT_FALSE(token.empty());
    ASSERT_TRUE(Script(scripted, R"({"ban":")" + phone + R"("})"));
    Preferences::Encrypted().SetString(Constants::KUserToken, token);
    Begin();
    ASSERT_TRUE(StopsAt("Banned"));
    AlertSlider* alert = TopAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->label->text, "Your Account is Banned.\nPlease Contect support@zentaro.in");
    EXPECT_EQ(alert->primaryButtonLabel->text, "OK");
    EXPECT_FALSE(alert->secondaryButton->node()->ActiveSelf());
    Advance(0.3);
    app.Events().TapAt({540, 1800});  // beside the sheet
    Advance(0.5);
    ASSERT_EQ(TopAlert(), alert);
    ASSERT_EQ(app.Events().Tap(alert->primaryButton->node()), alert->primaryButton->node());
    EXPECT_EQ(StoredToken(), "");
    // The start scene again, which now finds no token.
    ASSERT_TRUE(WaitForScene("Login"));
}

TEST_F(StartupFlow, UpdateIsDownloadedToTheDataFolderHandedOverAndRemovedOnALaterStart) {
    std::string newer = StartServer("devserver/src/main.js", {"--port", "0", "--db", ":memory:", "--app-version",
                                                              "1.0.10", "--fixed-otp", "123456"});
    ASSERT_FALSE(newer.empty());
    UseServer(newer);
    AppInfo::Version() = "1.0.5";
    Begin();
    ASSERT_TRUE(StopsAt("UpdateOffered"));
    EXPECT_EQ(Manager()->newAppVersion, "1.0.10");
    EXPECT_EQ(Find("Version")->GetComponent<Label>()->text, "Version : 1.0.5");
    Advance(0.6);
    ASSERT_TRUE(Visible("AppUpdateView"));
    ASSERT_TRUE(Tap("UpdateButton"));

    ASSERT_TRUE(StopsAt("Downloaded"));
    std::filesystem::path package = dataDir / "Zentaro_1.0.10.apk";
    ASSERT_TRUE(std::filesystem::is_regular_file(package));
    EXPECT_GT(std::filesystem::file_size(package), 0u);
    // It is stored, never run: no execute permission was given.
    struct stat st {};
    ASSERT_EQ(stat(package.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0111, 0u);
    EXPECT_EQ(Preferences::Encrypted().GetString(Constants::KUpdatePath, ""), package.string());
    EXPECT_EQ(Find("Status")->GetComponent<Label>()->text, "Downloading - 100%");
    AlertSlider* told = TopAlert();
    ASSERT_NE(told, nullptr);
    EXPECT_NE(told->label->text.find(package.string()), std::string::npos);

    // The next start with the new version installed removes the leftover package.
    told->Hide();
    AppInfo::Version() = "1.0.10";
    app.Scenes().LoadScene(static_cast<int>(Scenes::Initialization));
    Frame();
    ASSERT_TRUE(WaitForScene("Login"));
    EXPECT_FALSE(std::filesystem::exists(package));
}

TEST_F(StartupFlow, FailedDownloadAlertCannotBeDismissedAndTryAgainRestarts) {
    std::string newer =
        StartServer("devserver/src/main.js", {"--port", "0", "--db", ":memory:", "--app-version", "2.0"});
    ASSERT_FALSE(newer.empty());
    UseServer(newer);
    Begin();
    ASSERT_TRUE(StopsAt("UpdateOffered"));
    Advance(0.6);
    // The server goes away before the download starts.
    APIServices::Instance().Initialize("http://127.0.0.1:9/", "", "");
    ASSERT_TRUE(Tap("UpdateButton"));
    ASSERT_TRUE(StopsAt("DownloadFailed"));
    AlertSlider* alert = TopAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->label->text.rfind("Something Went Wrong.\n", 0), 0u) << alert->label->text;
    EXPECT_GT(alert->label->text.size(), std::string("Something Went Wrong.\n").size());
    EXPECT_EQ(alert->primaryButtonLabel->text, "Try Again Later");
    EXPECT_FALSE(std::filesystem::exists(dataDir / "Zentaro_2.0.apk"));
    Advance(0.3);
    app.Events().TapAt({540, 1800});
    Advance(0.5);
    ASSERT_EQ(TopAlert(), alert);
    ASSERT_EQ(app.Events().Tap(alert->primaryButton->node()), alert->primaryButton->node());
    // The sequence runs again from the start and offers the update again.
    ASSERT_TRUE(StopsAt("UpdateOffered"));
}

}  // namespace
}  // namespace zt::test
