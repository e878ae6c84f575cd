#pragma once
// The fixture of the start-up and login tests: a headless App with the scene table, a temporary data folder,
// the REST client pointed at a server (the development server of ZT_TEST_SERVER_URL, or one the test starts),
// and helpers that step virtual time while giving the loopback servers real time to answer.
#include <gtest/gtest.h>

#include <stdexcept>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// The shared support by relative path: the wallet and verification flow tests include this harness too.
#include "../support/RunTask.h"
#include "../support/TempFolder.h"
#include "../support/UniquePhone.h"
#include "ServerProcess.h"
#include "app/MainMenuContents.h"
#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/Preferences.h"
#include "core/ProfilePhotoHelper.h"
#include "core/models/SimpleBaseModel.h"
#include "core/models/UserVerification.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/http/HttpClient.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PrefsStore.h"
#include "screens/AppInfo.h"
#include "startup/GetPhoneNumberHelper.h"
#include "startup/InitializationManager.h"
#include "startup/StartupScenes.h"
#include "ui/AlertSlider.h"

namespace zt::test {

// A player with a name in the user cache, as start-up leaves it for a returning player (a nameless one is asked
// for a name on the main menu, over the tabs).
inline void GiveNamedUser(const std::string& name, const std::string& phone = "9876543210") {
    auto& user = UserDataContext::Instance();
    UserData data;
    data._id = "u-" + name;
    data.username = name;
    data.mobileNumber = phone;
    user.UserData = data;
    user.UpdateProfileData();
}

struct StartupTest : ::testing::Test {
    App app;
    std::string url;  // the development server
    TempFolder dataFolder{"zt-startup-data"};
    std::filesystem::path dataDir = dataFolder.Path();
    std::vector<std::unique_ptr<ServerProcess>> servers;

    void SetUp() override {
        const char* env = std::getenv("ZT_TEST_SERVER_URL");
        if (!env || !*env) GTEST_SKIP() << "ZT_TEST_SERVER_URL is not set (scripts/test starts the development server)";
        url = env;
        if (url.back() != '/') url += '/';
        DataFolder::SetExplicit(dataDir);
        Preferences::Reset();
        UseServer(url);
        Constants::InternetProbeURL = url;
        AppInfo::Version() = "1.0.0";
        auto& photos = ProfilePhotoHelper::Instance();
        photos.sprites = {std::make_shared<Sprite>(Sprite{.name = "a0"})};
        photos.colors = {Color::Hex(0xff0000)};
        RegisterScenes(app.Scenes(), MainMenuContents());
    }
    void TearDown() override {
        servers.clear();
        Preferences::Reset();
        DataFolder::SetExplicit({});
    }

    static void UseServer(const std::string& base) { Constants::UseServer(base); }
    static void SignIn(const std::string& name) { GiveNamedUser(name); }

    // Starts a further server (a script under the source tree) and returns its base URL, "" on failure.
    std::string StartServer(const std::string& script, const std::vector<std::string>& arguments) {
        std::string error;
        auto server = ServerProcess::Start(script, arguments, &error);
        EXPECT_TRUE(server) << script << ": " << error;
        if (!server) return "";
        servers.push_back(std::move(server));
        return servers.back()->Url();
    }
    std::string StartScripted(const std::vector<std::string>& arguments = {}) {
        return StartServer("tests/startup/scripted_server.js", arguments);
    }

    // One frame of 10 ms, with up to `waitMs` of real time for the network.
    void Frame(int waitMs = 10) {
        app.Step(0.01);
        APIServices::Instance().Http().WaitForActivity(std::chrono::milliseconds(waitMs));
    }
    // Steps until `predicate` holds, for at most 20 s of real time; whether it held.
    bool Pump(const std::function<bool()>& predicate) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!predicate()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frame();
        }
        return true;
    }
    // Steps `seconds` of virtual time.
    void Advance(double seconds) {
        for (double t = 0; t < seconds; t += 0.01) Frame(1);
    }
    // A key pressed inside one frame, as the platform delivers it (a view's key listener sees it in that frame).
    void PressKey(Key key, KeyModifiers modifiers = {}) {
        bool pending = true;
        Connection pump = app.AddPump([&] {
            if (pending) app.Events().KeyDown(key, modifiers);
            pending = false;
        });
        Frame();
    }

    [[nodiscard]] Node* Find(const std::string& name) {
        Node* root = app.Scenes().Root();
        return root ? root->FindDeep(name) : nullptr;
    }
    [[nodiscard]] bool Visible(const std::string& name) {
        Node* node = Find(name);
        return node && node->ActiveInHierarchy();
    }
    [[nodiscard]] InitializationManager* Manager() {
        Node* root = app.Scenes().Root();
        return root ? root->GetComponentInChildren<InitializationManager>(true) : nullptr;
    }
    [[nodiscard]] std::string ActiveScene() { return app.Scenes().ActiveName(); }
    bool WaitForScene(const std::string& name) {
        return Pump([&] { return ActiveScene() == name && !app.Scenes().LoadPending(); });
    }
    // Taps the node as a finger would; true when its own handler took the tap.
    bool Tap(Node* node) { return node && app.Events().Tap(node) == node; }
    bool Tap(const std::string& name) { return Tap(Find(name)); }

    // The alert sheet on top, if one is showing.
    [[nodiscard]] AlertSlider* TopAlert() {
        AlertSlider* top = nullptr;
        for (auto& child : app.PersistentRoot().Children())
            if (auto* alert = child->GetComponent<AlertSlider>(); alert && alert->Showing()) top = alert;
        return top;
    }

    [[nodiscard]] static std::string StoredToken() {
        return Preferences::Encrypted().GetString(Constants::KUserToken, "");
    }

    // A number no other test running now uses.
    static std::string FreshPhone() { return UniquePhone('8'); }

    // Logs `phone` in through the REST paths against `base` and returns the token ("" on failure).
    std::string LogIn(const std::string& base, const std::string& phone) {
        auto& api = APIServices::Instance();
        api.Initialize(base, "", base);
        auto sent = RunTask(
            api.PostAsync<SimpleBaseModel>(APIEndpoints::sentOtp, "{\"mobileNumber\":\"" + phone + "\"}", false));
        if (!sent || !*sent || !(*sent)->success) return "";
        auto verified = RunTask(api.PostAsync<UserVerification>(
            APIEndpoints::loginAndSignup, "{\"mobileNumber\":\"" + phone + "\",\"otp\":123456}", false));
        if (!verified || !*verified || !(*verified)->success || !(*verified)->data) return "";
        return (*verified)->data->accessToken.value_or("");
    }

    // Sends a command to a scripted server; whether it was carried out.
    bool Script(const std::string& base, const std::string& json) {
        HttpRequest request;
        request.method = HttpMethod::Post;
        request.url = base + "__script";
        request.headers = {{"Content-Type", "application/json"}};
        request.body = json;
        auto transfer = APIServices::Instance().Http().Send(std::move(request));
        Pump([&] { return transfer->IsDone(); });
        return transfer->Answered() && transfer->Status() == 200;
    }

    // Runs `task` to its end in the frames Pump steps (stopped when it does not finish within 20 s of real time).
    template <class T>
    std::optional<T> RunTask(Task<T> task) {
        return RunTaskToEnd(app, std::move(task), RunLimits{.frame = [this](App&) { Frame(); }});
    }
};

}  // namespace zt::test
