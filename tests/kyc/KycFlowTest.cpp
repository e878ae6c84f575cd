// Verification against the development server: the Aadhaar OTP sheet's two steps (with a new OTP), the PAN sheet
// with the register's name check, and a document upload that refuses a file which is not a picture before
// anything is sent.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <fstream>

#include "../wallet/WalletHarness.h"
#include "kyc/AutoAADHARKYCPopoverView.h"
#include "kyc/AutoPANKYCPopover.h"
#include "kyc/CompleteKYCPopoverView.h"
#include "kyc/DocumentUploadPopover.h"
#include "lobby/SettingsPopoverView.h"
#include "platform/art/PixelCanvas.h"
#include "platform/art/Theme.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace zt::test {
namespace {

struct KycFlow : WalletTest {
    TempFolder folder{"zt-kyc-files"};
    void SetUp() override {
        WalletTest::SetUp();
        if (IsSkipped()) return;
        // No desktop dialog pops up from a test: the typed path unless a test gives a stand-in.
        for (DocumentUploadPopover* upload : Uploads()) upload->DesktopChooser().SetBackends({false, {}});
    }
    std::vector<DocumentUploadPopover*> Uploads() {
        return {Kyc().aadharKYCPopoverView, Kyc().panCardKYCPopover, Kyc().dLKYCPopoverView};
    }
    void OpenKycPage() {
        OpenTab("Wallet");
        ASSERT_TRUE(Tap("VerifyEntry"));
        Advance(0.5);
    }
    std::string KycState() {
        EXPECT_TRUE(RunTask(UserDataContext::Instance().RefreshData()).value_or(false));
        return UserDataContext::Instance().UserData->kycVerified.value_or("");
    }
    // A picture of a card, written as a PNG.
    std::filesystem::path CardPicture() {
        PixelCanvas canvas(640, 400);
        canvas.FillRoundedRect({0, 0, 640, 400}, 30, Theme::Colors::Secondary);
        canvas.FillRoundedRect({30, 30, 180, 220}, 16, Theme::Colors::Primary);
        for (int i = 0; i < 4; ++i) canvas.FillRoundedRect({240, 60.f + i * 60, 360, 24}, 12, Theme::Colors::Divider);
        SpritePtr sprite = canvas.ToSprite("card");
        std::filesystem::path path = folder / "card.png";
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(sprite->pixels.data()), sprite->width,
                                               sprite->height, 32, sprite->width * 4, SDL_PIXELFORMAT_ABGR8888);
        EXPECT_NE(surface, nullptr);
        EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
        SDL_FreeSurface(surface);
        return path;
    }
};

TEST_F(KycFlow, TheAadhaarAndPanSheetsFromTheKeyboard) {
    OpenKycPage();
    ASSERT_TRUE(Tap("AadhaarButton"));
    Advance(0.4);
    auto* sheet = Kyc().autoAADHARKYCPopover;
    // Enter presses "SendOTP"; the OTP field takes no focus before the OTP was sent, so Tab stays on the number.
    TypeAt("AadhaarNumberField", "234567890123");
    Press(Key::Tab);
    EXPECT_EQ(FocusedField(), "Sheet/AadhaarNumberField");
    Press(Key::Enter);
    EXPECT_EQ(WaitAlert(), "OTP Sent to your AADHAR Linked Number.\nEnter the OTP");
    TapAlertPrimary();
    ASSERT_TRUE(sheet->OtpSent());
    TypeAt("AadhaarNumberField", "");
    Press(Key::Tab);
    EXPECT_EQ(FocusedField(), "Sheet/AadhaarOtpField");
    app.Events().TextInput("123456");
    Press(Key::Enter);
    EXPECT_EQ(WaitAlert(), "KYC Verification Successfull.\nAadhaar verified");
    TapAlertPrimary();

    Popovers().Show(Kyc().autoPANKYCPopover);
    Advance(0.4);
    TypeAt("PanNameField", "Asha Rao");
    Press(Key::Tab);
    app.Events().TextInput("abcpe1234f");
    Press(Key::Enter);
    EXPECT_EQ(ErrorOf("PanNameField"), "");
    EXPECT_NE(WaitAlert(), "") << "Enter sent the PAN";
}

TEST_F(KycFlow, AadhaarByOtpInTwoStepsWithANewOtp) {
    LogCapture logged;
    OpenKycPage();
    ASSERT_TRUE(Tap("AadhaarButton"));
    Advance(0.4);
    auto* sheet = Kyc().autoAADHARKYCPopover;
    ASSERT_TRUE(Tap(sheet->primaryButton->node()));
    EXPECT_EQ(ErrorOf("AadhaarNumberField"), "Please Enter Aadhar Number");
    Type("AadhaarNumberField", "23456789012");
    ASSERT_TRUE(Tap(sheet->primaryButton->node()));
    EXPECT_EQ(ErrorOf("AadhaarNumberField"), "AADHAR Number should be 12 Digit");
    Type("AadhaarNumberField", "234567890123");
    Shot("10-aadhaar-sheet");
    ASSERT_TRUE(Tap(sheet->primaryButton->node()));
    EXPECT_EQ(WaitAlert(), "OTP Sent to your AADHAR Linked Number.\nEnter the OTP");
    TapAlertPrimary();
    EXPECT_TRUE(sheet->OtpSent());
    EXPECT_EQ(sheet->primaryButton->text->text, "Submit OTP");
    std::string first = sheet->RefId();

    Type("AadhaarOtpField", "12345");
    ASSERT_TRUE(Tap(sheet->primaryButton->node()));
    EXPECT_EQ(ErrorOf("AadhaarOtpField"), "OTP Should be 6 Digits");
    Type("AadhaarOtpField", "000000");
    ASSERT_TRUE(Tap(sheet->primaryButton->node()));
    EXPECT_EQ(WaitAlert(), "KYC Verification Failed.\nInvalid OTP");
    TapAlertBackdrop();  // a close beside the alert still ends the busy state
    EXPECT_TRUE(sheet->primaryButton->button->Interactable());
    Shot("10b-aadhaar-sheet-otp");

    ASSERT_TRUE(Tap("NewOtpButton"));
    EXPECT_EQ(WaitAlert(), "OTP Sent to your AADHAR Linked Number.\nEnter the OTP");
    TapAlertPrimary();
    EXPECT_NE(sheet->RefId(), first);
    Type("AadhaarOtpField", "123456");
    ASSERT_TRUE(Tap(sheet->primaryButton->node()));
    EXPECT_EQ(WaitAlert(), "KYC Verification Successfull.\nAadhaar verified");
    TapAlertPrimary();
    EXPECT_EQ(Popovers().ViewStackCount(), 1);
    EXPECT_EQ(KycState(), "approved");
    Advance(0.3);
    EXPECT_EQ(TextOf("KycState"), "Verified");
    EXPECT_FALSE(Kyc().completeKYCPopover->aadharButton->Interactable());
    for (Label* approved : Kyc().completeKYCPopover->approvedLabels) {
        EXPECT_TRUE(approved->node()->ActiveInHierarchy());
        EXPECT_EQ(approved->color, Theme::Colors::Success) << "dark green on the white card, never white on grey";
    }
    Shot("09c-verification-approved");

    // Reopened, the sheet starts at step 1 again.
    Popovers().Show(sheet);
    Advance(0.4);
    EXPECT_FALSE(sheet->OtpSent());
    EXPECT_EQ(sheet->primaryButton->text->text, "SendOTP");

    // The Aadhaar number never reached a log line, even when a request failed.
    APIServices::Instance().Initialize("http://127.0.0.1:9/", token, url);
    Type("AadhaarNumberField", "234567890123");
    ASSERT_TRUE(Tap(sheet->primaryButton->node()));
    EXPECT_EQ(WaitAlert(), "KYC Submission Failed.\nTry Again later.");
    APIServices::Instance().Initialize(url, token, url);
    ASSERT_FALSE(logged.lines.empty());
    EXPECT_FALSE(logged.Contains("234567890123")) << logged.Text();
}

TEST_F(KycFlow, PanNeedsTheRegistersNameToBeTheUsers) {
    OpenKycPage();
    ASSERT_TRUE(Tap("PanButton"));
    Advance(0.4);
    auto* sheet = Kyc().autoPANKYCPopover;
    Type("PanNumberField", "ABCPE1234F");
    ASSERT_TRUE(Tap(sheet->primaryButton->node()));
    EXPECT_EQ(ErrorOf("PanNameField"), "Enter your Name as per PANCARD");
    Type("PanNameField", "Kiran Das");
    Type("PanNumberField", "ABCDE1234F");
    ASSERT_TRUE(Tap(sheet->primaryButton->node()));
    EXPECT_EQ(ErrorOf("PanNumberField"), "Enter a Valid Pancard Number");

    // The register knows this PAN under another name than the user's.
    std::string pan = "KDSPD" + std::to_string(1000 + std::rand() % 9000) + "K";
    HttpRequest reg;
    reg.method = HttpMethod::Post;
    reg.url = url + "sandbox/panRegister";
    reg.headers = {{"Content-Type", "application/json"}};
    reg.body = R"({"pan":")" + pan + R"(","name":"Kiran Das"})";
    auto transfer = APIServices::Instance().Http().Send(std::move(reg));
    ASSERT_TRUE(Pump([&] { return transfer->IsDone(); }));
    ASSERT_TRUE(Put(APIEndpoints::editProfile, R"({"username":"Someone Else"})")->success);
    Type("PanNumberField", pan);
    Shot("11-pan-sheet");
    ASSERT_TRUE(Tap(sheet->primaryButton->node()));
    EXPECT_EQ(WaitAlert(), "KYC Submission Failed.\nThe name on this PAN does not match your name");
    TapAlertPrimary();
    EXPECT_TRUE(sheet->primaryButton->button->Interactable());
    EXPECT_EQ(KycState(), "false");

    ASSERT_TRUE(Put(APIEndpoints::editProfile, R"({"username":"Kiran Das"})")->success);
    ASSERT_TRUE(Tap(sheet->primaryButton->node()));
    EXPECT_EQ(WaitAlert(), "PAN Kyc Verified Successfully.");
    TapAlertPrimary();
    EXPECT_EQ(KycState(), "approved");
}

TEST_F(KycFlow, TheSettingsPageLeadsToTheVerificationPage) {
    auto* settings = Popovers().SettingsPopover();
    ASSERT_NE(settings, nullptr);
    Popovers().Show(settings);
    Advance(0.5);
    ASSERT_TRUE(Tap(settings->node()->FindDeep("Verification")));
    Advance(0.5);
    EXPECT_EQ(Popovers().Stack().back(), Kyc().completeKYCPopover);
}

TEST_F(KycFlow, AnUploadRefusesANonPictureBeforeSendingAndSendsAPicture) {
    OpenKycPage();
    Shot("09b-verification-page");
    ASSERT_TRUE(Tap("DrivingLicenceButton"));
    Advance(0.6);
    auto* upload = Kyc().dLKYCPopoverView;
    ASSERT_TRUE(Tap(upload->submitButton->node()));
    EXPECT_EQ(ErrorOf("DLDocumentField"), "Please Enter your name.");
    Type("DLDocumentField", "Asha Rao");
    ASSERT_TRUE(Tap(upload->submitButton->node()));
    EXPECT_EQ(DeviceHooks::recentToasts.back(), "Please Select Your Driving License Photo.");

    std::filesystem::path script = folder / "notes.png";
    std::ofstream(script) << "#!/bin/sh\necho not a picture\n";
    std::filesystem::path huge = folder / "huge.png";
    std::ofstream(huge, std::ios::binary) << std::string(6 * 1024 * 1024, '\0');
    ASSERT_TRUE(Tap("DLGalleryButton"));
    Advance(0.2);
    EXPECT_TRUE(upload->PickerBusy());
    const std::pair<std::string, std::string> refused[] = {
        {(folder / "missing.jpg").string(), "There is no file at this path"},
        {folder.Path().string(), "This is not a file"},
        {script.string(), "This file is not a picture (PNG or JPEG)"},
        {huge.string(), "This picture is larger than 5 MB"}};
    for (const auto& [path, error] : refused) {
        Type("DLPicturePathField", path);
        ASSERT_TRUE(Tap("DLUsePictureButton"));
        EXPECT_EQ(ErrorOf("DLPicturePathField"), error) << path;
        EXPECT_TRUE(upload->imagePath.empty());
    }
    Shot("12-upload-chooser-refused");
    EXPECT_EQ(KycState(), "false") << "nothing was sent";

    Type("DLPicturePathField", CardPicture().string());
    ASSERT_TRUE(Tap("DLUsePictureButton"));
    EXPECT_FALSE(upload->PickerBusy());
    EXPECT_TRUE(upload->preview->ActiveSelf());
    Advance(0.2);
    Shot("12b-upload-preview");
    ASSERT_TRUE(Tap(upload->submitButton->node()));
    EXPECT_EQ(WaitAlert(), "KYC Submitted.\nYour KYC will be processed in 24 Hours.");
    TapAlertPrimary();
    EXPECT_EQ(Popovers().ViewStackCount(), 1);
    EXPECT_EQ(KycState(), "pending");
}

// The picture comes from the desktop's own dialog (here a stand-in for GTK's, as zenity runs it), or is dropped onto
// the window; a file the dialog let through that is no picture opens the typed chooser with the reason.
TEST_F(KycFlow, ThePictureComesFromTheDesktopsDialogOrADrop) {
    std::filesystem::path card = CardPicture();
    std::filesystem::path notPicture = folder / "notes.txt";
    std::ofstream(notPicture) << "not a picture\n";
    std::filesystem::path answer = folder / "answer";
    std::filesystem::path dialog = folder / "zenity";
    std::ofstream(dialog) << "#!/bin/sh\ncat \"" << answer.string() << "\"\n";
    std::filesystem::permissions(dialog, std::filesystem::perms::owner_all);
    const char* oldDisplay = std::getenv("DISPLAY");
    std::string savedDisplay = oldDisplay ? oldDisplay : "";
    setenv("DISPLAY", ":7", 1);

    OpenKycPage();
    ASSERT_TRUE(Tap("PanUploadButton"));
    Advance(0.6);
    auto* upload = Kyc().panCardKYCPopover;
    upload->DesktopChooser().SetBackends({false, {dialog.string()}});

    std::ofstream(answer) << card.string() << "\n";
    ASSERT_TRUE(Tap("PanGalleryButton"));
    ASSERT_TRUE(Pump([&] { return !upload->PickerBusy(); }));
    EXPECT_EQ(upload->imagePath, card.string());
    EXPECT_TRUE(upload->preview->ActiveSelf());
    EXPECT_FALSE(upload->chooser->ActiveSelf()) << "no typed path when the desktop's dialog answered";
    Shot("12c-upload-from-desktop-dialog");

    ASSERT_TRUE(Tap("PanClearImageButton"));
    std::ofstream(answer) << notPicture.string() << "\n";
    ASSERT_TRUE(Tap("PanCameraButton"));
    ASSERT_TRUE(Pump([&] { return upload->chooser->ActiveSelf(); }));
    Advance(0.2);  // the reason stays once the typed chooser has started
    EXPECT_EQ(Find("PanPicturePathField")->GetComponent<AdvancedInputField>()->text(), notPicture.string());
    EXPECT_EQ(ErrorOf("PanPicturePathField"), "This file is not a picture (PNG or JPEG)");
    EXPECT_TRUE(upload->imagePath.empty());
    Shot("12d-upload-dialog-file-refused");

    // The drop needs only SDL's events, and no display: with one set and no session bus, SDL's D-Bus start would
    // try to launch a bus on it (and leave what it allocated for that behind).
    unsetenv("DISPLAY");

    // A picture dropped onto the window is taken, and closes the typed chooser.
    // SDL was started here unless the frame shots run: then it is only the events that this test adds and takes away.
    const bool sdlRunning = SDL_WasInit(0) != 0;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    auto drop = [&](const std::filesystem::path& path) {
        Advance(0.05);  // the screen hears drops from the frame after SDL's events started
        SDL_Event event{};
        event.type = SDL_DROPFILE;
        event.drop.file = SDL_strdup(path.c_str());
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        Advance(0.05);
        SDL_Event queued;
        while (SDL_PeepEvents(&queued, 1, SDL_GETEVENT, SDL_DROPFILE, SDL_DROPFILE) == 1) SDL_free(queued.drop.file);
    };
    drop(notPicture);
    EXPECT_EQ(ErrorOf("PanPicturePathField"), "This file is not a picture (PNG or JPEG)");
    drop(card);
    EXPECT_EQ(upload->imagePath, card.string());
    EXPECT_FALSE(upload->chooser->ActiveSelf());
    EXPECT_TRUE(upload->preview->ActiveSelf());

    // Under another screen a drop is not taken.
    ASSERT_TRUE(Tap("PanClearImageButton"));
    Popovers().GoBack(false);
    Advance(0.6);
    drop(card);
    EXPECT_TRUE(upload->imagePath.empty());
    if (sdlRunning)
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    else
        SDL_Quit();  // all of it, with the D-Bus connection SDL opens as it starts
    if (oldDisplay) setenv("DISPLAY", savedDisplay.c_str(), 1);
}

}  // namespace
}  // namespace zt::test
