// The login scene against the development server (and the scripted server where a branch needs a ban, a failing
// profile or an OTP with a leading zero): typed numbers and OTPs, the resend countdown, the SMS reader's answers,
// verification, the stored token, the banned alert and the hand-over to the main menu.
#include "StartupHarness.h"
#include "core/Constants.h"
#include "core/DeviceHooks.h"
#include "core/SceneComponents.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Scheduler.h"
#include "startup/LoginScreenController.h"
#include "startup/MultiTextInput.h"
#include "ui/nav/PrimaryButton.h"

namespace zt::test {
namespace {

struct LoginFlow : StartupTest {
    std::vector<std::string> started;  // activities the fake shell was asked to start
    LoginScreenController* login = nullptr;

    // Opens the login scene against `base` as the start-up sequence leaves it.
    void OpenLogin(const std::string& base) {
        UseServer(base);
        APIServices::Instance().Initialize(base, "", base);
        ASSERT_TRUE(app.Scenes().LoadSceneImmediately(static_cast<int>(Scenes::Login)));
        login = app.Scenes().Root()->GetComponentInChildren<LoginScreenController>(true);
        ASSERT_NE(login, nullptr);
        Advance(0.1);
    }
    // A shell whose number picker and SMS reader wait for the test to answer.
    void UseFakeShell() {
        GetPhoneNumberHelper::Instance().startActivity = [this](const std::string& activity) {
            started.push_back(activity);
        };
    }
    GetPhoneNumberHelper& Shell() { return GetPhoneNumberHelper::Instance(); }
    void Type(const std::string& text) { app.Events().TextInput(text); }
    std::string View() const { return login->CurrentViewName(); }
    // Waits until `view` has arrived (its slide is over).
    bool Arrives(const std::string& view) {
        if (!Pump([&] { return View() == view; })) return false;
        Advance(0.6);
        return true;
    }
    std::string PhoneError() {
        auto* field = login->phoneNumberInput;
        return field->errorText->node()->ActiveInHierarchy() ? field->errorText->text : "";
    }
    std::string OtpError() { return login->otpInput->ErrorShown() ? login->otpInput->errorText->text : ""; }
    std::string Boxes() {
        std::string shown;
        for (Label* box : login->otpInput->inputFields) shown += box->text.empty() ? "_" : box->text;
        return shown;
    }
    // Types `phone` and asks for the OTP; the reader fails at once, so the OTP view opens.
    bool RequestOtp(const std::string& phone) {
        Tap("PhoneNumber");
        Type(phone);
        return Tap("GetStartedButton");
    }
};

TEST_F(LoginFlow, TypedNumberAndOtpLogInAndOpenTheMainMenuAfterTheDoneView) {
    OpenLogin(url);
    std::string phone = FreshPhone();
    EXPECT_TRUE(login->phoneNumberInput->inputField->IsFocused());  // no number picker: type it
    Type(phone.substr(0, 9));
    ASSERT_TRUE(Tap("GetStartedButton"));
    EXPECT_EQ(PhoneError(), "Enter a Valid Phone Number");
    EXPECT_TRUE(login->phoneNumberInput->inputField->IsFocused()) << "the number is corrected where it is typed";
    Type(phone.substr(9));
    ASSERT_TRUE(Tap("GetStartedButton"));
    EXPECT_FALSE(login->GetStartedButton->button->Interactable());  // busy while the request runs
    EXPECT_EQ(PhoneError(), "");

    ASSERT_TRUE(Arrives("OTP"));
    EXPECT_TRUE(login->GetStartedButton->button->Interactable());
    EXPECT_EQ(login->phNoLabel->text, phone);
    EXPECT_TRUE(login->otpInput->KeyboardOpen());
    EXPECT_TRUE(login->ResendOTPTimerLabel->node()->ActiveSelf());
    EXPECT_FALSE(login->ResendOTPView->ActiveSelf());

    Type("123");
    EXPECT_EQ(login->otpInput->text, "");  // taken from the keyboard on the next tick
    Frame();
    EXPECT_EQ(Boxes(), "123___");
    ASSERT_TRUE(Tap("VerifyButton"));
    EXPECT_EQ(OtpError(), "Invalid OTP");
    EXPECT_FALSE(login->otpInput->KeyboardOpen());
    ASSERT_TRUE(Tap("Box3"));  // a tap on the boxes brings the keyboard back
    EXPECT_TRUE(login->otpInput->KeyboardOpen());
    Type("4567");  // the seventh digit is cut
    Advance(0.2);
    EXPECT_EQ(Boxes(), "123456");
    EXPECT_FALSE(login->otpInput->KeyboardOpen());  // six digits close it

    ASSERT_TRUE(Tap("VerifyButton"));
    ASSERT_TRUE(Pump([&] { return View() == "Done"; }));
    EXPECT_EQ(OtpError(), "");
    std::string token = StoredToken();
    EXPECT_FALSE(token.empty());
    EXPECT_EQ(APIServices::Instance().GetToken(), token);
    ASSERT_TRUE(UserDataContext::Instance().UserData);
    EXPECT_EQ(UserDataContext::Instance().UserData->mobileNumber, phone);
    EXPECT_TRUE(WalletDataContext::Instance().WalletData);
    Advance(3.8);
    EXPECT_EQ(ActiveScene(), "Login");
    Advance(0.3);
    EXPECT_TRUE(WaitForScene("MainMenu"));
}

// A desktop player gets through the login with the keyboard alone: a number or a code pasted with a space in it
// keeps its digits, select-all and cut empty the field into the clipboard, Tab brings the focus back to the only field,
// and Enter presses "Get Started", "Verify" and the name prompt's "Save" (its field takes the typing at once).
TEST_F(LoginFlow, TheKeyboardAloneLogsInAndNamesTheNewPlayer) {
    OpenLogin(url);
    const std::string phone = FreshPhone();
    InputField* field = login->phoneNumberInput->inputField;
    ASSERT_TRUE(field->IsFocused());
    app.Events().CopyToClipboard(phone.substr(0, 5) + " " + phone.substr(5) + "\n");
    PressKey(Key::Paste);
    EXPECT_EQ(field->Text(), phone);
    PressKey(Key::SelectAll);
    PressKey(Key::Cut);
    EXPECT_EQ(field->Text(), "");
    EXPECT_EQ(app.Events().ClipboardText(), phone);
    PressKey(Key::Escape);  // leaves the field; the number view has no step back
    ASSERT_FALSE(field->IsFocused());
    EXPECT_EQ(TopAlert(), nullptr);
    PressKey(Key::Tab);
    ASSERT_TRUE(field->IsFocused()) << "Tab finds the screen's one field";
    PressKey(Key::Paste);
    EXPECT_EQ(field->Text(), phone);
    PressKey(Key::Backspace);  // one digit short: Enter refuses it and the typing stays in the field
    PressKey(Key::Enter);
    EXPECT_EQ(PhoneError(), "Enter a Valid Phone Number");
    ASSERT_TRUE(field->IsFocused());
    Type(phone.substr(9));
    EXPECT_EQ(field->Text(), phone);

    PressKey(Key::Enter);
    ASSERT_TRUE(Arrives("OTP"));
    EXPECT_EQ(login->phNoLabel->text, phone);
    app.Events().CopyToClipboard("123 456");  // the code as a message writes it
    PressKey(Key::Paste);
    Frame();
    EXPECT_EQ(Boxes(), "123456");
    PressKey(Key::Enter);
    ASSERT_TRUE(Pump([&] { return View() == "Done"; })) << OtpError();
    ASSERT_TRUE(WaitForScene("MainMenu"));
    Advance(0.6);

    ASSERT_TRUE(Visible("AddNamePopover"));  // a new player is asked for a name first, in a field ready for it
    Type("Kavya");
    PressKey(Key::Enter);
    ASSERT_TRUE(Pump([&] { return !Visible("AddNamePopover"); }));
    ASSERT_TRUE(UserDataContext::Instance().UserData);
    EXPECT_EQ(UserDataContext::Instance().UserData->username.value_or(""), "Kavya");
}

TEST_F(LoginFlow, TheTermsLineOpensTheTermsAndThePrivacyPages) {
    OpenLogin(url);
    std::vector<std::string> opened;
    auto* device = app.PersistentRoot().CreateChild("Device")->AddComponent<Device>();
    device->openLink = [&](const std::string& page) {
        opened.push_back(page);
        return true;
    };
    EXPECT_TRUE(Tap("TermsLink"));
    EXPECT_TRUE(Tap("PrivacyLink"));
    EXPECT_EQ(opened, (std::vector<std::string>{Constants::TermsConditionURL, Constants::PrivacyPolicyURL}));
}

// The code view, once its resend countdown is over, has no timer of its own: the idle loop sleeps until the player
// types, and the sixth digit still closes the keyboard.
TEST_F(LoginFlow, TheCodeViewWaitsForTheTypingWithoutATimer) {
    OpenLogin(url);
    ASSERT_TRUE(RequestOtp(FreshPhone()));
    ASSERT_TRUE(Arrives("OTP"));
    Advance(16);  // the 15 s countdown to "Resend OTP"
    ASSERT_TRUE(login->ResendOTPView->ActiveSelf());
    EXPECT_EQ(app.GetScheduler().SecondsToNextTimer(app.timeScale), std::nullopt) << "a timer wakes the idle view";
    ASSERT_TRUE(login->otpInput->KeyboardOpen());
    Type("123456");
    Frame();
    Frame();
    EXPECT_EQ(Boxes(), "123456");
    EXPECT_FALSE(login->otpInput->KeyboardOpen());
}

TEST_F(LoginFlow, RefusedOtpShowsItsErrorAndResendRestartsTheCountdown) {
    OpenLogin(url);
    ASSERT_TRUE(RequestOtp(FreshPhone()));
    ASSERT_TRUE(Arrives("OTP"));
    Advance(1.0);
    EXPECT_EQ(login->ResendOTPTimerLabel->text, "00:14");
    Type("654321");
    Frame();
    ASSERT_TRUE(Tap("VerifyButton"));
    ASSERT_TRUE(Pump([&] { return !OtpError().empty(); }));
    EXPECT_EQ(OtpError(), "Enter a Valid OTP");
    EXPECT_TRUE(login->VerifyButton->button->Interactable());
    EXPECT_EQ(StoredToken(), "");
    // A click on a box always opens the entry, a second click too; editing the code hides the complaint.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Tap("Box0"));
        Frame();
        EXPECT_NE(app.Events().Focused(), nullptr) << "click " << i;
    }
    login->otpInput->keyboard->Backspace();
    Frame();
    EXPECT_FALSE(login->otpInput->ErrorShown());

    Advance(14.2);
    EXPECT_EQ(login->ResendOTPTimerLabel->text, "00:00");
    EXPECT_FALSE(login->ResendOTPTimerLabel->node()->ActiveSelf());
    ASSERT_TRUE(login->ResendOTPView->ActiveSelf());
    ASSERT_TRUE(Tap("ResendOTPView"));
    EXPECT_FALSE(login->VerifyButton->button->Interactable());
    ASSERT_TRUE(Pump([&] { return login->VerifyButton->button->Interactable(); }));
    EXPECT_TRUE(login->ResendOTPTimerLabel->node()->ActiveSelf());
    EXPECT_FALSE(login->ResendOTPView->ActiveSelf());
    Advance(1.05);
    EXPECT_EQ(login->ResendOTPTimerLabel->text, "00:14");

    // The back key (Escape) asks as "Change" does.
    PressKey(Key::Escape);
    ASSERT_NE(TopAlert(), nullptr);
    EXPECT_EQ(TopAlert()->label->text, "Do you want to change the Phone number ?");
    ASSERT_EQ(app.Events().Tap(TopAlert()->secondaryButton->node()), TopAlert()->secondaryButton->node());
    Advance(0.6);
    EXPECT_EQ(login->CurrentViewName(), "OTP");

    // Changing the number asks first, then goes back to the number.
    ASSERT_TRUE(Tap("ChangeNumberButton"));
    AlertSlider* alert = TopAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->label->text, "Do you want to change the Phone number ?");
    EXPECT_EQ(alert->secondaryButtonLabel->text, "Cancel");
    Advance(0.3);
    ASSERT_EQ(app.Events().Tap(alert->primaryButton->node()), alert->primaryButton->node());
    EXPECT_TRUE(Arrives("Login"));
}

// A limit reached (HTTP 429) is told in the server's own words where that step's failures show: the code request
// under the number, a resend and a sign-up under the code.
TEST_F(LoginFlow, ALimitReachedShowsTheServersSentence) {
    std::string scripted = StartScripted();
    ASSERT_FALSE(scripted.empty());
    OpenLogin(scripted);
    const std::string wait = "Too many codes were asked for this number. Try again in 15 minutes.";
    const std::string fail = R"({"fail":{"method":"POST","path":"/user/sendOtp","status":429,"message":")" + wait;
    ASSERT_TRUE(Script(scripted, fail + R"("}})"));
    ASSERT_TRUE(RequestOtp(FreshPhone()));
    ASSERT_TRUE(Pump([&] { return !PhoneError().empty(); }));
    EXPECT_EQ(PhoneError(), wait);

    ASSERT_TRUE(Script(scripted, R"({"clear":true})"));
    ASSERT_TRUE(Tap("GetStartedButton"));
    ASSERT_TRUE(Arrives("OTP"));
    const std::string tries = "Too many wrong codes. Try again in 15 minutes.";
    ASSERT_TRUE(Script(
        scripted, R"({"fail":{"method":"POST","path":"/user/signup","status":429,"message":")" + tries + R"("}})"));
    Type("654321");
    Frame();
    ASSERT_TRUE(Tap("VerifyButton"));
    ASSERT_TRUE(Pump([&] { return !OtpError().empty(); }));
    EXPECT_EQ(OtpError(), tries);

    ASSERT_TRUE(Script(scripted, fail + R"("}})"));
    Advance(15);
    ASSERT_TRUE(Tap("ResendOTPView"));
    ASSERT_TRUE(Pump([&] { return OtpError() == wait; }));
}

TEST_F(LoginFlow, PickedNumberAndSmsOtpWithALeadingZeroLogInWithoutTyping) {
    std::string scripted = StartScripted({"--fixed-otp", "012345"});
    ASSERT_FALSE(scripted.empty());
    UseFakeShell();
    OpenLogin(scripted);
    std::string phone = FreshPhone();
    ASSERT_EQ(started, std::vector<std::string>{GetPhoneNumberHelper::kPhoneNumberActivity});
    Shell().onSuccess("+91" + phone);
    EXPECT_EQ(login->phoneNumberInput->text(), phone);
    ASSERT_TRUE(Tap("GetStartedButton"));
    ASSERT_TRUE(Arrives("Verification"));
    ASSERT_TRUE(Pump([&] { return started.size() == 2; }));
    EXPECT_EQ(started[1], GetPhoneNumberHelper::kReadOtpActivity);
    // Sent as the JSON number 12345; the server reads it as six digits again.
    Shell().onOTP("012345 is your Zentaro OTP. It is valid for 5 minutes");
    EXPECT_TRUE(login->spinner->ActiveSelf());
    EXPECT_EQ(Boxes(), "012345");
    ASSERT_TRUE(Pump([&] { return View() == "Done"; }));
    EXPECT_FALSE(StoredToken().empty());
}

TEST_F(LoginFlow, AnSmsOtpThatFailsOpensManualEntryWithItsErrorAndTheCountdown) {
    struct Case {
        const char* sms;
        const char* error;
    };
    for (const Case& c :
         {Case{"Your Zentaro OTP is 999999", "Enter a Valid OTP"}, Case{"Your Zentaro OTP is 12345", "Invalid OTP"}}) {
        SCOPED_TRACE(c.sms);
        started.clear();
        UseFakeShell();
        OpenLogin(url);
        Shell().onSuccess(FreshPhone());
        ASSERT_TRUE(Tap("GetStartedButton"));
        ASSERT_TRUE(Pump([&] { return started.size() == 2; }));
        Shell().onOTP(c.sms);
        ASSERT_TRUE(Arrives("OTP"));
        EXPECT_EQ(OtpError(), c.error);
        EXPECT_FALSE(login->spinner->ActiveInHierarchy());
        EXPECT_TRUE(login->VerifyButton->button->Interactable());
        Advance(1.05);
        EXPECT_EQ(login->ResendOTPTimerLabel->text, "00:14");
    }
}

TEST_F(LoginFlow, ProfileFailureAfterAVerifiedOtpSaysTheCodeWasUsedAndOffersANewOne) {
    std::string scripted = StartScripted();
    ASSERT_FALSE(scripted.empty());
    OpenLogin(scripted);
    UserData earlier;
    earlier.mobileNumber = "9999999999";
    UserDataContext::Instance().UserData = earlier;
    ASSERT_TRUE(Script(scripted, R"({"fail":{"method":"GET","path":"/user/profile","status":500}})"));
    ASSERT_TRUE(RequestOtp(FreshPhone()));
    ASSERT_TRUE(Arrives("OTP"));
    Type("123456");
    Frame();
    ASSERT_TRUE(Tap("VerifyButton"));
    ASSERT_TRUE(Pump([&] { return !OtpError().empty(); }));
    EXPECT_EQ(OtpError(), "This OTP has been used. Tap Resend OTP for a new one.");
    EXPECT_EQ(StoredToken(), "");
    EXPECT_EQ(APIServices::Instance().GetToken(), "");
    EXPECT_FALSE(UserDataContext::Instance().UserData);
    EXPECT_TRUE(login->VerifyButton->button->Interactable());
    // The way on is offered at once, without waiting for the countdown.
    EXPECT_TRUE(Visible("ResendOTPView"));
    EXPECT_FALSE(login->ResendOTPTimerLabel->node()->ActiveInHierarchy());
    Advance(5);
    EXPECT_EQ(ActiveScene(), "Login");
    EXPECT_EQ(View(), "OTP");

    // With the server well again, a new code logs in.
    ASSERT_TRUE(Script(scripted, R"({"clear":true})"));
    ASSERT_TRUE(Tap("ResendOTPView"));
    ASSERT_TRUE(Pump([&] { return login->ResendOTPTimerLabel->node()->ActiveInHierarchy(); }));
    ASSERT_TRUE(Tap("VerifyButton"));
    ASSERT_TRUE(Pump([&] { return View() == "Done"; }));
    EXPECT_FALSE(StoredToken().empty());
}

TEST_F(LoginFlow, BannedAccountAlertClearsTheTokenAndReturnsToTheStartScene) {
    std::string scripted = StartScripted();
    ASSERT_FALSE(scripted.empty());
    std::string phone = FreshPhone();
    ASSERT_FALSE(LogIn(scripted, phone).empty());
    ASSERT_TRUE(Script(scripted, R"({"ban":")" + phone + R"("})"));
    OpenLogin(scripted);
    ASSERT_TRUE(RequestOtp(phone));
    ASSERT_TRUE(Arrives("OTP"));
    Type("123456");
    Frame();
    ASSERT_TRUE(Tap("VerifyButton"));
    ASSERT_TRUE(Pump([&] { return TopAlert() != nullptr; }));
    AlertSlider* alert = TopAlert();
    EXPECT_EQ(alert->label->text, "Your Account is Banned.\nPlease Contect support@zentaro.in");
    Advance(0.3);
    app.Events().TapAt({540, 1800});
    Advance(0.5);
    ASSERT_EQ(TopAlert(), alert);
    ASSERT_EQ(app.Events().Tap(alert->primaryButton->node()), alert->primaryButton->node());
    EXPECT_EQ(StoredToken(), "");
    EXPECT_TRUE(WaitForScene("Initialization"));
}

}  // namespace
}  // namespace zt::test
