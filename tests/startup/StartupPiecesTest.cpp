// The start-up pieces that need no server: package names and update offers, the progress bar, OTP and number
// handling, the pause watcher, the retry popup, and the scene table with the login scene's bridge failing at once.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/MainMenuContents.h"
#include "core/DataContexts.h"
#include "core/SceneComponents.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "startup/ApplicationPauseWatcher.h"
#include "startup/GetPhoneNumberHelper.h"
#include "startup/InitializationManager.h"
#include "startup/InitializationView.h"
#include "startup/LoginScreenController.h"
#include "startup/RetryPopup.h"
#include "startup/StartupScenes.h"

namespace zt {
namespace {

TEST(UpdatePackage, FileNameComesFromTheParsedVersionOnly) {
    struct Case {
        const char* version;
        const char* name;  // nullptr: no package, no update
    };
    // Two to four numeric parts pass. The name is rebuilt from the parsed numbers, which is why
    // 01.002.3 loses its leading zeros, and text with a slash or a suffix gives no path at all
    // instead of a trimmed one.
    const Case cases[] = {
        {"1.0.7", "Zentaro_1.0.7.apk"},
        {"2.10", "Zentaro_2.10.apk"},
        {"1.2.3.4", "Zentaro_1.2.3.4.apk"},
        {"01.002.3", "Zentaro_1.2.3.apk"},
        {"1.0.7/../../evil", nullptr},
        {"../1.0", nullptr},
        {"1.0.7.apk", nullptr},
        {"1.0 .7", nullptr},
        {"", nullptr},
        {"7", nullptr},
        {"1.2.3.4.5", nullptr},
        {"-1.0", nullptr},
    };
    for (const auto& c : cases) {
        auto path = InitializationManager::UpdatePackagePath("/data", c.version);
        if (!c.name) {
            EXPECT_FALSE(path) << c.version;
            // The installed version is kept this low so that a refusal of text such as 1.0.7.apk
            // comes from parsing it and not from the comparison.
            EXPECT_FALSE(InitializationManager::OffersUpdate("0.0.1", c.version)) << c.version;
            continue;
        }
        ASSERT_TRUE(path) << c.version;
        EXPECT_EQ(*path, std::filesystem::path("/data") / c.name) << c.version;
    }
}

TEST(UpdatePackage, OfferedOnlyForAHigherNumericVersion) {
    EXPECT_TRUE(InitializationManager::OffersUpdate("1.0.5", "1.0.10"));  // numbers, not text
    EXPECT_FALSE(InitializationManager::OffersUpdate("1.0.10", "1.0.5"));
    EXPECT_FALSE(InitializationManager::OffersUpdate("1.0.0", "1.0.0"));
    // A trailing zero makes no update: 1.2 is not higher than 1.2.0.
    EXPECT_FALSE(InitializationManager::OffersUpdate("1.2.0", "1.2"));
    EXPECT_FALSE(InitializationManager::OffersUpdate("1.0.0", "beta"));
}

TEST(InitializationView, RefusesValuesOutsideTheBarAndKeepsTheLabelOnEmptyStatus) {
    App app;
    Node root("root");
    auto* view = root.AddComponent<InitializationView>();
    view->slider = root.CreateChild("Fill")->AddComponent<Image>();
    view->loadStatusLabel = root.CreateChild("Status")->AddComponent<Label>();
    // The width that stands for 100, so a status of 30 gives a fill of 0.3 and a bar of 0.3 * 860
    // = 258.
    view->fullWidth = 860;
    EXPECT_TRUE(view->SetStatus(30, "Fetching"));
    EXPECT_FLOAT_EQ(view->slider->fillAmount, 0.3f);
    EXPECT_FLOAT_EQ(view->slider->node()->sizeDelta.x, 258.f);
    // An empty status still moves the bar. This also leaves the value at 100 and the label at
    // "Fetching", the state the refused values below must not disturb.
    EXPECT_TRUE(view->SetStatus(100, ""));
    EXPECT_EQ(view->loadStatusLabel->text, "Fetching");
    for (int bad : {-1, 101, 150}) {
        EXPECT_FALSE(view->SetStatus(bad, "Bad")) << bad;
        EXPECT_EQ(view->Value(), 100);
        EXPECT_FLOAT_EQ(view->slider->node()->sizeDelta.x, 860.f);
        EXPECT_EQ(view->loadStatusLabel->text, "Fetching");
    }
    // Zero is the lower end of the accepted range, and the bar may move back from 100.
    EXPECT_TRUE(view->SetStatus(0, "Connecting"));
    EXPECT_FLOAT_EQ(view->slider->fillAmount, 0.f);
}

TEST(LoginText, OtpFromSmsAndPhoneNumbers) {
    EXPECT_EQ(LoginScreenController::ExtractOtp("Your Zentaro code is 482913. Do not share it"), "482913");
    EXPECT_EQ(LoginScreenController::ExtractOtp("Code 1234567 expires soon"), "123456");  // first six of seven
    // A code needs six digits in a row; two runs of five are not joined.
    EXPECT_EQ(LoginScreenController::ExtractOtp("12345 and 67890"), "");
    // Spaces end a run, so this number counts as runs of two, four and four digits.
    EXPECT_EQ(LoginScreenController::ExtractOtp("call 98 7654 3210"), "");
    // Bytes that are not valid UTF-8 are passed over, and the code stays text, so its leading
    // zeros survive.
    EXPECT_EQ(LoginScreenController::ExtractOtp("\xff\xfe 000111"), "000111");
    EXPECT_EQ(LoginScreenController::LastTenCharacters("+919876543210"), "9876543210");
    EXPECT_EQ(LoginScreenController::LastTenCharacters("98765"), "98765");
    // Exactly ten ASCII digits are required. The entries with a space, a plus sign or full-width
    // digits are ten characters long too, so a check of length alone would let them through.
    for (const char* bad : {"987654321", "98765432100", "98765 4321", "+987654321", "９８７６５４３２１０", ""})
        EXPECT_FALSE(LoginScreenController::IsValidPhoneNumber(bad)) << bad;
    EXPECT_TRUE(LoginScreenController::IsValidPhoneNumber("0123456789"));
}

TEST(ApplicationPauseWatcher, RunsEachRegistrationAndUnregistersOneAtATime) {
    App app;
    EXPECT_EQ(&InstallPauseWatcher(app), &InstallPauseWatcher(app));  // one watcher, or callbacks would run twice
    int paused = 0, resumed = 0;
    // std::function objects cannot be compared with each other, so the shared pointer is what
    // identifies a callback when it is unregistered.
    auto onPause = std::make_shared<const std::function<void()>>([&] { ++paused; });
    auto onResume = std::make_shared<const std::function<void()>>([&] { ++resumed; });
    app.onPause.Emit(true);  // empty lists do nothing
    ApplicationPauseWatcher::RegisterOnAppPauseCB(onPause);
    // The same callback goes in twice on purpose: one pause then adds two, and after a single
    // unregister the next pause adds one, giving three.
    ApplicationPauseWatcher::RegisterOnAppPauseCB(onPause);
    ApplicationPauseWatcher::RegisterOnAppUnPause(onResume);
    app.onPause.Emit(true);
    EXPECT_EQ(paused, 2);
    EXPECT_EQ(resumed, 0);
    app.onPause.Emit(false);
    EXPECT_EQ(resumed, 1);
    ApplicationPauseWatcher::UnregisterOnAppPauseCB(onPause);
    app.onPause.Emit(true);
    EXPECT_EQ(paused, 3);
    // Registration goes through static functions and the callbacks capture this test's locals by
    // reference, so both must be off the lists before the test returns.
    ApplicationPauseWatcher::UnregisterOnAppPauseCB(onPause);
    ApplicationPauseWatcher::UnregisterOnAppUnPause(onResume);
    app.onPause.Emit(true);
    app.onPause.Emit(false);
    EXPECT_EQ(paused, 3);
    EXPECT_EQ(resumed, 1);
}

TEST(RetryPopup, OnePressRaisesRetryOnceAfterASecondAndHidingDestroysIt) {
    App app;
    NoInternetView* popup = NoInternetView::Create(app.PersistentRoot());
    int retries = 0;
    Connection c = popup->RetryPressed.Connect([&] { ++retries; });
    EXPECT_EQ(popup->overlay->color.a, 0.f);
    // Long enough for the popup to reach its resting place and for the overlay to fade from 0 to
    // 0.7.
    app.RunFor(0.6);
    EXPECT_NEAR(popup->Popup->anchoredPosition.y, popup->popupPosition.y, 0.5f);
    EXPECT_NEAR(popup->overlay->color.a, 0.7f, 0.01f);

    Node* button = popup->RetryBtn->node();
    ASSERT_EQ(app.Events().Tap(button), button);
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_TRUE(popup->Spinner->ActiveSelf());
    app.Events().TapAt(button->WorldPosition());  // the button is gone: a second press cannot happen
    // The two runs bracket the one-second delay: nothing at 0.9 s, one retry by 1.1 s. The two
    // seconds after that show that the signal does not repeat.
    app.RunFor(0.9);
    EXPECT_EQ(retries, 0);
    app.RunFor(0.2);
    EXPECT_EQ(retries, 1);
    app.RunFor(2);
    EXPECT_EQ(retries, 1);
    float angle = popup->Spinner->localEulerAngles.z;
    EXPECT_NE(angle, 0.f);  // it turned while waiting

    // The popup does not bring its button back after raising the retry; its owner calls this when
    // the attempt has failed.
    popup->EnableRetryButton();
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_FALSE(popup->Spinner->ActiveSelf());
    // Enter presses the retry button as a tap does, and not while the spinner stands in its place.
    int enters = 2;
    // The pump sends Enter in two successive frames. The first press swaps the button for the
    // spinner, so the second finds nothing to press and the count rises from 1 to 2, not 3.
    Connection keys = app.AddPump([&] {
        if (enters-- > 0) app.Events().KeyDown(Key::Enter);
    });
    app.RunFor(1.2);
    EXPECT_EQ(retries, 2);
    EXPECT_TRUE(popup->Spinner->ActiveSelf());
    popup->HidePopup();
    app.RunFor(0.4);  // it goes when its half-second slide out has ended
    // At 0.4 s the slide is still running, and by 0.6 s the popup is destroyed. The lookup goes by
    // name because popup and button dangle from then on.
    EXPECT_NE(app.PersistentRoot().Find("NoInternetPopup"), nullptr);
    app.RunFor(0.2);
    EXPECT_EQ(app.PersistentRoot().Find("NoInternetPopup"), nullptr);
}

TEST(SceneTable, ThreeScenesByNumberAndNameAndTheDesktopBridgeFailsAtOnce) {
    App app;
    RegisterScenes(app.Scenes(), MainMenuContents());
    EXPECT_EQ(app.Scenes().IndexOf("Initialization"), 0);
    EXPECT_EQ(app.Scenes().IndexOf("Login"), 1);
    EXPECT_EQ(app.Scenes().IndexOf("MainMenu"), 2);

    ASSERT_TRUE(app.Scenes().LoadSceneImmediately(1));
    app.RunFor(0.1);
    // No number picker here: the phone field takes the focus for typing.
    auto* phone = app.Scenes().Root()->FindDeep("PhoneNumber")->GetComponent<AdvancedInputField>();
    EXPECT_TRUE(phone->inputField->IsFocused());
    EXPECT_TRUE(app.Scenes().Root()->FindDeep("Login")->ActiveSelf());
    EXPECT_FALSE(app.Scenes().Root()->FindDeep("OTP")->ActiveSelf());

    // A player with a name: a nameless one is first asked for a name, over the tabs.
    auto& user = UserDataContext::Instance();
    user.UserData = UserData{};
    user.UserData->username = "Asha";
    ASSERT_TRUE(app.Scenes().LoadScene("MainMenu"));
    // LoadScene only queues the change, unlike LoadSceneImmediately, so a frame has to pass before
    // the new scene is active. The root is fetched after that frame, since the login scene's nodes
    // went with the old one.
    app.Step(0.01);
    EXPECT_EQ(app.Scenes().ActiveIndex(), 2);
    Node* root = app.Scenes().Root();
    app.Step(0.01);
    EXPECT_TRUE(root->FindDeep("HomePage")->ActiveSelf());
    ASSERT_EQ(app.Events().Tap(root->FindDeep("Wallet")), root->FindDeep("Wallet"));
    // The new page is active as soon as the tap is handled, while the old one is checked only
    // after the slide, when it has been switched off.
    EXPECT_TRUE(root->FindDeep("WalletPage")->ActiveSelf());
    app.RunFor(0.3);  // the tab slide
    EXPECT_FALSE(root->FindDeep("HomePage")->ActiveSelf());
}

TEST(SceneTable, NumberFromThePickerDropsTheCountryPrefix) {
    App app;
    std::vector<std::string> started;
    // This has to be set before the login scene loads, because opening that scene is what asks for
    // the number picker. With a launcher in place the request is recorded here instead of failing
    // at once.
    GetPhoneNumberHelper::Instance().startActivity = [&](const std::string& activity) { started.push_back(activity); };
    RegisterScenes(app.Scenes(), MainMenuContents());
    ASSERT_TRUE(app.Scenes().LoadSceneImmediately(1));
    app.RunFor(0.1);
    ASSERT_EQ(started, std::vector<std::string>{GetPhoneNumberHelper::kPhoneNumberActivity});
    // The shell answers later, on the object it addresses by name.
    app.PersistentRoot()
        .FindDeep("GetPhoneNumber_Helper")
        ->GetComponent<GetPhoneNumberHelper>()
        ->onSuccess("+919876543210");
    // No frame is stepped after the answer, so the callback itself must fill the field. Of the 13
    // characters in +919876543210 the last ten are kept.
    auto* phone = app.Scenes().Root()->FindDeep("PhoneNumber")->GetComponent<AdvancedInputField>();
    EXPECT_EQ(phone->text(), "9876543210");
}

}  // namespace
}  // namespace zt
