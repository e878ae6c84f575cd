#pragma once
// The fixture of the wallet and verification screen tests (tests/wallet and tests/kyc): the start-up harness (a
// headless App, a temporary data folder, the development server of ZT_TEST_SERVER_URL) with a freshly signed-up player
// whose contexts are loaded, the main-menu scene open, the sandbox payment platform, and helpers to type, tap and read
// alerts. With ZT_SHOTS_DIR set, Shot() writes the frame there as a PNG for a person to look at.
#include <filesystem>
#include <memory>
#include <string>

#include "../startup/StartupHarness.h"
#include "core/DeviceHooks.h"
#include "core/SceneComponents.h"
#include "core/models/Wallet.h"
#include "core/models/aadharOTP.h"
#include "kyc/KycScreens.h"
#include "platform/device/SandboxPhonePePlatform.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/render/SdlPlatform.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/PrimaryButton.h"
#include "wallet/MoneyPopovers.h"
#include "wallet/MoneyScreens.h"
#include "wallet/PhonePeHelper.h"

namespace zt::test {

struct WalletTest : StartupTest {
    std::string token;
    std::string userId;
    std::unique_ptr<SdlPlatform> platform;

    void SetUp() override {
        StartupTest::SetUp();
        if (IsSkipped()) return;
        token = LogIn(url, FreshPhone());
        ASSERT_FALSE(token.empty());
        APIServices::Instance().Initialize(url, token, url);
        Preferences::Encrypted().SetString(Constants::KUserToken, token);
        // A named player: the main menu asks a nameless one for a name first.
        auto named = RunTask(APIServices::Instance().PutAsync<SimpleBaseModel>(APIEndpoints::editProfile,
                                                                               R"({"username":"Asha Rao"})", true));
        ASSERT_TRUE(named && *named && (*named)->success);
        ASSERT_TRUE(RunTask(UserDataContext::Instance().Initialize()).value_or(false));
        ASSERT_TRUE(RunTask(WalletDataContext::Instance().Initialize()).value_or(false));
        ASSERT_TRUE(RunTask(SettingsDataContext::Instance().RefreshData()).value_or(false));
        userId = UserDataContext::Instance().UserData->_id.value_or("");
        PhonePeHelper::Instance().UseSandbox(SandboxOutcome::Pay);
        if (const char* dir = std::getenv("ZT_SHOTS_DIR"); dir && *dir) {
            SdlPlatformOptions options;
            options.headless = true;
            options.offscreenTarget = true;
            std::string error;
            platform = SdlPlatform::Create(app, options, &error);
        }
        ASSERT_TRUE(app.Scenes().LoadSceneImmediately(static_cast<int>(Scenes::MainMenu)));
        Advance(0.5);
    }
    void TearDown() override {
        platform.reset();
        StartupTest::TearDown();
    }

    void Shot(const std::string& name) {
        if (!platform) return;
        std::filesystem::path dir = std::getenv("ZT_SHOTS_DIR");
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(platform->SaveFrame(app, dir / (name + ".png")));
    }

    MoneyPopovers& Money() { return WalletScreens::Popovers(Find("MainMenuCanvas")); }
    KycPopovers& Kyc() { return KycScreens::Popovers(Find("MainMenuCanvas")); }
    PopoverViewController& Popovers() { return *PopoverViewController::Instance(); }

    // Types `text` into the field named `name` (replacing what it held).
    void Type(const std::string& name, const std::string& text) {
        Node* node = Find(name);
        ASSERT_NE(node, nullptr) << name;
        auto* field = node->GetComponent<AdvancedInputField>();
        ASSERT_NE(field, nullptr) << name;
        field->SetText(text);
    }
    // Clicks into the field named `name` and types `text` at its caret, as a person at a keyboard would.
    void TypeAt(const std::string& name, const std::string& text) {
        Node* node = Find(name);
        ASSERT_NE(node, nullptr) << name;
        ASSERT_TRUE(Tap(node)) << name;
        app.Events().TextInput(text);
    }
    // A key, delivered inside a frame as the platform does (so what watches this frame's keys sees it).
    void Press(Key key, KeyModifiers modifiers = {}) {
        std::optional<std::pair<Key, KeyModifiers>> pending{{key, modifiers}};
        Connection pump = app.AddPump([&] {
            if (pending) app.Events().KeyDown(pending->first, pending->second);
            pending.reset();
        });
        Advance(0.05);
    }
    // The field that has the keyboard now, by its node's name.
    std::string FocusedField() {
        InputField* field = app.Events().Focused();
        return field && field->node() ? field->node()->Parent()->Name() + "/" + field->node()->Name() : "";
    }
    std::string ErrorOf(const std::string& name) {
        Node* node = Find(name);
        auto* field = node ? node->GetComponent<AdvancedInputField>() : nullptr;
        if (!field || !field->errorText || !field->errorText->node()->ActiveInHierarchy()) return "";
        return field->errorText->text;
    }
    std::string TextOf(const std::string& name) {
        Node* node = Find(name);
        auto* label = node ? node->GetComponent<Label>() : nullptr;
        return label ? label->text : "";
    }
    // Waits for an alert, returns its text ("" when none came).
    std::string WaitAlert() {
        if (!Pump([&] { return TopAlert() != nullptr; })) return "";
        Advance(0.3);
        return TopAlert() ? TopAlert()->label->text : "";
    }
    void TapAlertPrimary() {
        AlertSlider* alert = TopAlert();
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(Tap(alert->primaryButton->node()));
        Advance(0.6);
    }
    void TapAlertSecondary() {
        AlertSlider* alert = TopAlert();
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(Tap(alert->secondaryButton->node()));
        Advance(0.6);
    }
    void TapAlertBackdrop() {
        AlertSlider* alert = TopAlert();
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(Tap(alert->backdropButton->node()));
        Advance(0.6);
    }
    void OpenTab(const std::string& tab) {
        ASSERT_TRUE(Tap(tab));
        Advance(0.6);
    }
    // A POST of this player to the server, outside the screens; the parsed envelope.
    std::optional<SimpleBaseModel> Post(const std::string& path, const std::string& body) {
        auto answer = RunTask(APIServices::Instance().PostAsync<SimpleBaseModel>(path, body, true));
        return answer ? *answer : std::nullopt;
    }
    std::optional<SimpleBaseModel> Put(const std::string& path, const std::string& body) {
        auto answer = RunTask(APIServices::Instance().PutAsync<SimpleBaseModel>(path, body, true));
        return answer ? *answer : std::nullopt;
    }
    // Approves this player's KYC through the sandbox Aadhaar OTP, outside the screens.
    void ApproveKyc() {
        auto sent = RunTask(APIServices::Instance().PostAsync<aadharOTP>(APIEndpoints::generateAadharOTP,
                                                                         R"({"aadhaar_number":"234567890123"})", true));
        ASSERT_TRUE(sent && *sent && (*sent)->data && (*sent)->data->ref_id);
        auto ok =
            Post(APIEndpoints::verifyAadharOTP, R"({"ref_id":")" + *(*sent)->data->ref_id + R"(","otp":"123456"})");
        ASSERT_TRUE(ok && ok->success);
        ASSERT_TRUE(RunTask(UserDataContext::Instance().RefreshData()).value_or(false));
    }
    // The server's wallet of this player, read with a REST call of its own.
    WalletData ServerWallet() {
        auto answer =
            RunTask(APIServices::Instance().GetAsync<zt::Wallet>(APIEndpoints::userWallet, std::nullopt, true));
        return answer && *answer && (*answer)->data ? *(*answer)->data : WalletData{};
    }
};

}  // namespace zt::test
