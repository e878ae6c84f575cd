// The screenshot tour: the start-up, login and main-menu scenes driven through every view worth seeing, each drawn
// headless to a PNG and checked to be neither blank nor one colour. With ZT_TOUR_DIR set the PNGs are kept there
// (named in tour order) for a person to look over; otherwise they go to a temporary folder that is removed.
#include <filesystem>
#include <unordered_map>

#include "FrameShots.h"
#include "StartupHarness.h"
#include "platform/art/AvatarArt.h"
#include "platform/engine/EventSystem.h"
#include "platform/render/SdlPlatform.h"
#include "startup/LoginScreenController.h"
#include "startup/MultiTextInput.h"

namespace zt::test {
namespace {

namespace fs = std::filesystem;

struct ScreenshotTour : StartupTest {
    FrameShots frames;
    int shots = 0;
    std::string series;  // file-name prefix of the test, so the two tours keep apart
    std::vector<std::string> written;

    void SetUp() override {
        StartupTest::SetUp();
        if (IsSkipped()) return;
        // The program's own avatar catalogue, so the avatars look as they will.
        auto& photos = ProfilePhotoHelper::Instance();
        photos.sprites = AvatarArt::Pictures();
        photos.colors = AvatarArt::BackdropColors();
        frames.Open(app, "ZT_TOUR_DIR", "/tmp/zt-tour-XXXXXX");
    }
    void TearDown() override {
        frames.Close();
        StartupTest::TearDown();
    }

    // Draws the frame to `<n>-<name>.png` and checks it shows something.
    void Shot(const std::string& name) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%02d-", ++shots);
        const std::string file = series + prefix + name + ".png";
        frames.Save(app, file);
        written.push_back(file);
    }
    bool StopsAt(const std::string& what) {
        std::string last;
        Connection c;
        if (auto* manager = Manager()) c = manager->onStopped.Connect([&](const std::string& s) { last = s; });
        return Pump([&] { return last == what; });
    }
    void StartSequence() { ASSERT_TRUE(app.Scenes().LoadSceneImmediately(static_cast<int>(Scenes::Initialization))); }
    LoginScreenController* Login() {
        Node* root = app.Scenes().Root();
        return root ? root->GetComponentInChildren<LoginScreenController>(true) : nullptr;
    }
    bool ViewArrives(const std::string& view) {
        if (!Pump([&] { return Login() && Login()->CurrentViewName() == view; })) return false;
        Advance(0.6);
        return true;
    }
};

TEST_F(ScreenshotTour, StartUpPopupsAndTheUpdatePanel) {
    series = "a";
    // No internet: the probe answers 404, as a captive portal would.
    Constants::InternetProbeURL = url + "no/such/page";
    StartSequence();
    ASSERT_TRUE(StopsAt("NoInternet"));
    Advance(0.6);
    Shot("startup-no-internet");

    // The server down.
    Constants::InternetProbeURL = url;
    UseServer("http://127.0.0.1:9/");
    StartSequence();
    ASSERT_TRUE(StopsAt("NoServer"));
    Advance(0.6);
    Shot("startup-server-down");

    // Maintenance.
    std::string down = StartServer("devserver/src/main.js", {"--port", "0", "--db", ":memory:", "--maintenance"});
    ASSERT_FALSE(down.empty());
    UseServer(down);
    StartSequence();
    ASSERT_TRUE(StopsAt("Maintenance"));
    Advance(0.6);
    Shot("startup-maintenance");

    // An update offered, then downloading: the scripted server holds the package at 40 %.
    std::string newer = StartScripted({"--app-version", "1.0.10"});
    ASSERT_FALSE(newer.empty());
    UseServer(newer);
    Constants::InternetProbeURL = newer;
    AppInfo::Version() = "1.0.5";
    ASSERT_TRUE(Script(newer, R"({"holdDownload":true})"));
    StartSequence();
    ASSERT_TRUE(StopsAt("UpdateOffered"));
    Advance(0.6);
    Shot("startup-update-offered");
    ASSERT_TRUE(Tap("UpdateButton"));
    Label* status = Find("Status")->GetComponent<Label>();
    ASSERT_TRUE(Pump([&] { return status->text == "Downloading - 40%"; })) << status->text;
    Advance(0.6);
    Shot("startup-update-downloading");
    ASSERT_TRUE(Script(newer, R"({"releaseDownload":true})"));
    ASSERT_TRUE(StopsAt("Downloaded"));
    Advance(0.6);
    Shot("startup-update-downloaded");
}

TEST_F(ScreenshotTour, LoginViewsThenTheMainMenuAndItsQuitQuestion) {
    series = "b";
    // The phone's number picker and SMS reader answer when the tour says, so the reading view can be seen.
    GetPhoneNumberHelper::Instance().startActivity = [](const std::string&) {};
    StartSequence();
    ASSERT_TRUE(WaitForScene("Login"));
    ASSERT_TRUE(ViewArrives("Login"));
    Shot("login-number-empty");
    std::string phone = FreshPhone();
    ASSERT_TRUE(Tap("PhoneNumber"));
    app.Events().TextInput(phone.substr(0, 7));
    ASSERT_TRUE(Tap("GetStartedButton"));
    Advance(0.2);
    Shot("login-number-invalid");
    ASSERT_TRUE(Tap("PhoneNumber"));
    app.Events().TextInput(phone.substr(7));
    Frame();
    Shot("login-number-typed");
    ASSERT_TRUE(Tap("GetStartedButton"));
    Shot("login-number-sending");
    ASSERT_TRUE(ViewArrives("Verification"));
    Shot("login-reading-sms");
    GetPhoneNumberHelper::Instance().onFailure("no SMS");

    ASSERT_TRUE(ViewArrives("OTP"));
    app.Events().TextInput("6543");
    Advance(1.2);
    Shot("login-otp-typing");
    app.Events().TextInput("21");
    Advance(0.3);
    ASSERT_TRUE(Tap("VerifyButton"));
    ASSERT_TRUE(Pump([&] { return Login()->otpInput->ErrorShown(); }));
    Advance(0.2);
    Shot("login-otp-wrong");

    Advance(14);  // the countdown runs out: "Resend OTP" shows
    Shot("login-otp-resend");
    Login()->otpInput->SetText("");
    ASSERT_TRUE(Tap("Box0"));
    app.Events().TextInput("123456");
    Advance(0.3);
    ASSERT_TRUE(Tap("VerifyButton"));
    ASSERT_TRUE(ViewArrives("Done"));
    Shot("login-done");

    ASSERT_TRUE(WaitForScene("MainMenu"));
    Advance(0.6);
    // A new player is asked for a name first.
    ASSERT_TRUE(Visible("AddNamePopover"));
    Shot("menu-name-prompt");
    ASSERT_TRUE(Tap("NameInput"));
    app.Events().TextInput("Tour");
    ASSERT_TRUE(Tap("SaveButton"));
    ASSERT_TRUE(Pump([&] { return !Visible("AddNamePopover"); }));
    Advance(0.6);
    Shot("menu-home");
    for (const char* tab : {"Shop", "Wallet", "Profile", "Leaderboard"}) {
        ASSERT_TRUE(Tap(tab)) << tab;
        Advance(0.4);
        Shot(std::string("menu-") + tab);
    }
    ASSERT_TRUE(Tap("Home"));
    Advance(0.4);
    PressKey(Key::Escape);
    Advance(0.6);
    ASSERT_NE(TopAlert(), nullptr);
    Shot("menu-quit-question");
}

}  // namespace
}  // namespace zt::test
