/*
 * Builds the login scene's node tree: one canvas with the controller on it and four full-size
 * views, for the phone number, the automatic reading of the code, typing it and the end. As each
 * view is built, the widgets that the controller works with are stored in its pointers, and the
 * views themselves are handed over last. The controller connects to these widgets in its Start, so
 * they must all be in place by then.
 */
#include "startup/LoginScene.h"

#include "core/SceneComponents.h"
#include "platform/art/IconArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "startup/LoginScreenController.h"
#include "startup/MultiTextInput.h"
#include "ui/EnterKey.h"
#include "ui/Widgets.h"
#include "ui/nav/ClickableBehaviour.h"
#include "ui/nav/PrimaryButton.h"

namespace zt {
namespace {

using namespace ui;

// The common frame of the four views: background, bold heading and subtitle. The name matters
// beyond display, as the controller takes its view names from the nodes and moves to
// "Verification", "OTP", "Login" and "Done" by text; renaming a node here breaks that move.
Node* MakeView(Node* parent, const std::string& name, const std::string& heading, const std::string& subtitle) {
    Node* view = MakeStretched(parent, name);
    view->AddComponent<Image>(Theme::Colors::SurfaceAlt);
    auto* title =
        MakeLabel(view, "Heading", heading, Theme::Fonts::Title, Theme::Colors::TextPrimary, {0, 620}, {940, 110});
    title->bold = true;
    MakeLabel(view, "Subtitle", subtitle, Theme::Fonts::Body, Theme::Colors::TextSecondary, {0, 500}, {940, 120});
    return view;
}

// A label that is one tagged link as a whole, opened in the browser when tapped.
void MakeLink(Node* parent, const std::string& name, const std::string& id, const std::string& caption, Vec2 position,
              Vec2 size) {
    // The id, such as "tnc", goes into the tag and the caption is the text inside it, so the whole
    // label forms one link.
    Label* label = MakeLabel(parent, name, "<link=\"" + id + "\">" + caption + "</link>", Theme::Fonts::Caption,
                             Theme::Colors::Primary, position, size);
    label->bold = true;
    // The label has to take part in hit testing to receive the tap itself.
    label->raycastTarget = true;
    label->node()->AddComponent<TermsLinkOpener>()->text = label;
    label->node()->AddComponent<ClickableBehaviour>();
}

}  // namespace

void LoginScene::Build(Node& root) {
    Node* canvas = MakeStretched(&root, "LoginCanvas");
    auto* controller = canvas->AddComponent<LoginScreenController>();
    controller->backKey = canvas->AddComponent<ButtonListner>();

    // "Login": the phone number.
    Node* login = MakeView(canvas, "Login", "Welcome to Zentaro", "Enter your mobile number to get started");
    // The brand mark over the welcome.
    Image* logo = MakePanel(login, "Logo", Theme::Colors::Primary, {0, 800}, {170, 170}, 44);
    logo->raycastTarget = false;
    Label* letter = MakeLabel(logo->node(), "Letter", "Z", 110, Theme::Colors::TextOnDark, {0, 0}, {170, 170});
    letter->bold = true;
    MakeLabel(login, "CountryCode", "+91", Theme::Fonts::Body, Theme::Colors::TextPrimary, {-370, 260}, {120, 130});
    controller->phoneNumberInput = MakeTextField(login, "PhoneNumber", "Mobile Number", {70, 260}, {740, 130});
    // Whole numbers of at most ten characters, in step with IsValidPhoneNumber, which accepts
    // exactly ten digits. The country code is a label of its own and not part of this text.
    controller->phoneNumberInput->inputField->contentType = ContentType::IntegerNumber;
    controller->phoneNumberInput->inputField->keyboardType = KeyboardType::PhonePad;
    controller->phoneNumberInput->inputField->characterLimit = 10;
    controller->GetStartedButton = MakePrimaryButton(login, "GetStartedButton", "Get Started", {0, 20});
    EnterKey::Attach(login, controller->GetStartedButton);
    // What signing in agrees to, with the two pages a tap opens in the browser.
    MakeLabel(login, "TermsLine", "By continuing, you agree to our", Theme::Fonts::Caption,
              Theme::Colors::TextSecondary, {0, -130}, {940, 60});
    // Three labels form one centred line: this one spans x from -339.5 to 5.5, "and" from 15 to
    // 85, the privacy link from 90 to 340. A caption of another width means moving its neighbours
    // too.
    MakeLink(login, "TermsLink", "tnc", "Terms & Conditions", {-167, -195}, {345, 70});
    MakeLabel(login, "TermsAnd", "and", Theme::Fonts::Caption, Theme::Colors::TextSecondary, {50, -195}, {70, 70});
    MakeLink(login, "PrivacyLink", "privacy", "Privacy Policy", {215, -195}, {250, 70});

    // "Verification": reading the OTP from the SMS.
    Node* verification = MakeView(canvas, "Verification", "Verifying", "Reading the OTP sent to your number");
    // A corner radius of half the side, 130 of 260, turns the square into a circle; the tick in
    // the last view does the same with 110 of 220.
    Image* shieldBack = MakePanel(verification, "ShieldBack", Theme::Colors::Secondary, {0, 250}, {260, 260}, 130);
    shieldBack->raycastTarget = false;
    Image* shield = MakePanel(shieldBack->node(), "Shield", Theme::Colors::Primary, {0, 0}, {130, 130});
    shield->sprite = IconArt::Get(Icon::Shield, 260);
    shield->preserveAspect = true;
    shield->raycastTarget = false;
    // The controller's Start hides the spinner, and AutoFetchOtp shows it once a message has come
    // in.
    controller->spinner = MakeSpinner(verification, "Spinner", {0, 20}, 110, Theme::Colors::Primary);

    // "OTP": typing it.
    Node* otp = MakeView(canvas, "OTP", "Enter OTP", "We have sent a six digit code to");
    // Empty until SendOtp fills in the number that the server accepted.
    controller->phNoLabel =
        MakeLabel(otp, "PhoneNumberLabel", "", Theme::Fonts::Body, Theme::Colors::TextPrimary, {-60, 420}, {500, 70});
    controller->phNoLabel->bold = true;
    controller->changeNumberButton = MakeButton(otp, "ChangeNumberButton", "Change", {300, 420}, {200, 80},
                                                Theme::Colors::Secondary, Theme::Colors::Primary);
    Node* boxes = MakeNode(otp, "OtpInput", {0, 240}, {900, 150});
    auto* multi = boxes->AddComponent<MultiTextInput>();
    // One input field on the parent node takes the typing for all six boxes; a box itself has only
    // a button and a label for its digit.
    multi->keyboard = boxes->AddComponent<InputField>();
    for (int i = 0; i < 6; ++i) {
        // Centres lie 150 apart: -375, -225, -75, 75, 225 and 375. Boxes 120 wide leave gaps of
        // 30, and the row ends at 435 on either side, inside the parent's 900.
        Node* box = MakeNode(boxes, "Box" + std::to_string(i), {-375.f + i * 150.f, 0}, {120, 150});
        box->AddComponent<Image>(Theme::Colors::Surface)->cornerRadius = 20;
        // The controller connects each of these buttons to the shared input, so a tap on any box
        // leads to the typing.
        controller->otpBoxButtons.push_back(box->AddComponent<Button>());
        auto* digit =
            MakeStretched(box, "Digit")->AddComponent<Label>("", Theme::Fonts::Title, Theme::Colors::TextPrimary);
        digit->bold = true;
        // Added from left to right, so the index in the list is the position of the digit in the
        // code.
        multi->inputFields.push_back(digit);
    }
    multi->errorText =
        MakeLabel(boxes, "ErrorText", "", Theme::Fonts::Caption, Theme::Colors::Danger, {0, -120}, {900, 50});
    controller->otpInput = multi;
    controller->VerifyButton = MakePrimaryButton(otp, "VerifyButton", "Verify", {0, -20});
    EnterKey::Attach(otp, controller->VerifyButton);
    controller->ResendOTPTimerLabel = MakeLabel(otp, "ResendOTPTimer", "00:15", Theme::Fonts::Body,
                                                Theme::Colors::TextSecondary, {0, -180}, {400, 70});
    controller->resendButton = MakeButton(otp, "ResendOTPView", "Resend OTP", {0, -180}, {400, 90},
                                          Theme::Colors::Secondary, Theme::Colors::Primary);
    controller->ResendOTPView = controller->resendButton->node();
    // The timer and the resend button occupy the same place, so only one may be active.
    // ResendCountdown swaps them when the time is up.
    controller->ResendOTPView->SetActive(false);

    // "Done".
    Node* done = MakeView(canvas, "Done", "Done", "You are logged in");
    Image* tick = MakePanel(done, "Tick", Theme::Colors::Success, {0, 150}, {220, 220}, 110);
    Image* mark = MakePanel(tick->node(), "Mark", Color::White(), {0, 0}, {130, 130});
    mark->sprite = IconArt::Get(Icon::Check, 260);
    mark->preserveAspect = true;
    mark->raycastTarget = false;

    // The controller knows only the views in this list; one that is left out cannot be reached by
    // name.
    controller->animatedViews = {login, verification, otp, done};
}

}  // namespace zt
