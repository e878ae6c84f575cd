/*
 * Runs the login by phone number and one-time code over four named views. SendOtp posts a checked
 * number, AutoFetchOtp then tries to read the code from a message, and OpenManualEntry leads to
 * typing when that fails. Both ways fill otpInput and meet in OnVerifyPressed; Verify trades the
 * code for a token, loads profile and shared data and opens the main menu. mobileNumber_, set by a
 * successful send, serves both resending and verifying. The countdown_ and watcher_ handles are
 * stopped before being started anew, so one routine of each kind runs.
 */
#include "startup/LoginScreenController.h"

#include <charconv>
#include <cstdio>

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/AudioManager.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/Debug.h"
#include "core/Preferences.h"
#include "core/SceneComponents.h"
#include "core/models/SimpleBaseModel.h"
#include "core/models/UserVerification.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/json/JsonNode.h"
#include "platform/log/Log.h"
#include "platform/store/PrefsStore.h"
#include "screens/Session.h"
#include "startup/GetPhoneNumberHelper.h"
#include "startup/MultiTextInput.h"
#include "startup/StartupScenes.h"
#include "ui/AlertSlider.h"
#include "ui/nav/PrimaryButton.h"

namespace zt {
namespace {

// Agrees with the "00:15" that the scene builder gives the timer label.
constexpr int kResendSeconds = 15;
// The server took the code but the profile did not load: the code is spent, so the way on is a new one.
constexpr const char* kCodeUsed = "This OTP has been used. Tap Resend OTP for a new one.";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// --- pure helpers ---

std::string LoginScreenController::ExtractOtp(const std::string& sms) {
    // Tries each start position, and the first six digits in a row win: "Code 482913 for login"
    // gives "482913". Writing the bound as i + 6 keeps a text shorter than six from wrapping below
    // zero, so it gives an empty result.
    for (size_t i = 0; i + 6 <= sms.size(); ++i) {
        bool run = true;
        for (size_t k = 0; k < 6 && run; ++k) run = IsDigit(sms[i + k]);
        if (run) return sms.substr(i, 6);
    }
    return "";
}

// Drops a country code in front: "+911234567890" becomes "1234567890". Ten characters or fewer
// come back unchanged, and whether they are digits is checked later by IsValidPhoneNumber.
std::string LoginScreenController::LastTenCharacters(const std::string& number) {
    return number.size() <= 10 ? number : number.substr(number.size() - 10);
}

bool LoginScreenController::IsValidPhoneNumber(const std::string& number) {
    if (number.size() != 10) return false;
    for (char c : number)
        if (!IsDigit(c)) return false;
    return true;
}

// --- scene start ---

void LoginScreenController::Start() {
    std::vector<AnimatedView> views;
    for (Node* view : animatedViews) views.push_back({view->Name(), view});
    // The handlers below ask this manager which view is current. Until it exists, CurrentViewName
    // gives empty text and MoveTo does nothing.
    transitionManager = std::make_unique<ModalTransitionManager>(std::move(views), 0);
    InstallClickSound(*App::Current());
    if (spinner) spinner->SetActive(false);
    connections_ += GetStartedButton->OnButtonPressed.Connect([this] { onGetStartedPresses(); });
    connections_ += VerifyButton->OnButtonPressed.Connect([this] { OnVerifyPressed(); });
    // The number and verify buttons are required; this one, the resend button, the back key and
    // the spinner may be absent and are tested first.
    if (changeNumberButton)
        connections_ += changeNumberButton->onClick.Connect([this] { OnChangePhoneNumberPressed(); });
    if (resendButton) connections_ += resendButton->onClick.Connect([this] { OnResendOTPPressed(); });
    for (Button* box : otpBoxButtons) connections_ += box->onClick.Connect([this] { otpInput->InputTouched(); });
    if (backKey) connections_ += backKey->onKeyPressed.Connect([this] { onBackKeyPressed(); });
    node()->StartRoutine(Begin());
}

void LoginScreenController::onBackKeyPressed() {
    // On the code's view the back key goes back to the number, as "Change" does; elsewhere there is no step back.
    // An alert that is up takes the key itself.
    if (CurrentViewName() == "OTP" && !AlertSlider::AnyOpen()) OnChangePhoneNumberPressed();
}

Task<void> LoginScreenController::Begin() {
    co_await NextFrame();
    // The answers may arrive after the scene is gone. The token is captured without keeping the
    // node alive, so each callback can tell whether it may still touch this controller.
    auto alive = node()->LifeToken();
    GetPhoneNumberHelper::Instance()
        .GetNumber()
        .OnSuccess([this, alive](const std::string& number) {
            if (!alive.expired()) phoneNumberInput->SetText(LastTenCharacters(number));
        })
        .OnError([this, alive](const std::string&) {
            if (!alive.expired()) phoneNumberInput->Focus();
        });
    // Runs as soon as the callbacks are registered, without waiting for a number.
    if (spinner) spinner->SetActive(false);
    AudioManager::Instance().StopMusic();
}

// --- requesting the OTP ---

void LoginScreenController::onGetStartedPresses() {
    std::string number = phoneNumberInput->text();
    if (!IsValidPhoneNumber(number)) {
        RefuseNumber("Enter a Valid Phone Number");
        return;
    }
    phoneNumberInput->HideError();
    // Blocked until the answer is in, so a second tap cannot ask for another code. SendOtp enables
    // the button again on success and on refusal.
    GetStartedButton->SetInteractable(false);
    node()->StartRoutine(SendOtp(number));
}

void LoginScreenController::RefuseNumber(const std::string& message) {
    // The number is to be corrected: the typing goes on in its field, whether Enter or a tap on the button sent it.
    // Focusing first, as selecting the field clears its error.
    phoneNumberInput->Focus();
    phoneNumberInput->ShowError(message);
}

Task<void> LoginScreenController::SendOtp(std::string number) {
    // The number is ten checked digits, so it goes into the body as it is.
    std::string body = "{\"mobileNumber\":\"" + number + "\"}";
    auto answer = co_await APIServices::Instance().PostAsync<SimpleBaseModel>(APIEndpoints::sentOtp, body, false);
    GetStartedButton->SetInteractable(true);
    if (!Succeeded(answer)) {
        RefuseNumber(answer ? answer->message.value_or("") : "");
        co_return;
    }
    // Stored only after the server accepted the send, so resending and verifying use the number
    // the code went to, not whatever the field holds later.
    mobileNumber_ = number;
    phNoLabel->text = number;
    // Reading starts once the slide has ended. Its failure path moves on to the "OTP" view, which
    // should not begin in the middle of this move.
    MoveTo("Verification", [this] { node()->StartRoutine(AutoFetchOtp()); });
}

Task<void> LoginScreenController::AutoFetchOtp() {
    Debug::LogWarning("Started Auto Fetch OTP");
    co_await Wait(0.1);
    auto alive = node()->LifeToken();
    GetPhoneNumberHelper::Instance()
        .GetOTPMessage()
        .OnSuccess([this, alive](const std::string& sms) {
            if (alive.expired()) return;
            if (spinner) spinner->SetActive(true);
            std::string otp = ExtractOtp(sms);
            if (otp.empty()) {
                Debug::LogError("OTP not found in the message.");
            } else {
                // Registered as a secret before the next line writes the code to the log; the
                // order matters.
                Log::AddSecret(otp);
                Debug::Log("Extracted OTP: " + otp);
            }
            // An empty result is passed on as well: OnVerifyPressed rejects it and, with
            // "Verification" still showing, opens manual entry with "Invalid OTP".
            otpInput->SetText(otp);
            OnVerifyPressed();
        })
        .OnError([this, alive](const std::string&) {
            if (!alive.expired()) OpenManualEntry("");
        });
}

void LoginScreenController::OpenManualEntry(const std::string& error) {
    if (spinner) spinner->SetActive(false);
    // Held back until the view has arrived, so the countdown begins and the error appears where
    // the user can see them. If the view is already up, none of this runs again and only the error
    // is shown.
    auto show = [this, error] {
        StartCountdown();
        node()->StopRoutine(watcher_);
        watcher_ = node()->StartRoutine(KeyboardWatcher());
        if (!error.empty()) otpInput->ShowError(error);
    };
    if (CurrentViewName() == "OTP") {
        if (!error.empty()) otpInput->ShowError(error);
        return;
    }
    MoveTo("OTP", show);
}

// --- OTP entry ---

void LoginScreenController::StartCountdown() {
    // Two countdowns would both lower counter_, and the clock would run at double speed.
    node()->StopRoutine(countdown_);
    countdown_ = node()->StartRoutine(ResendCountdown());
}

Task<void> LoginScreenController::ResendCountdown() {
    // The label is rewritten after each full second: 00:14 comes first and 00:00 after fifteen
    // seconds, when the resend button takes the timer's place.
    counter_ = kResendSeconds;
    ResendOTPTimerLabel->node()->SetActive(true);
    ResendOTPView->SetActive(false);
    co_await NextFrame();
    while (counter_ > 0) {
        co_await Wait(1.0);
        --counter_;
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", counter_ / 60, counter_ % 60);
        ResendOTPTimerLabel->text = text;
    }
    ResendOTPTimerLabel->node()->SetActive(false);
    ResendOTPView->SetActive(true);
}

Task<void> LoginScreenController::KeyboardWatcher() {
    // Looked at on each frame, and frames come with the typing: the view does not wake ten times a second to look.
    MultiTextInput* input = otpInput;
    // Fires once: at the sixth character it closes the keyboard and ends. Sending the code is left
    // to the verify button.
    co_await WaitUntil([input] { return input->text.size() >= 6; });
    input->CloseKeyboard();
    Log::AddSecret(input->text);
    Debug::Log("OTP is now 6 Digit : " + input->text);
}

void LoginScreenController::OnResendOTPPressed() {
    node()->StartRoutine(Resend());
}

Task<void> LoginScreenController::Resend() {
    // No code can be submitted while a new one is being requested; the button comes back whatever
    // the answer.
    VerifyButton->SetInteractable(false);
    std::string body = "{\"mobileNumber\":\"" + mobileNumber_ + "\" ,\"resend\":true}";
    auto answer = co_await APIServices::Instance().PostAsync<SimpleBaseModel>(APIEndpoints::sentOtp, body, false);
    VerifyButton->SetInteractable(true);
    // A refusal (too many codes asked for) says why and when to try again.
    if (answer && !answer->success && !answer->message.value_or("").empty()) otpInput->ShowError(*answer->message);
    // Restarted on refusal and silence too, so there are fifteen seconds between any two requests
    // from this button.
    StartCountdown();
}

void LoginScreenController::OnChangePhoneNumberPressed() {
    AlertSlider::Instance()
        ->Show("Do you want to change the Phone number ?", "Change Number", "Cancel")
        ->OnPrimaryAction([this, alive = node()->LifeToken()] {
            if (alive.expired()) return;
            // Only the confirmed change gets here. Both routines belong to the view being left and
            // would otherwise go on changing its widgets.
            node()->StopRoutine(countdown_);
            node()->StopRoutine(watcher_);
            MoveTo("Login");
        });
}

// --- verification ---

namespace {
constexpr long kTooManyRequests = 429;
}  // namespace

void LoginScreenController::OnVerifyPressed() {
    const std::string& text = otpInput->text;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // All three tests are needed. "12a456" has six characters and parses as 12, but the parse
    // stops at the letter, so the end test refuses it; the length test refuses "12345".
    if (text.size() != 6 || ec != std::errc{} || end != text.data() + text.size()) {
        if (CurrentViewName() == "OTP")
            otpInput->ShowError("Invalid OTP");
        else
            OpenManualEntry("Invalid OTP");
        return;
    }
    otpInput->HideError();
    // Blocks a second submission while this one is under way. Verify enables the button again when
    // the code is refused or the profile does not load.
    VerifyButton->SetInteractable(false);
    node()->StartRoutine(Verify(std::to_string(value)));
}

Task<void> LoginScreenController::Verify(std::string otp) {
    Log::AddSecret(otp);  // also a code typed by hand, which no watcher registered
    std::string body = "{\"mobileNumber\":\"" + mobileNumber_ + "\" ,\"otp\":" + otp + "}";
    StatusAnswer<UserVerification> reply = co_await APIServices::Instance().PostWithStatusAsync<UserVerification>(
        APIEndpoints::loginAndSignup, body, false);
    std::optional<UserVerification>& answer = reply.model;
    // A success without a token is treated as a refusal, since everything after this depends on
    // having one to store and send.
    bool accepted = Succeeded(answer) && answer->data->accessToken && !answer->data->accessToken->empty();
    auto fail = [this](const std::string& message) {
        VerifyButton->SetInteractable(true);
        if (CurrentViewName() == "OTP")
            otpInput->ShowError(message);
        else
            OpenManualEntry(message);  // an automatically read OTP that failed: type it by hand
    };
    if (!accepted) {
        // Too many tries: the server's sentence says how long to wait; any other refusal is a wrong code.
        bool limited = reply.status == kTooManyRequests && answer && !answer->message.value_or("").empty();
        // Status 429 with a message shows the server's own text; 429 without one falls back to the
        // fixed sentence, like any other refusal.
        fail(limited ? *answer->message : "Enter a Valid OTP");
        co_return;
    }
    const std::string& token = *answer->data->accessToken;
    Log::AddSecret(token);
    Debug::Log("OTP Verification : " + answer->message.value_or(""));
    // Saved and given to the client before the profile is fetched, so that request can already use
    // the new login. The failure branch below takes both back.
    Preferences::Encrypted().SetString(Constants::KUserToken, token);
    APIServices::Instance().UpdateToken(token);

    auto& user = UserDataContext::Instance();
    bool fetched = co_await user.Initialize();
    if (!fetched || !user.UserData) {
        // Without the profile nobody is logged in: the token is dropped, and no earlier account's data stays.
        ForgetToken();
        user.UserData.reset();
        VerifyButton->SetInteractable(true);
        // The spent code needs a replacement, so both branches end on the "OTP" view with
        // resending open at once; the second has to slide there first.
        if (CurrentViewName() == "OTP")
            OfferNewCode();
        else
            MoveTo("OTP", [this] { OfferNewCode(); });
        co_return;
    }
    // A missing status counts as not active. The flow ends here, without loading shared data or
    // changing the view.
    if (!json::EqualsIgnoringCase(user.UserData->status.value_or(""), "active")) {
        Session::ShowBanned();
        co_return;
    }
    // The same loads in the same order as InitializationManager::GetGameData, so the main menu
    // finds the same data after a login as after a start with a valid token.
    co_await DataContext::Instance().FetchData();
    co_await WalletDataContext::Instance().Initialize();
    OnlinePlayersContext::Instance().Initialize();
    SettingsDataContext::Instance().Initialize();

    node()->StopRoutine(countdown_);
    MoveTo("Done");
    // MoveTo does not wait for the slide, so these four seconds include it.
    co_await Wait(4.0);
    App::Current()->Scenes().LoadScene(static_cast<int>(Scenes::MainMenu));
}

std::string LoginScreenController::CurrentViewName() const {
    if (!transitionManager) return "";
    int index = transitionManager->CurrentViewIndex();
    const auto& views = transitionManager->Views();
    // An index out of range gives empty text, which matches none of the view names that callers
    // compare with.
    return index >= 0 && index < static_cast<int>(views.size()) ? views[index].ViewName : "";
}

void LoginScreenController::MoveTo(const std::string& view, std::function<void()> arrived) {
    if (!transitionManager) return;
    // Compared with the index after the call to see whether a move began. If it did not, `arrived`
    // is dropped without being run.
    int before = transitionManager->CurrentViewIndex();
    ViewTransitionManager& moving = transitionManager->MoveToView(view);
    // A callback left on a manager that did not move would fire at some later, unrelated slide.
    if (moving.CurrentViewIndex() != before) moving.onComplete = std::move(arrived);
}

void LoginScreenController::OfferNewCode() {
    // Stopped first, as a countdown still running would go on writing to the timer and hide
    // nothing until its end. A spent code should not make the user wait for it.
    node()->StopRoutine(countdown_);
    ResendOTPTimerLabel->node()->SetActive(false);
    ResendOTPView->SetActive(true);
    otpInput->ShowError(kCodeUsed);
}

// Undoes both steps of Verify: the next start finds no token to check, and the client stops using
// the one it was given.
void LoginScreenController::ForgetToken() {
    Preferences::Encrypted().SetString(Constants::KUserToken, "");
    APIServices::Instance().UpdateToken("");
}

}  // namespace zt
